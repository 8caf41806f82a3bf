#pragma once
// The device calendar of a headless run. It moves with the clock it is given (the stepped clock
// of the bot or of a script with a start time, so the game's timers see the same time pass as its
// frames do; else real time, as the machine's clock), starts where the run asks (--start-time, the bot's last stop,
// else the machine's time), and jumps ahead when the bot waits for energy or a script says `advance`, as for a player
// who puts the phone away for a while.

#include "platform/base/clock.h"

namespace lumidell::platform {
class World;
}  // namespace lumidell::platform

namespace lumidell::app {

class RunCalendarClock final : public platform::ICalendarClock {
 public:
  // `frames` must outlive the clock; `startSeconds` is seconds since 2000 (local); the UTC clock
  // is `utcOffsetSeconds` behind the local one.
  RunCalendarClock(const platform::IMonotonicClock& frames, double startSeconds, double utcOffsetSeconds = 0.0)
      : frames_(frames), start_(startSeconds), utcOffset_(utcOffsetSeconds), framesAtStart_(frames.Now()) {}

  platform::CalendarTime LocalNow() const override { return platform::FromSecondsSince2000(Seconds()); }
  platform::CalendarTime UtcNow() const override { return platform::FromSecondsSince2000(Seconds() - utcOffset_); }

  double Seconds() const { return start_ + jumped_ + (frames_.Now() - framesAtStart_); }
  // Game time this run has seen so far, jumps included.
  double Elapsed() const { return Seconds() - start_; }
  void Jump(double seconds) {
    if (seconds > 0) jumped_ += seconds;
  }

 private:
  const platform::IMonotonicClock& frames_;
  double start_;
  double utcOffset_;
  double framesAtStart_;
  double jumped_ = 0;
};

// The calendar jumps `seconds` ahead and the game clock goes with it, as it does when a player
// comes back to the app: the time-driven rules (energy, refills, chests) catch up on their next
// tick.
void JumpDeviceClock(platform::World& world, RunCalendarClock& calendar, double seconds);

}  // namespace lumidell::app
