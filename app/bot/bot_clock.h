#pragma once
// The device calendar of a bot run. It moves with the frames (the stepped clock the world runs
// on), so the game's timers see the same time pass as its frames do, and it jumps ahead when
// the bot waits for energy or a producer, as a player who puts the phone away for a while. It
// starts where the last bot run in the same data folder stopped (or at the machine's time, if
// that is later), so no run begins before the one that came before it.

#include "platform/base/clock.h"

namespace lumidell::app::bot {

class BotCalendarClock final : public platform::ICalendarClock {
 public:
  // `frames` must outlive the clock; `startSeconds` is seconds since 2000 (local).
  BotCalendarClock(const platform::IMonotonicClock& frames, double startSeconds)
      : frames_(frames), start_(startSeconds), framesAtStart_(frames.Now()) {}

  platform::CalendarTime LocalNow() const override { return platform::FromSecondsSince2000(Seconds()); }
  // The bot's device keeps UTC as its local time: no daylight saving to skip or repeat an hour.
  platform::CalendarTime UtcNow() const override { return LocalNow(); }

  double Seconds() const { return start_ + jumped_ + (frames_.Now() - framesAtStart_); }
  // Game time this run has seen so far, jumps included.
  double Elapsed() const { return Seconds() - start_; }
  void Jump(double seconds) {
    if (seconds > 0) jumped_ += seconds;
  }

 private:
  const platform::IMonotonicClock& frames_;
  double start_;
  double framesAtStart_;
  double jumped_ = 0;
};

}  // namespace lumidell::app::bot
