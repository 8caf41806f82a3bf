#pragma once
// The game clock as the data code sees it: "now" for the game's rules (seconds since 2000-01-01
// 00:00 local, advanced one second per tick), and the clearing of the ordinary subscribers that
// precedes a scene change. GlobalTimer is the clock of a run; tests hand in their own.

namespace lumidell {

class IGameClock {
 public:
  virtual ~IGameClock() = default;
  // The server time stamp (whole seconds since 1970 UTC) when `serverTime`, else the game's.
  virtual double GetUnixTimeStampNow(bool serverTime = false) const = 0;
  // Empties the ordinary subscriber list, so the objects of the coming scene subscribe afresh.
  virtual void ClearTimers() = 0;
};

}  // namespace lumidell
