/*
 * Turns dates into day numbers, so month and year ends need no special care when days are compared
 * or subtracted.
 */
#include "core/data/new_play_day.h"

#include "core/time/tool_helper.h"

namespace lumidell {
namespace {

std::int64_t DayNumber(const platform::CalendarTime& t) { return platform::DaysFromCivil(t.year, t.month, t.day); }

}  // namespace

std::optional<int> NewPlayDay(double BeginningTime, double DayStartGameTime, const platform::CalendarTime& today) {
  const std::int64_t first = DayNumber(ToolHelper::ConvertFromUnixTime(BeginningTime));
  const std::int64_t lastCounted = DayNumber(ToolHelper::ConvertFromUnixTime(DayStartGameTime));
  const std::int64_t now = DayNumber(today);
  if (now == first || now == lastCounted) return std::nullopt;
  // Counted from the first start, not the last counted day: first on the 10th, last on the 12th,
  // today the 15th gives 5.
  return static_cast<int>(now - first);
}

}  // namespace lumidell
