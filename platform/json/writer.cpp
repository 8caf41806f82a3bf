/*
 * Appends numbers and strings to a growing text in their JSON form. Floating-point values are
 * formatted, read back to see whether the short form is enough, then adjusted to the "E" and ".0"
 * conventions. Strings are scanned once: stretches that need no change are copied whole, and the
 * scan stops only to escape a character or replace a bad byte.
 */
#include "platform/json/writer.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lumidell::platform::json {
namespace {

// The shorter text when it reads back to the same value, else the longer one, which always does
// (DBL_DIG/FLT_DIG and max_digits10). Plain to_chars/from_chars: no locale can change a point.
template <class F>
void WriteFloating(std::string& out, F value, int shortDigits, int longDigits) {
  // NaN and the infinities leave before the formatting, since to_chars would give bare words such
  // as "nan" that JSON does not allow.
  if (std::isnan(value)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  char buffer[48];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, shortDigits).ptr;
  F back{};
  std::from_chars(buffer, end, back);
  // 0.1 passes with 15 digits. The sum 0.1 + 0.2 gives "0.3", which reads back as a different
  // double, so it is written again with 17 digits as 0.30000000000000004.
  if (back != value) {
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, longDigits).ptr;
  }
  bool hasPointOrExponent = false;
  for (char* p = buffer; p != end; ++p) {
    if (*p == 'e') {
      *p = 'E';
      hasPointOrExponent = true;
    } else if (*p == '.') {
      hasPointOrExponent = true;
    }
  }
  out.append(buffer, end);
  // 86400 comes out of to_chars as "86400" and becomes "86400.0"; "1E+15" already has an exponent
  // and stays.
  if (!hasPointOrExponent) out += ".0";
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  // Reads past s[i] without a check of its own, so each use below first tests `left`.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = byte(0);
  const std::size_t left = s.size() - i;
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && IsContinuation(byte(1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !IsContinuation(byte(1)) || !IsContinuation(byte(2))) return 0;
    // The second byte decides the special cases: after E0 a value below A0 is overlong, after ED
    // one above 9F is a surrogate. F0 and F4 below are limited in the same way.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !IsContinuation(byte(1)) || !IsContinuation(byte(2)) || !IsContinuation(byte(3))) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

void WriteUnicodeEscape(std::string& out, unsigned code) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char escape[6] = {
      '\\', 'u', kHex[(code >> 12) & 0xF], kHex[(code >> 8) & 0xF], kHex[(code >> 4) & 0xF], kHex[code & 0xF]};
  out.append(escape, sizeof escape);
}

}  // namespace

void WriteValue(std::string& out, double value) { WriteFloating(out, value, 15, 17); }

// Has its own overload so that the read-back is done as a float: 0.1f stays "0.1", where the same
// value widened to double would need 0.10000000149011612.
void WriteValue(std::string& out, float value) { WriteFloating(out, value, 7, 9); }

void WriteValue(std::string& out, std::string_view value) {
  out.reserve(out.size() + value.size() + 2);
  out += '"';
  // Bytes that need no change are copied in runs, from runStart up to i.
  std::size_t runStart = 0;
  std::size_t i = 0;
  // Copies the pending run, which ends just before i. So i must not move until flush has run, and
  // runStart must be set after the step. For a"b the runs are "a" and "b", with \" between them.
  const auto flush = [&] { out.append(value.data() + runStart, i - runStart); };
  while (i < value.size()) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(value, i);
      if (length == 0) {
        flush();
        out += "\xEF\xBF\xBD";
        // Skips just one byte, so a valid character after a broken lead survives: C3 41 gives
        // U+FFFD and then "A".
        runStart = ++i;
        continue;
      }
      // A non-zero length is at least 2 here, so the second byte exists.
      const auto second = static_cast<unsigned char>(value[i + 1]);
      const bool nextLine = length == 2 && c == 0xC2 && second == 0x85;
      const auto third = length == 3 ? static_cast<unsigned char>(value[i + 2]) : 0;
      const bool separator = length == 3 && c == 0xE2 && second == 0x80 && (third == 0xA8 || third == 0xA9);
      if (!nextLine && !separator) {
        i += length;
        continue;
      }
      flush();
      WriteUnicodeEscape(out, nextLine ? 0x85u : (third == 0xA8 ? 0x2028u : 0x2029u));
      runStart = i += length;
      continue;
    }
    flush();
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: WriteUnicodeEscape(out, c); break;
    }
    runStart = ++i;
  }
  flush();
  out += '"';
}

}  // namespace lumidell::platform::json
