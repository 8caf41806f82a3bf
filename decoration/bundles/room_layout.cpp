/*
 * Turns the JSON text of a room bundle into a RoomLayout, or into an error naming what was wrong.
 * Parse checks the room's own fields, then the slots and last the two lists, and stops at the
 * first fault, so a caller gets a complete layout or none. The small helpers each read one field
 * and answer false when it cannot be used.
 */
#include "decoration/bundles/room_layout.h"

#include <cmath>
#include <set>

#include "platform/json/json_value.h"

namespace lumidell {
namespace {

using nlohmann::json;

// The key is required. The value must be finite, since NaN would slip through the later size
// comparisons.
bool Number(const json& object, const char* key, double& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

bool Flag(const json& object, const char* key, bool& out) {
  auto it = object.find(key);
  if (it == object.end()) return true;  // optional, false by default
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// A missing list is accepted and leaves `out` empty; one item that is not a string refuses the
// whole list.
bool Texts(const json& object, const char* key, std::vector<std::string>& out) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_array()) return false;
  for (const json& item : *it) {
    if (!item.is_string()) return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

}  // namespace

platform::Result<RoomLayout> RoomLayout::Parse(std::string_view text) {
  // Exceptions are off, so a syntax error gives a discarded value, which the next line refuses.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return platform::Error{"room layout: not a JSON object"};
  RoomLayout layout;
  auto roomID = root.find("RoomID");
  auto background = root.find("background");
  if (roomID == root.end() || !roomID->is_string() || background == root.end() || !background->is_string() ||
      !Number(root, "width", layout.width) || !Number(root, "height", layout.height) || layout.width <= 0 ||
      layout.height <= 0) {
    return platform::Error{"room layout: bad RoomID, background or size"};
  }
  layout.RoomID = roomID->get<std::string>();
  layout.background = background->get<std::string>();
  auto slots = root.find("slots");
  if (slots == root.end() || !slots->is_array()) return platform::Error{"room layout: no slots"};
  // Tested before the loop, so an oversized array costs no slot parsing: 512 slots pass, 513 do
  // not.
  if (slots->size() > kMaxSlots) {
    return platform::Error{"room layout " + layout.RoomID + ": " + std::to_string(slots->size()) +
                           " slots, more than a room may have (" + std::to_string(kMaxSlots) + ")"};
  }
  std::set<std::string> seen;
  for (const json& item : *slots) {
    RoomSlotLayout slot;
    double order = 0;
    auto id = item.is_object() ? item.find("ID") : item.end();
    // The object test comes first, so `id` is not read for an item that is no object. A slot may
    // have width or height 0, unlike the room itself. The bound on `order` keeps the cast to int
    // below in range.
    if (!item.is_object() || id == item.end() || !id->is_string() || !Number(item, "x", slot.x) ||
        !Number(item, "y", slot.y) || !Number(item, "width", slot.width) || !Number(item, "height", slot.height) ||
        !Number(item, "order", order) || slot.width < 0 || slot.height < 0 || std::abs(order) > 1e6 ||
        !Flag(item, "HasDefaultImage", slot.HasDefaultImage) ||
        !Flag(item, "HasTransactionEffect", slot.HasTransactionEffect) ||
        !Flag(item, "isFirstUnlock", slot.isFirstUnlock)) {
      return platform::Error{"room layout " + layout.RoomID + ": a slot is malformed"};
    }
    slot.ID = id->get<std::string>();
    // Fractions are cut towards zero: 2.7 becomes 2 and -0.5 becomes 0.
    slot.order = static_cast<int>(order);
    // Ids must be unique because FindSlot returns the first match, and a second slot with the same
    // id could not be reached.
    if (slot.ID.empty() || !seen.insert(slot.ID).second) {
      return platform::Error{"room layout " + layout.RoomID + ": empty or repeated slot id \"" + slot.ID + "\""};
    }
    layout.slots.push_back(std::move(slot));
  }
  if (!Texts(root, "ConpleteDefault", layout.ConpleteDefault) ||
      !Texts(root, "CompleteOrderShowing", layout.CompleteOrderShowing)) {
    return platform::Error{"room layout " + layout.RoomID + ": bad room-complete lists"};
  }
  return layout;
}

const RoomSlotLayout* RoomLayout::FindSlot(std::string_view ID) const {
  for (const RoomSlotLayout& slot : slots) {
    if (slot.ID == ID) return &slot;
  }
  return nullptr;
}

}  // namespace lumidell
