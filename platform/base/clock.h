#pragma once
// Clocks. Game code never reads the system time directly: the main loop reads an
// IMonotonicClock for frame timing, and calendar rules read an ICalendarClock (the device's
// local wall clock). Tests hand in the manual versions and move them by hand.

#include <chrono>
#include <cstdint>

namespace lumidell::platform {

// Seconds on a clock that never goes backwards. Only differences are meaningful.
class IMonotonicClock {
 public:
  virtual ~IMonotonicClock() = default;
  virtual double Now() const = 0;
};

class SteadyClock final : public IMonotonicClock {
 public:
  SteadyClock();
  double Now() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public IMonotonicClock {
 public:
  explicit ManualClock(double start = 0.0) : now_(start) {}
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_;
};

// A local calendar date and time, as the device shows it (no time zone: it is already local).
struct CalendarTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool operator==(const CalendarTime&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date (negative before).
std::int64_t DaysFromCivil(int year, int month, int day);
// 0 = Sunday .. 6 = Saturday.
int DayOfWeek(const CalendarTime& t);
// 1..366.
int DayOfYear(const CalendarTime& t);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// The game's time stamps: seconds since 2000-01-01 00:00 on the local clock.
double SecondsSince2000(const CalendarTime& t);
// A NaN gives 2000-01-01; stamps outside the years 1..9999 are held at those ends.
CalendarTime FromSecondsSince2000(double seconds);
// A calendar time moved by a number of seconds (may cross days, months, years).
CalendarTime AddSeconds(const CalendarTime& t, double seconds);

class ICalendarClock {
 public:
  virtual ~ICalendarClock() = default;
  virtual CalendarTime LocalNow() const = 0;
  // The same moment on the UTC clock (the few rules that count in UTC read it).
  virtual CalendarTime UtcNow() const = 0;
  double SecondsSince2000Now() const { return SecondsSince2000(LocalNow()); }
};

class SystemCalendarClock final : public ICalendarClock {
 public:
  CalendarTime LocalNow() const override;
  CalendarTime UtcNow() const override;
};

class ManualCalendarClock final : public ICalendarClock {
 public:
  explicit ManualCalendarClock(CalendarTime start = {2026, 1, 1, 12, 0, 0, 0}) : now_(start) {}
  CalendarTime LocalNow() const override { return now_; }
  CalendarTime UtcNow() const override { return AddSeconds(now_, -utcOffsetSeconds_); }
  void Set(const CalendarTime& t) { now_ = t; }
  void Advance(double seconds) { now_ = AddSeconds(now_, seconds); }
  // Local time minus UTC (a device east of Greenwich is ahead); 0 unless set.
  void SetUtcOffset(double seconds) { utcOffsetSeconds_ = seconds; }

 private:
  CalendarTime now_;
  double utcOffsetSeconds_ = 0.0;
};

}  // namespace lumidell::platform
