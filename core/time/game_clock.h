#pragma once
// "now" for the game's rules: the game clock's time stamp (seconds since 2000-01-01 00:00 local,
// advanced one second per tick). GlobalTimer is the clock of a run; tests hand in their own.

namespace lumidell {

class IGameClock {
 public:
  virtual ~IGameClock() = default;
  // The server time stamp (whole seconds since 1970 UTC) when `serverTime`, else the game's.
  virtual double GetUnixTimeStampNow(bool serverTime = false) const = 0;
};

}  // namespace lumidell
