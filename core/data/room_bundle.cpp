#include "core/data/room_bundle.h"

#include <charconv>

namespace lumidell {
namespace {

// The number after `prefix` at the start of `part`, which must hold nothing else.
std::optional<int> NumberAfter(std::string_view part, std::string_view prefix) {
  if (!part.starts_with(prefix)) return std::nullopt;
  part.remove_prefix(prefix.size());
  if (part.empty() || part.front() < '0' || part.front() > '9') return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> RoomBundleName(std::string_view FunitureID) {
  const auto first = FunitureID.find('_');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = FunitureID.substr(first + 1);
  const auto second = rest.find('_');
  const auto house = NumberAfter(FunitureID.substr(0, first), "CH");
  const auto room = NumberAfter(rest.substr(0, second), "ROOM");
  if (!house || !room) return std::nullopt;
  return "room_" + std::to_string(*house) + "_" + std::to_string(*room);
}

}  // namespace lumidell
