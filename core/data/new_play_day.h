#pragma once
// A start of the game on a later calendar day than the first start and than the last counted
// play day begins a new play day. Whole dates are compared (a player back on the same day of the
// year one year later, or on 1 January after starting on 31 December, still counts), and the
// days since the first start are whole days between the two dates.

#include <optional>

#include "platform/base/clock.h"

namespace lumidell {

// The days from the date of `BeginningTime` to `today` when this start begins a new play day;
// nullopt when `today` is the date of the first start or of the last counted play day
// (`DayStartGameTime`). Both stamps are game time stamps.
std::optional<int> NewPlayDay(double BeginningTime, double DayStartGameTime, const platform::CalendarTime& today);

}  // namespace lumidell
