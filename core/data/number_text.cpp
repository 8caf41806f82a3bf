/*
 * Parses numbers strictly: outer blanks and one plus sign are stripped, from_chars reads the rest,
 * and the parse must consume all of it. Failures come back as an error quoting the untrimmed text,
 * and the optional overloads answer null before any parsing.
 */
#include "core/data/number_text.h"

#include <charconv>
#include <cmath>

namespace lumidell {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kBlanks);
  // Without this check a blank text would pass npos to substr, which throws.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

platform::Error NotANumber(std::string_view text, const char* what) {
  std::string message = "\"";
  message.append(text).append("\" is not ").append(what);
  return platform::Error{std::move(message)};
}

}  // namespace

platform::Result<int> ParseIntText(std::string_view text) {
  std::string_view t = Trim(text);
  // from_chars takes no plus sign; the texts may carry one.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  int value = 0;
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, value);
  // "1_2" stops at the underscore with 1 read, so only the end check rejects it; 3000000000 fails
  // through ec.
  if (t.empty() || ec != std::errc() || ptr != end) return NotANumber(text, "a whole number");
  return value;
}

platform::Result<int> ParseIntText(const std::optional<std::string>& text) {
  if (!text) return platform::Error{"null is not a whole number"};
  return ParseIntText(std::string_view(*text));
}

platform::Result<float> ParseFloatText(std::string_view text) {
  std::string_view t = Trim(text);
  // "+-3" keeps its plus, which from_chars refuses, so a double sign stays an error.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  float value = 0;
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, value, std::chars_format::general);
  // from_chars accepts "inf" and "nan", so the finite check is what rejects them.
  if (t.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return NotANumber(text, "a number");
  return value;
}

platform::Result<float> ParseFloatText(const std::optional<std::string>& text) {
  if (!text) return platform::Error{"null is not a number"};
  return ParseFloatText(std::string_view(*text));
}

}  // namespace lumidell
