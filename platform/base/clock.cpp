/*
 * Converts between calendar dates and counts of days, seconds or milliseconds, and reads the
 * system clocks. DaysFromCivil and CivilFromDays are inverses and must be changed together; the
 * stamp functions put the time of day on top of them. Both treat a year as starting in March,
 * which puts the leap day at its very end, and work in 400-year eras of 146097 days.
 */
#include "platform/base/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace lumidell::platform {

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

// Counted from construction, so the numbers start near zero.
double SteadyClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Howard Hinnant's days-from-civil, valid for the whole proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // January and February belong to the year before. For 2000-01-01: y = 1999, era = 4, yoe = 399,
  // mp = 10, doy = 306, doe = 146037, and the result is 10957.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  // Rounds down for negative years too: y = -1 gives era -1 and yoe 399, where plain division
  // would give era 0 and a negative yoe.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  // (153 * mp + 2) / 5 is the number of days before month mp, counted from March: 0, 31, 61 and so
  // on.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

namespace {

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365. On an era's last day, doe =
  // 146096, they give 145999 / 365 = 399; without them it would be year 400, which belongs to the
  // next era.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

const std::int64_t kDays2000 = DaysFromCivil(2000, 1, 1);

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;  // no such month; never index outside the table
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

int DayOfWeek(const CalendarTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);  // 1970-01-01 was a Thursday
  // The remainder is negative before 1970, hence the + 7; the + 4 is Thursday. 1969-12-31 is day
  // -1: (-1 + 7 + 4) % 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int DayOfYear(const CalendarTime& t) {
  return static_cast<int>(DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1)) + 1;
}

double SecondsSince2000(const CalendarTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day) - kDays2000;
  return static_cast<double>(days) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

CalendarTime FromSecondsSince2000(double seconds) {
  // Stamps come back from save files, which may be damaged or edited: a NaN or a huge value
  // must give some date rather than an undefined conversion, so keep to the years 1..9999.
  const double earliest = static_cast<double>(DaysFromCivil(1, 1, 1) - kDays2000) * 86400.0;
  // One millisecond short of the year 10000, so the last stamp is 9999-12-31 23:59:59.999.
  const double latest = static_cast<double>(DaysFromCivil(10000, 1, 1) - kDays2000) * 86400.0 - 0.001;
  // Must come before the clamp, which does not stop a NaN.
  if (std::isnan(seconds)) seconds = 0.0;
  seconds = std::clamp(seconds, earliest, latest);
  // Work in whole milliseconds so that a stamp read back gives the same calendar time.
  const auto totalMs = static_cast<std::int64_t>(std::floor(seconds * 1000.0 + 0.5));
  std::int64_t days = totalMs / 86400000;
  std::int64_t msOfDay = totalMs % 86400000;
  // Division rounds towards zero, so a stamp before 2000 borrows a day: -0.25 s is -250 ms, which
  // becomes day -1 and 86399750 ms, or 1999-12-31 23:59:59.750.
  if (msOfDay < 0) {
    msOfDay += 86400000;
    --days;
  }
  CalendarTime t;
  CivilFromDays(days + kDays2000, t.year, t.month, t.day);
  t.hour = static_cast<int>(msOfDay / 3600000);
  t.minute = static_cast<int>(msOfDay / 60000 % 60);
  t.second = static_cast<int>(msOfDay / 1000 % 60);
  t.millisecond = static_cast<int>(msOfDay % 1000);
  return t;
}

// Going through a stamp does the carrying; the result is also held to the years 1..9999.
CalendarTime AddSeconds(const CalendarTime& t, double seconds) {
  return FromSecondsSince2000(SecondsSince2000(t) + seconds);
}

CalendarTime SystemCalendarClock::LocalNow() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // Taken from the same reading as secs, so the milliseconds belong to that second.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  // std::tm counts years from 1900 and months from 0.
  return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,       local.tm_hour,
                      local.tm_min,         local.tm_sec,     static_cast<int>(ms)};
}

CalendarTime SystemCalendarClock::UtcNow() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&secs, &utc);
  return CalendarTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,         utc.tm_hour,
                      utc.tm_min,         utc.tm_sec,     static_cast<int>(ms)};
}

}  // namespace lumidell::platform
