/*
 * Checks the conversion between calendar dates and seconds counted from the start of 2000, and the
 * calendar helpers around it. Known dates fix the absolute values, and round trips then show that
 * both directions agree. The chosen dates sit on leap days, century years, year ends and both
 * sides of the starting point, where such arithmetic tends to go wrong. The last test passes
 * values that no date can hold.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumidell::platform {
namespace {

TEST(CalendarTest, SecondsSince2000OfKnownDates) {
  struct Case {
    CalendarTime time;
    double seconds;
  };
  // The row for 1 March 2024 can be worked out by hand: 24 years of 365 days plus 6 leap days are
  // 8766 days, and January and February add 60. That gives 8826 days, times 86400 is 762566400
  // seconds.
  const Case cases[] = {
      {{2000, 1, 1, 0, 0, 0, 0}, 0.0},
      {{1999, 12, 31, 23, 59, 59, 0}, -1.0},
      {{2001, 1, 1, 0, 0, 0, 0}, 366.0 * 86400.0},  // 2000 is a leap year
      {{2024, 3, 1, 0, 0, 0, 0}, 762566400.0},
      {{2101, 1, 1, 0, 0, 0, 0}, 3187296000.0},  // 2100 is not
      {{2000, 1, 1, 0, 0, 1, 500}, 1.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(SecondsSince2000(c.time), c.seconds) << c.time.year << "-" << c.time.month << "-" << c.time.day;
  }
}

TEST(CalendarTest, RoundTripsAcrossLeapDaysAndYearEnds) {
  // The times ending in 999 ms catch truncation: a fraction such as 0.999 is seldom exact in a
  // double, and cutting it off could give 998. Dates before 2000 have negative seconds, where
  // rounding toward zero would land on the wrong side.
  const CalendarTime times[] = {
      {2000, 2, 29, 12, 0, 0, 0},   {2000, 12, 31, 23, 59, 59, 999}, {2023, 12, 31, 23, 59, 59, 999},
      {2024, 2, 29, 23, 59, 59, 0}, {2100, 2, 28, 8, 30, 0, 0},      {2100, 3, 1, 0, 0, 0, 1},
      {1999, 12, 31, 0, 0, 0, 0},   {1970, 1, 1, 0, 0, 0, 0},        {2026, 6, 15, 18, 45, 12, 345},
  };
  for (const CalendarTime& t : times) {
    EXPECT_EQ(FromSecondsSince2000(SecondsSince2000(t)), t) << t.year << "-" << t.month << "-" << t.day;
  }
}

TEST(CalendarTest, AddSecondsCrossesDaysMonthsAndYears) {
  // One millisecond here carries through every field, from the milliseconds up to the year.
  EXPECT_EQ(AddSeconds({2023, 12, 31, 23, 59, 59, 999}, 0.001), (CalendarTime{2024, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(AddSeconds({2024, 2, 28, 12, 0, 0, 0}, 86400.0), (CalendarTime{2024, 2, 29, 12, 0, 0, 0}));
  EXPECT_EQ(AddSeconds({2023, 2, 28, 12, 0, 0, 0}, 86400.0), (CalendarTime{2023, 3, 1, 12, 0, 0, 0}));
  EXPECT_EQ(AddSeconds({2024, 1, 1, 0, 0, 0, 0}, -1.0), (CalendarTime{2023, 12, 31, 23, 59, 59, 0}));
  EXPECT_EQ(AddSeconds({2026, 1, 1, 12, 0, 0, 0}, 3 * 86400.0), (CalendarTime{2026, 1, 4, 12, 0, 0, 0}));
}

TEST(CalendarTest, DayOfWeekOfKnownDates) {
  // Days count from Sunday as 0, so 1 January 2000, a Saturday, is 6.
  struct Case {
    CalendarTime date;
    int dayOfWeek;
  };
  const Case cases[] = {
      {{2000, 1, 1}, 6},   {{1970, 1, 1}, 4}, {{2024, 2, 29}, 4}, {{2100, 3, 1}, 1},
      {{1999, 12, 31}, 5}, {{2026, 1, 1}, 4}, {{1600, 3, 1}, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayOfWeek(c.date), c.dayOfWeek) << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
}

TEST(CalendarTest, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  // A month outside 1 to 12 has no days; the answer is 0 and not a read beyond a table.
  EXPECT_EQ(DaysInMonth(2023, 0), 0);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_EQ(DayOfYear({2024, 12, 31}), 366);
  EXPECT_EQ(DayOfYear({2023, 12, 31}), 365);
}

// A stamp read from a damaged save must still give a date, not undefined behaviour.
TEST(CalendarTest, DamagedStampsGiveADate) {
  // NaN is neither below nor above any limit, so clamping cannot handle it; it becomes the
  // starting date.
  EXPECT_EQ(FromSecondsSince2000(std::numeric_limits<double>::quiet_NaN()), (CalendarTime{2000, 1, 1}));
  EXPECT_EQ(FromSecondsSince2000(std::numeric_limits<double>::infinity()).year, 9999);
  // Values too large or too small end at the last millisecond of year 9999 or the first moment of
  // year 1. The limit has to be applied before any conversion to an integer, which C++ leaves
  // undefined when the value does not fit.
  EXPECT_EQ(FromSecondsSince2000(1e300), (CalendarTime{9999, 12, 31, 23, 59, 59, 999}));
  EXPECT_EQ(FromSecondsSince2000(-1e300), (CalendarTime{1, 1, 1}));
}

}  // namespace
}  // namespace lumidell::platform
