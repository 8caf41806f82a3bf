/*
 * Turns random bytes or a counter into 32-digit ids, and checks text for the same shape.
 */
#include "platform/base/guid.h"

#include <array>

#include "platform/base/random.h"

namespace lumidell::platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

std::string RandomGuidSource::NewGuid() {
  std::array<unsigned, 16> bytes{};
  for (unsigned& byte : bytes) byte = static_cast<unsigned>(random_.Range(0, 256));
  bytes[6] = (bytes[6] & 0x0fU) | 0x40U;  // version 4: random
  bytes[8] = (bytes[8] & 0x3fU) | 0x80U;  // RFC 4122 variant
  std::string text;
  text.reserve(32);
  for (unsigned byte : bytes) {
    // High half first: 0xa7 gives 'a', then '7'.
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0fU];
  }
  return text;
}

std::string SequentialGuidSource::NewGuid() {
  std::string text(32, '0');
  std::uint64_t value = next_++;
  // Fills from the right, four bits a digit: 26 is 0x1a, so 'a' goes last with '1' before it, and
  // the rest stay '0'.
  for (std::size_t i = text.size(); value != 0 && i > 0; --i, value >>= 4) text[i - 1] = kHexDigits[value & 0x0fU];
  return text;
}

bool IsGuid(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace lumidell::platform
