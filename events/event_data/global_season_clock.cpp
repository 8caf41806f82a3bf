/*
 * Answers the season's time in whole seconds from the attached game clock, so every query checks
 * for a missing clock first.
 */
#include "events/event_data/global_season_clock.h"

#include <cmath>

#include "core/time/global_timer.h"
#include "platform/base/clock.h"

namespace lumidell {

void GlobalSeasonClock::RequestServerTime(std::function<void()> onSuccess, std::function<void()> onFail) {
  if (timer_ == nullptr) {
    if (onFail) onFail();
    return;
  }
  timer_->GetGetServerUTCTime(std::move(onSuccess), std::move(onFail));
}

std::int64_t GlobalSeasonClock::ServerUtcNow() const {
  return timer_ ? static_cast<std::int64_t>(std::floor(timer_->UnixServerTimeStampNow)) : 0;
}

std::int64_t GlobalSeasonClock::DeviceUtcNow() const {
  if (timer_ == nullptr) return 0;
  const platform::CalendarTime t = timer_->LocalUTC();
  // If DaysFromCivil gives 1 and the time is 01:02:03, the result is 86400 + 3600 + 120 + 3 =
  // 90123.
  return platform::DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace lumidell
