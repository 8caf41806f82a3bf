/*
 * Turns durations and large numbers into short display text, and converts between calendar times
 * and time stamps. The functions keep no state; those that need the present moment read it from
 * the clock passed in. Two scales meet here: device stamps count seconds from 2000, server stamps
 * count milliseconds from 1970. The number formatters share helpers but differ in suffixes,
 * dropped zeros and the handling of very large values, so they are not interchangeable.
 */
#include "core/time/tool_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace lumidell::ToolHelper {
namespace {

// 10957 days x 86400 s.
constexpr double kSecondsFrom1970To2000 = 946684800.0;
// Far beyond any countdown, and small enough that every intermediate stays exact.
constexpr double kMaxMilliseconds = 9.0e15;

std::string TwoDigits(std::int64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
  return buffer;
}

// Zero and negative parts read "00", so an expired countdown shows no minus sign. ignoreHour00
// drops the hour part just when it is zero or less.
std::string JoinTimeParts(std::int64_t hours, std::int64_t minutes, std::int64_t seconds, bool ignoreHour00) {
  std::string text;
  if (hours <= 0) {
    if (!ignoreHour00) text = "00:";
  } else {
    text = TwoDigits(hours) + ":";
  }
  text += minutes <= 0 ? "00" : TwoDigits(minutes);
  text += ':';
  text += seconds <= 0 ? "00" : TwoDigits(seconds);
  return text;
}

std::string Fixed2(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// The buffer must hold any finite double written out in full, up to 309 digits and a sign:
// FormatDouble sends every number below 1000 here, however negative.
std::string WholeNumber(double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(value));
  return buffer;
}

// The "0.00e0" pattern: two decimals, a lower-case e and the exponent without sign or padding
// when positive.
std::string Scientific(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2e", value);
  std::string text = buffer;
  const auto e = text.find('e');
  // Infinity and NaN print without an 'e' and are returned as they are.
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  bool negative = false;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    negative = exponent[0] == '-';
    exponent.erase(0, 1);
  }
  // Strips padding but keeps the last digit: "05" becomes "5" and "00" becomes "0".
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

// ".00" right before the first blank goes: "12.00 K" reads "12 K".
std::string DropZeroDecimals(std::string text) {
  const auto blank = text.find(' ');
  const auto head = text.substr(0, blank);
  const auto point = head.find('.');
  if (point != std::string::npos && head.compare(point, std::string::npos, ".00") == 0) {
    text.erase(point, 3);
  }
  return text;
}

// Index 5 to 30 gives " a" to " z", 31 to 56 gives " aa" to " az". There is no check above that,
// so the caller must keep the index below 57.
std::string Suffix(int index) {
  static const char* kNamed[] = {" ", " K", " M", " B", " T"};
  if (index < 5) return kNamed[index];
  if (index < 31) return std::string(" ") + static_cast<char>('a' + (index - 5));
  return std::string(" a") + static_cast<char>('a' + (index - 31));
}

}  // namespace

// Hours wrap at 24, so 90000 s (25 hours) reads "01:00:00"; GetTextTimeLarge shows "25:00:00". The
// time is first rounded to the millisecond: 59.9996 s becomes 60000 ms and reads "00:01:00".
std::string GetTextTime(double sec, bool ignoreHour00) {
  const double ms = sec * 1000.0;
  const std::int64_t total = std::isfinite(ms) ? std::llround(std::clamp(ms, -kMaxMilliseconds, kMaxMilliseconds)) : 0;
  return JoinTimeParts(total / 3600000 % 24, total / 60000 % 60, total / 1000 % 60, ignoreHour00);
}

std::string GetTextTimeLarge(double sec, bool ignoreHour00) {
  // Float holds each whole second exactly up to 16777216 s, about 194 days; longer times may be
  // shown slightly off. The clamp keeps the integer casts below in range.
  const float t = std::isfinite(sec) ? static_cast<float>(std::clamp(sec, -1.0e15, 1.0e15)) : 0.0f;
  const auto hours = static_cast<std::int64_t>(std::trunc(t / 3600.0f));
  const auto minutes = static_cast<std::int64_t>(std::trunc(std::fmod(t / 60.0f, 60.0f)));
  const auto seconds = static_cast<std::int64_t>(std::trunc(std::fmod(t, 60.0f)));
  return JoinTimeParts(hours, minutes, seconds, ignoreHour00);
}

int GetSecondsLeft(int hours, int minutes, int seconds, const ICalendarClock& device) {
  const CalendarTime now = device.LocalNow();
  int target = hours * 3600 + minutes * 60 + seconds;
  const int current = now.hour * 3600 + now.minute * 60 + now.second;
  // An hour already behind the clock means tomorrow: for 08:00 asked at 20:00, 28800 + 86400 -
  // 72000 = 43200 s.
  if (hours < now.hour) target += 86400;
  return target - current;
}

bool IsPassNextDay(const CalendarTime& dateTime, const ICalendarClock& device) {
  const CalendarTime today = device.LocalNow();
  // Compares year, then month, then day and ignores the time of day, so 23:59 yesterday counts as
  // passed at 00:01 today. A future date gives false.
  return std::tie(dateTime.year, dateTime.month, dateTime.day) < std::tie(today.year, today.month, today.day);
}

// Counts from 2000 despite the name, so its result can't be compared with a 1970-based server
// stamp without shifting by kSecondsFrom1970To2000.
double ConvertToUnixTime(const CalendarTime& time) { return platform::SecondsSince2000(time); }

double ConvertToUnixTimeNow(const ICalendarClock& device) { return device.SecondsSince2000Now(); }

CalendarTime ConvertFromUnixTime(double timeStamp) { return platform::FromSecondsSince2000(timeStamp); }

CalendarTime UnixTimeStampSeverToDateTime(std::int64_t unixTimeStamp) {
  // Whole seconds and milliseconds apart, so no rounding can move the time by a millisecond.
  std::int64_t seconds = unixTimeStamp / 1000;
  std::int64_t millis = unixTimeStamp % 1000;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder: -1 ms
  // becomes second -1 plus 999 ms.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  CalendarTime t = platform::FromSecondsSince2000(static_cast<double>(seconds) - kSecondsFrom1970To2000);
  t.millisecond = static_cast<int>(millis);
  return t;
}

// Returns the position of every tie in ascending order: {3, 1, 2, 1} gives {1, 3}. Empty input
// gives an empty list, since there is no smallest element to read.
std::vector<int> GetIndexOfSmallestNumber(const std::vector<int>& inputs) {
  std::vector<int> positions;
  if (inputs.empty()) return positions;
  const int smallest = *std::min_element(inputs.begin(), inputs.end());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i] == smallest) positions.push_back(static_cast<int>(i));
  }
  return positions;
}

std::string FormatDouble(double number) {
  if (!std::isfinite(number)) return "";
  // Cuts decimals instead of rounding, so 999.9 reads "999". Negative numbers also end here and
  // are never shortened.
  if (number < 1000) return WholeNumber(number);
  const int e = static_cast<int>(std::floor(std::log10(number)));
  std::string text;
  if (e >= 3 && e <= 5) {
    text = Fixed2(number / 1000.0) + Suffix(1);
  } else {
    // Each group covers three powers of ten: 1500000 has e = 6, group 2, and reads "1.50 M". From
    // group 57 (1e171) the suffixes run out and the text is empty.
    const int group = e / 3;
    if (group >= 57) return "";
    text = Fixed2(number / std::pow(10.0, 3 * group)) + Suffix(group);
  }
  return DropZeroDecimals(text);
}

std::string FormatDouble2(double number) {
  if (number == 0) return "0";
  const double e = std::floor(std::log10(number));
  // A negative number makes log10 NaN, both comparisons fail, and it is written whole below.
  // Infinity goes to FormatDouble, which returns an empty text.
  if (e < -2 || e > 2) return FormatDouble(number);
  return std::isfinite(number) ? WholeNumber(number) : "";
}

std::string FormatFloat(float number) {
  if (!std::isfinite(number)) return "";
  // The two fixed decimals guarantee a point, which stops the zero stripping: "100.00" becomes
  // "100." and then "100". A tiny negative such as -0.001 ends as "-0", hence the last check.
  std::string text = Fixed2(number);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

// Unlike FormatDouble it keeps zero decimals: 12000 reads "12.00 K". Negative numbers are written
// in full, and 1500000000000000 reads "1.50e15".
std::string FormatLong(std::int64_t number) {
  if (number < 1000) return std::to_string(number);
  if (number >= 1000000000000000LL) return Scientific(static_cast<double>(number));
  static const struct {
    std::int64_t divisor;
    const char* suffix;
  } kSteps[] = {{1000000000000LL, " T"}, {1000000000LL, " B"}, {1000000LL, " M"}, {1000LL, " K"}};
  // Relies on the steps running from largest to smallest, as the first divisor that fits wins.
  for (const auto& step : kSteps) {
    if (number >= step.divisor) {
      return Fixed2(static_cast<double>(number) / static_cast<double>(step.divisor)) + step.suffix;
    }
  }
  return std::to_string(number);
}

// Keeps two decimals below 1000 too, so 1.5 reads "1.50" where FormatDouble would give "1".
std::string FormatMultiplier(double number) {
  if (!std::isfinite(number)) return "";
  if (number < 1e3) return Fixed2(number);
  if (number < 1e6) return Fixed2(number / 1e3) + " K";
  if (number < 1e9) return Fixed2(number / 1e6) + " M";
  if (number < 1e12) return Fixed2(number / 1e9) + " B";
  if (number < 1e15) return Fixed2(number / 1e12) + " T";
  return Scientific(number);
}

namespace {
int TruncToInt(float value) {
  if (!std::isfinite(value)) return 0;
  // 2147483520 is the largest float below 2^31; a higher bound would round up to 2^31, which an
  // int can't hold.
  return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0f, 2147483520.0f));
}
}  // namespace

// The three parts add up to the whole: 3725 s gives 1, 2 and 5. For negative input they are zero
// or negative: -90 s gives 0, -1 and -30.
int GetHours(float totalSeconds) { return TruncToInt(totalSeconds / 3600.0f); }
int GetMinutes(float totalSeconds) { return TruncToInt(std::fmod(totalSeconds / 60.0f, 60.0f)); }
int GetSeconds(float totalSeconds) { return TruncToInt(std::fmod(totalSeconds, 60.0f)); }

}  // namespace lumidell::ToolHelper
