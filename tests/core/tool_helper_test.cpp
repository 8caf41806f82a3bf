/*
 * Checks the time and number helpers against fixed inputs: countdown texts, seconds left until a
 * time of day, the change of day, timestamp conversions, shortened numbers and the splitting of
 * seconds. Functions that need the current time are given a manual clock, so the results do not
 * depend on when or where the tests run.
 */
#include "core/time/tool_helper.h"

#include <gtest/gtest.h>

#include <limits>

namespace lumidell {
namespace {

using platform::CalendarTime;
using platform::ManualCalendarClock;

TEST(ToolHelperTest, CountdownTexts) {
  struct Case {
    double sec;
    bool ignoreHour00;
    const char* text;
    const char* large;
  };
  // The first text drops whole days and the second counts total hours, so 25 hours read "01:00:00"
  // and "25:00:00". With ignoreHour00 set, the hour part disappears when it is zero. 59.9996
  // rounds to 60.000 at the millisecond and gives "01:00", while 59.7 stays 59.700 and is cut to
  // 59. Negative times show as zero.
  const Case cases[] = {
      {59, true, "00:59", "00:59"},
      {3725, true, "01:02:05", "01:02:05"},
      {0, true, "00:00", "00:00"},
      {3605, false, "01:00:05", "01:00:05"},
      {0, false, "00:00:00", "00:00:00"},
      {25 * 3600, true, "01:00:00", "25:00:00"},  // whole days dropped / total hours
      {59.9996, true, "01:00", "00:59"},          // rounded to the millisecond first
      {59.7, true, "00:59", "00:59"},
      {-5, true, "00:00", "00:00"},
      {-5, false, "00:00:00", "00:00:00"},
      {3 * 86400, false, "00:00:00", "72:00:00"},
      {100 * 3600, false, "04:00:00", "100:00:00"},
      {45, true, "00:45", "00:45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolHelper::GetTextTime(c.sec, c.ignoreHour00), c.text) << c.sec << " " << c.ignoreHour00;
    EXPECT_EQ(ToolHelper::GetTextTimeLarge(c.sec, c.ignoreHour00), c.large) << c.sec;
  }
  // Absurd values from a broken save give some text, not undefined behaviour.
  for (double absurd : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(ToolHelper::GetTextTime(absurd, false).empty());
    EXPECT_FALSE(ToolHelper::GetTextTimeLarge(absurd, false).empty());
  }
}

TEST(ToolHelperTest, SecondsLeftAndNewDay) {
  ManualCalendarClock device({2026, 3, 15, 10, 0, 0, 0});
  // From 10:00:00 to 23:59:59 there are 13 h 59 min 59 s. At the exact target the result is 0 and
  // not a full day; once the target has passed, as with 11:59:59 asked at 13:00, it counts to the
  // next day's.
  EXPECT_EQ(ToolHelper::GetSecondsLeft(23, 59, 59, device), 13 * 3600 + 59 * 60 + 59);
  device.Set({2026, 3, 15, 23, 59, 59, 0});
  EXPECT_EQ(ToolHelper::GetSecondsLeft(23, 59, 59, device), 0);
  device.Set({2026, 3, 15, 13, 0, 0, 0});
  EXPECT_EQ(ToolHelper::GetSecondsLeft(11, 59, 59, device), 22 * 3600 + 59 * 60 + 59);

  // On New Year's Day yesterday has the larger month and day, 12 and 31 against 1 and 1, so
  // comparing those without the year would fail. Only the date matters: 23:59 the evening before
  // counts as passed after about eight hours, and later dates do not.
  device.Set({2026, 1, 1, 8, 0, 0, 0});
  struct Case {
    CalendarTime when;
    bool passed;
  };
  const Case cases[] = {
      {{2025, 12, 31, 23, 59, 0, 0}, true},                                     // yesterday, last year
      {{2026, 1, 1, 0, 0, 0, 0}, false},                                        // today
      {{2026, 1, 1, 23, 0, 0, 0}, false},   {{2026, 2, 1, 0, 0, 0, 0}, false},  // next month
      {{2025, 6, 1, 12, 0, 0, 0}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolHelper::IsPassNextDay(c.when, device), c.passed) << c.when.year << "-" << c.when.month;
}

TEST(ToolHelperTest, TimeStampConversions) {
  // This pair counts seconds from the start of 2000, not 1970, so 2 January 2000 is 86400. A
  // fraction becomes milliseconds: .5 gives 500.
  EXPECT_DOUBLE_EQ(ToolHelper::ConvertToUnixTime({2000, 1, 2, 0, 0, 0, 0}), 86400.0);
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(86400.5), (CalendarTime{2000, 1, 2, 0, 0, 0, 500}));
  ManualCalendarClock device({2000, 1, 1, 0, 1, 0, 0});
  EXPECT_DOUBLE_EQ(ToolHelper::ConvertToUnixTimeNow(device), 60.0);

  // This conversion takes milliseconds since 1970. 3661999 is 3661 s and 999 ms, so 01:01:01.999,
  // and -1 falls back into the last millisecond of 1969.
  EXPECT_EQ(ToolHelper::UnixTimeStampSeverToDateTime(0), (CalendarTime{1970, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(ToolHelper::UnixTimeStampSeverToDateTime(3661999), (CalendarTime{1970, 1, 1, 1, 1, 1, 999}));
  EXPECT_EQ(ToolHelper::UnixTimeStampSeverToDateTime(1767225600123), (CalendarTime{2026, 1, 1, 0, 0, 0, 123}));
  EXPECT_EQ(ToolHelper::UnixTimeStampSeverToDateTime(-1), (CalendarTime{1969, 12, 31, 23, 59, 59, 999}));
}

TEST(ToolHelperTest, NumberTexts) {
  EXPECT_EQ(ToolHelper::FormatDouble(999.9), "999");
  EXPECT_EQ(ToolHelper::FormatDouble(1500), "1.50 K");
  EXPECT_EQ(ToolHelper::FormatDouble(12000), "12 K");
  EXPECT_EQ(ToolHelper::FormatDouble(2000000), "2 M");
  // The letters go on in steps of a thousand: "a" stands for 1e15, and 26 steps later, at 1e93,
  // comes "aa". 1e200 is beyond the range and gives an empty text.
  EXPECT_EQ(ToolHelper::FormatDouble(1.5e15), "1.50 a");
  EXPECT_EQ(ToolHelper::FormatDouble(3e93), "3 aa");
  EXPECT_EQ(ToolHelper::FormatDouble(1e200), "");
  EXPECT_EQ(ToolHelper::FormatDouble2(0), "0");
  EXPECT_EQ(ToolHelper::FormatDouble2(42.7), "42");
  EXPECT_EQ(ToolHelper::FormatDouble2(1500), "1.50 K");
  EXPECT_EQ(ToolHelper::FormatFloat(2), "2");
  EXPECT_EQ(ToolHelper::FormatFloat(2.5f), "2.5");
  EXPECT_EQ(ToolHelper::FormatFloat(1.234f), "1.23");
  EXPECT_EQ(ToolHelper::FormatLong(999), "999");
  // Negative numbers are not shortened, whatever their size.
  EXPECT_EQ(ToolHelper::FormatLong(-5000), "-5000");
  EXPECT_EQ(ToolHelper::FormatLong(1000), "1.00 K");
  EXPECT_EQ(ToolHelper::FormatLong(2500000000), "2.50 B");
  // From this size on FormatLong writes an exponent, where FormatDouble uses letters.
  EXPECT_EQ(ToolHelper::FormatLong(1230000000000000), "1.23e15");
  EXPECT_EQ(ToolHelper::FormatMultiplier(12.5), "12.50");
  EXPECT_EQ(ToolHelper::FormatMultiplier(12500), "12.50 K");
  EXPECT_EQ(ToolHelper::FormatMultiplier(4e16), "4.00e16");
}

TEST(ToolHelperTest, SmallestPositionsAndTimeParts) {
  // Every position that holds the smallest value is returned, in ascending order, and an empty
  // input gives an empty result.
  EXPECT_EQ(ToolHelper::GetIndexOfSmallestNumber({3, 1, 2, 1}), (std::vector<int>{1, 3}));
  EXPECT_EQ(ToolHelper::GetIndexOfSmallestNumber({}), std::vector<int>{});
  // 7325.9 s is 7200 + 120 + 5.9, so 2 hours, 2 minutes and 5 seconds with the fraction cut off.
  EXPECT_EQ(ToolHelper::GetHours(7325.9f), 2);
  EXPECT_EQ(ToolHelper::GetMinutes(7325.9f), 2);
  EXPECT_EQ(ToolHelper::GetSeconds(7325.9f), 5);
}

}  // namespace
}  // namespace lumidell
