/*
 * Shared helpers that write numbers, run a label's count, fly an object to a place and read
 * colours from text. The running count is written by DefaultDecimal and the short K, M and B form
 * by TwoDecimals, which rounds on decimal digits instead of the binary value. The count and the
 * flight last many frames, so they hold their label or object weakly and check it again before
 * touching it. A colour that cannot be read comes back as no value from ParseHtmlColor and as
 * clear from GetColerByIndex.
 */
#include "core/app/common.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

using platform::Color;

// A number as the counters write it: plain digits, a fraction only when there is one, and the
// exponent form ("1E+15") only for the very large and very small.
std::string DefaultDecimal(double value) {
  // std::to_chars would write "nan" and "inf", so these are spelled out.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  if (value == 0.0) return "0";  // no "-0" on a counter
  const double magnitude = std::fabs(value);
  // The exponent form also keeps the text inside the buffer: 1e300 in fixed form would need 301
  // characters. 1e-5 itself is still written in fixed form.
  const bool exponent = magnitude >= 1e15 || magnitude < 1e-5;
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          exponent ? std::chars_format::scientific : std::chars_format::fixed);
  if (error != std::errc{}) return "0";
  std::string text(buffer.data(), end);
  if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

// "0.##": rounded half away from zero to two decimals on the number's 15 significant digits (so
// 1.005 reads 1.01, as its decimal text suggests), trailing zeros and a bare point dropped.
std::string TwoDecimals(double value) {
  if (value == 0.0) return "0";
  std::array<char, 64> buffer{};
  // Gives one digit, a point and 14 more digits. The double nearest to 1.005 lies slightly below
  // it, but prints as 1.00500000000000e+00, so the 5 is there to round on.
  std::snprintf(buffer.data(), buffer.size(), "%.14e", value);
  const std::string text = buffer.data();
  const bool negative = text[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  const std::size_t e = text.find('e');
  std::string significant = text.substr(first, 1) + text.substr(first + 2, e - first - 2);  // 15 digits
  const int exponent = std::atoi(text.c_str() + e + 1);
  // The digits of round(|value| * 100): the value is 0.significant x 10^(exponent + 1).
  const int keep = exponent + 3;
  std::string hundredths;
  // keep is how many leading digits reach down to the hundredths: 1.005 has exponent 0 and keeps
  // "100". 0.005 keeps none, yet its first digit still rounds it up to 0.01. Below zero the value
  // is under 0.001 and cannot round up to a hundredth.
  if (keep >= 0) {
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(keep), significant.size());
    hundredths = significant.substr(0, kept);
    // Places beyond the 15 known digits are filled with zeros to keep the magnitude right.
    if (static_cast<std::size_t>(keep) > significant.size()) hundredths.append(keep - significant.size(), '0');
    if (kept < significant.size() && significant[kept] >= '5') {
      // Carries through trailing nines. 9.999 keeps "999" and rounds up: all three become 0, i
      // runs below 0 and a leading 1 makes "1000", which reads 10. An empty string also ends at i
      // < 0 and becomes "1".
      int i = static_cast<int>(hundredths.size()) - 1;
      for (; i >= 0 && hundredths[static_cast<std::size_t>(i)] == '9'; --i)
        hundredths[static_cast<std::size_t>(i)] = '0';
      if (i < 0) {
        hundredths.insert(hundredths.begin(), '1');
      } else {
        ++hundredths[static_cast<std::size_t>(i)];
      }
    }
  }
  // At least three digits are needed so that one is left for the whole part: "5" becomes "005" and
  // reads 0.05.
  if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
  std::string whole = hundredths.substr(0, hundredths.size() - 2);
  std::string fraction = hundredths.substr(hundredths.size() - 2);
  // The minimum keeps the last digit when the whole part is all zeros and the search finds
  // nothing.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Drops the sign of a value that rounds to nothing: -0.004 reads "0", not "-0".
  if (whole == "0" && fraction.empty()) return "0";
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

struct NamedColor {
  const char* name;
  std::uint32_t rgb;
};
// Names must be in lower case here, since ParseHtmlColor lowers only the letters of its input.
constexpr NamedColor kNamedColors[] = {
    {"red", 0xFF0000},    {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B}, {"lightblue", 0xADD8E6},
    {"purple", 0x800080}, {"yellow", 0xFFFF00}, {"lime", 0x00FF00},    {"fuchsia", 0xFF00FF},  {"white", 0xFFFFFF},
    {"silver", 0xC0C0C0}, {"grey", 0x808080},   {"gray", 0x808080},    {"black", 0x000000},    {"orange", 0xFFA500},
    {"brown", 0xA52A2A},  {"maroon", 0x800000}, {"green", 0x008000},   {"olive", 0x808000},    {"navy", 0x000080},
    {"teal", 0x008080},   {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

int HexDigit(char c) {
  // The character functions are undefined for negative values, which a plain char can hold.
  const unsigned char u = static_cast<unsigned char>(c);
  if (!std::isxdigit(u)) return -1;
  return std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    const std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    const bool shortForm = hex.size() <= 4;
    // Starts opaque white, so a form without alpha digits keeps alpha at 1.
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    const std::size_t count = shortForm ? hex.size() : hex.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
      int byte = 0;
      if (shortForm) {
        const int d = HexDigit(hex[i]);
        if (d < 0) return std::nullopt;
        // Repeats the digit, as 17d = 16d + d: 'a' gives 170, or 0xAA, so #fa0 equals #ffaa00.
        byte = d * 17;
      } else {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        byte = hi * 16 + lo;
      }
      channels[i] = static_cast<float>(byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  for (const NamedColor& named : kNamedColors) {
    const std::string_view name = named.name;
    // The sizes are compared first because std::equal reads as many characters from text as name
    // has.
    if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      return Color::FromRgb(named.rgb);
    }
  }
  return std::nullopt;
}

platform::Routine Common::CurrencyChange(platform::Text& text, double orgNum, double desNum, float timePlay,
                                         [[maybe_unused]] bool DisplayZero) {
  const platform::WeakRef<platform::Text> shown(text);
  platform::World& world = text.world();
  const double duration = timePlay;
  double elapsed = 0.0;
  for (;;) {
    // Looked up again after each wait; if the label is gone, the count ends quietly.
    platform::Text* target = shown.get();
    if (!target) co_return;
    elapsed += world.time().deltaTime();
    // Ends on time, not on the value: orgNum + (desNum - orgNum) x 1 need not come out as desNum
    // exactly, and a duration of 0 has no progress to divide out.
    if (!(duration > 0.0) || elapsed >= duration - platform::FrameTime::kEpsilon) {
      target->SetText(DefaultDecimal(desNum));
      co_return;
    }
    const double value = orgNum + (desNum - orgNum) * (elapsed / duration);
    // Steps show whole numbers, cut toward zero: halfway from 10 to 13 is 11.5 and shows 11. Only
    // the final text can carry a fraction.
    target->SetText(DefaultDecimal(std::trunc(value)));
    co_await platform::NextFrame{};
  }
}

std::string Common::GetFriendlyShortNumber(double inputNumber) {
  if (!std::isfinite(inputNumber)) return "";
  // Negative numbers of any size take this path and get no suffix: -2500 reads "-2500".
  if (inputNumber < 1000.0) return TwoDecimals(inputNumber);
  static constexpr struct {
    double divisor;
    double below;
    const char* suffix;
  } kUnits[] = {{1e3, 1e6, "K"}, {1e6, 1e9, "M"}, {1e9, std::numeric_limits<double>::infinity(), "B"}};
  for (const auto& unit : kUnits) {
    if (inputNumber >= unit.below) continue;
    // 1500 becomes "1.5K". 999,999 gives "1000" here, moves on to the next unit and reads "1M".
    // The last unit has no successor, so 1e12 stays "1000B".
    std::string text = TwoDecimals(inputNumber / unit.divisor);
    // 999,999 / 1000 rounds to 1000: that is a whole unit of the next size.
    if (text == "1000" && std::isfinite(unit.below)) continue;
    return text + unit.suffix;
  }
  return "";
}

void Common::MoveToPosition(platform::GameObject& trans, platform::Vec3 targetPos, [[maybe_unused]] float time,
                            std::function<void()> callback) {
  platform::WeakRef<platform::GameObject> moved(trans);
  // The callback runs before the object is looked up, so it may destroy the object without harm.
  auto arrive = [moved, callback = std::move(callback)] {
    if (callback) callback();
    if (platform::GameObject* object = moved.get()) object->SetActive(false);
  };
  platform::TweenManager* tweens = platform::TweenManager::Of(trans.world());
  // Without tweens the object still lands, the callback still runs and the object is still
  // switched off, so a caller waiting for the arrival is not left hanging.
  if (!tweens) {
    platform::Log::Warning("Common::MoveToPosition: no tweens in this world; " + trans.name() + " lands at once");
    trans.SetPosition(targetPos);
    arrive();
    return;
  }
  using platform::Ease;
  // The four scale steps last 0.2 + 0.2 + 0.3 + 0.3 = 1.0 second. The move starts at 0.4 and takes
  // 0.6, so both end together just before the arrival; changing one length means adjusting the
  // others.
  tweens->CreateSequence()
      .SetTarget(trans)
      .Append(tweens->DOScale(trans, {1.5, 1.5, 0.0}, 0.2).SetEase(Ease::Linear))
      .Append(tweens->DOScale(trans, {1.2, 1.2, 0.0}, 0.2).SetEase(Ease::Linear))
      .Append(tweens->DOScale(trans, {2.0, 2.0, 0.0}, 0.3).SetEase(Ease::Linear))
      .Append(tweens->DOScale(trans, {1.0, 1.0, 0.0}, 0.3))
      .Insert(0.4, tweens->DOMove(trans, targetPos, 0.6).SetEase(Ease::Linear))
      .AppendCallback(std::move(arrive));
}

Color Common::GetColerByIndex(int index, const std::vector<std::string>& lsStringColor) {
  if (index < 0 || index >= static_cast<int>(lsStringColor.size())) {
    platform::Log::Warning("Common::GetColerByIndex: no colour at " + std::to_string(index) + " of " +
                           std::to_string(lsStringColor.size()));
    return Color::Clear();
  }
  // Unreadable text gives a clear colour without the warning that a bad index logs.
  return ParseHtmlColor(lsStringColor[static_cast<std::size_t>(index)]).value_or(Color::Clear());
}

}  // namespace lumidell
