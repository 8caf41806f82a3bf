#pragma once
// The game clock. It holds the game time stamp that every time-driven rule reads as "now",
// adds one second to it for every second of real time, and then ticks its subscribers: first
// the ordinary ones, then the immortal ones, each list in order of subscription. It ticks once
// as soon as it starts, so right after start-up "now" is the device time plus one second.
//
// The ordinary list belongs to the scene on screen (the scene change clears it and the new
// scene's objects subscribe again); the immortal list lives for the whole run. Subscribers may
// subscribe, unsubscribe or clear the ordinary list from inside a tick: a subscriber added
// during a pass is ticked in that pass, one removed is not ticked again, and clearing ends the
// ordinary walk at once (the immortal subscribers are still ticked). A subscriber that
// unsubscribes during a pass does not make the one after it miss that pass.
//
// Focus and pause changes (from the platform, through OnApplicationFocus/OnApplicationPause)
// re-read the device clock and save, once a server-time request has been made in this run.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/time/game_clock.h"
#include "core/time/timer.h"
#include "platform/base/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

class ISaveData;
class IServerTime;

class GlobalTimer final : public platform::Component, public IGameClock {
 public:
  // The services must outlive the clock.
  GlobalTimer(const platform::ICalendarClock& deviceClock, IServerTime& serverTime);
  ~GlobalTimer() override;

  // The clock of the run in `world`: the first one made there, until it is being destroyed.
  static GlobalTimer* Instance(const platform::World& world);

  // Focus and pause saves go here (the data controller); none are made while it is unset.
  void SetSaveTarget(ISaveData* target) { saveTarget_ = target; }

  // While true, focus and pause changes do not save (the login overlay is on screen).
  bool IgnoreSaveData = false;
  double UnixTimeStampNow = 0;
  // Whole seconds since 1970 UTC once the server answered; until then the passes since start.
  double UnixServerTimeStampNow = 0;
  // The last server time received (UTC); the earliest date until then.
  platform::CalendarTime ServerTime{1, 1, 1, 0, 0, 0, 0};
  bool FirstCallServerTime = false;

  double GetUnixTimeStampNow(bool serverTime = false) const override;
  // The device's date and time now on the UTC clock.
  platform::CalendarTime LocalUTC() const { return deviceClock_.UtcNow(); }
  // The device calendar the clock follows (new days, midnight).
  const platform::ICalendarClock& deviceClock() const { return deviceClock_; }

  // Each subscriber is in each list at most once.
  void SubcribeITimer(ITimer& it);
  void UnSubcribeITimer(ITimer& it);
  void SubcribeImmortalTimer(ITimer& it);
  void UnSubcribeImmortalTimer(ITimer& it);
  // Empties the ordinary list; the immortal one is untouched.
  void ClearTimers() override;

  // A time skip: every ordinary subscriber gets OnAddTime(Value). The clock's own stamps stay.
  void OnAddTime(int Value);

  // Asks the log server for the time. On an answer the server stamp and ServerTime are set
  // before `SuccessCallback` runs; a failure is the server client's to report to `FailCallback`.
  void GetGetServerUTCTime(std::function<void()> SuccessCallback, std::function<void()> FailCallback);

  void OnApplicationFocus(bool hasFocus);
  void OnApplicationPause(bool paused);

 protected:
  void Awake() override;
  void Start() override;

 private:
  platform::KeptInstance<GlobalTimer, platform::KeepRule::FirstWins> instance_;
  friend class ITimer;
  using List = std::vector<ITimer*>;

  platform::Routine UpDateTimer();
  void Pass();
  template <class Call>
  void Walk(List& list, bool ordinary, Call call);
  void Subscribe(List& list, ITimer& it);
  void Unsubscribe(List& list, ITimer& it);
  // The subscriber is gone: no list may hold it any more.
  void Forget(ITimer& it);
  void ReleaseIfUnlisted(ITimer& it);
  void Compact();
  void OnFocusOrPause();

  const platform::ICalendarClock& deviceClock_;
  IServerTime& serverTime_;
  ISaveData* saveTarget_ = nullptr;
  List iTimers_;
  List iImmortalTimers_;
  int walking_ = 0;                    // nested walks in progress
  std::uint64_t clearGeneration_ = 0;  // counts ClearTimers calls
};

}  // namespace lumidell
