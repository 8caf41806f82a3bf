#pragma once
// Countdown texts, conversions between game time stamps and dates, the new-day test and number
// texts, used all over the game. Everything that needs "now" takes the device's calendar clock,
// so nothing here reads the system time on its own.
//
// Game time stamps are seconds since 2000-01-01 00:00 of the device's local wall clock, taken as
// it is (no time-zone conversion). Server time stamps count from 1970-01-01 00:00 UTC.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/clock.h"

namespace lumidell::ToolHelper {

using platform::CalendarTime;
using platform::ICalendarClock;

// "HH:MM:SS", or "MM:SS" below one hour when `ignoreHour00`; whole days are dropped. The value is
// rounded to the millisecond first, so 59.9996 s reads 01:00.
std::string GetTextTime(double sec, bool ignoreHour00);
// The same with the total hours (three days read 72:00:00), computed in single precision.
std::string GetTextTimeLarge(double sec, bool ignoreHour00);

// Seconds from the device's time of day until hours:minutes:seconds, moving the target to the
// next day when its hour has passed. Callers ask for the last second of an hour.
int GetSecondsLeft(int hours, int minutes, int seconds, const ICalendarClock& device);

// `dateTime` lies on an earlier calendar day than the device's today (the time of day plays no part).
bool IsPassNextDay(const CalendarTime& dateTime, const ICalendarClock& device);

double ConvertToUnixTime(const CalendarTime& time);
double ConvertToUnixTimeNow(const ICalendarClock& device);
// Rounded to the millisecond. The result holds the local wall-clock value.
CalendarTime ConvertFromUnixTime(double timeStamp);
// 1970-01-01 00:00 UTC plus `unixTimeStamp` milliseconds.
CalendarTime UnixTimeStampSeverToDateTime(std::int64_t unixTimeStamp);

// The positions of every entry equal to the smallest one, ascending; empty for an empty list.
std::vector<int> GetIndexOfSmallestNumber(const std::vector<int>& inputs);

// Number texts for large amounts: "999", "1.50 K", "2 M", ... (decimal point ".").
std::string FormatDouble(double number);
std::string FormatDouble2(double number);
std::string FormatFloat(float number);
std::string FormatLong(std::int64_t number);
std::string FormatMultiplier(double number);

// The parts of a number of seconds, in single precision, fractions dropped toward zero.
int GetHours(float totalSeconds);
int GetMinutes(float totalSeconds);
int GetSeconds(float totalSeconds);

}  // namespace lumidell::ToolHelper
