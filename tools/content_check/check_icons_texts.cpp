// Every icon the content names has an emoji and a tint, and every text key it builds has an
// English text.

#include <set>

#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"

namespace lumidell::content_check {
namespace {

// Counts the code points of well-formed UTF-8; -1 for anything else.
int CodePoints(const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // The bounds test comes before the loop that reads the continuation bytes, so a text cut off
    // in mid-sequence never has its end overrun.
    if (length == 0 || i + length > text.size()) return -1;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return -1;
    }
    i += length;
    ++count;
  }
  return count;
}

// Accepts exactly seven characters, "#" and six hex digits of either case: "#1aB2c3" passes,
// "#FFF" does not.
bool IsTint(const std::string& tint) {
  if (tint.size() != 7 || tint[0] != '#') return false;
  for (std::size_t i = 1; i < tint.size(); ++i) {
    const char c = tint[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Where each icon id is named, for the problem line.
using Needs = std::map<std::string, std::string>;

// emplace keeps an existing entry, so an id named in several places is reported once, with the
// first place that named it. The order of the loops in NeededIcons therefore decides which user
// the problem line shows.
void Need(Needs& needs, const std::string& id, const std::string& by) { needs.emplace(id, by); }

Needs NeededIcons(const Content& content) {
  Needs needs;
  Need(needs, "QuestionMask", "the icon of an unknown item");
  for (const auto& item : content.items) {
    const std::string& icon = Str(item->IconID);
    // An item without an IconID is drawn under its own id, the same fallback CheckPictures uses
    // for the sprite name. Change both together.
    Need(needs, icon.empty() ? Str(item->ID) : icon, "item " + Str(item->ID));
  }
  auto rewards = [&](const std::vector<KeyValue>& list, const std::string& by) {
    for (const KeyValue& reward : list) Need(needs, Str(reward.Key), by);
  };
  for (const auto& task : content.tasks) {
    rewards(task->Rewards, "task " + Str(task->TaskID));
    // The items a task asks for need icons just as its rewards do, and both lists have the same
    // key and value shape.
    rewards(task->CompleteCondition, "task " + Str(task->TaskID));
  }
  for (const PlayerLevelData& row : content.levels) rewards(row.Rewards, "level " + std::to_string(row.Level));
  for (const Packs* packs : {&content.iapConfig, &content.iapPacks}) {
    if (!packs->packs) continue;
    for (const Pack& pack : *packs->packs) rewards(pack.Items, "pack " + Str(pack.PackID));
  }
  for (const ShopItemConfig& row : content.shop) Need(needs, Str(row.ID), "the shop");
  for (const auto& house : content.houses) {
    Need(needs, DecoIds::House(house->ID), "the house selection");
    for (const auto& room : house->Rooms) {
      const std::string& roomId = Str(room->RoomID);
      Need(needs, roomId + "_AVA", "room " + roomId);
      Need(needs, roomId + "_AVA_OFF", "room " + roomId);
      rewards(room->Gift1, "room " + roomId);
      for (const auto& slot : room->Furniture) {
        const std::string& id = Str(slot->ID);
        Need(needs, id + "_0", "slot " + id);
        // With the "_0" id above, each slot needs seven icons: "_0", then "_1" to "_3" and each of
        // those again with "_ICON".
        for (int style = 1; style <= 3; ++style) {
          Need(needs, id + "_" + std::to_string(style), "slot " + id);
          Need(needs, id + "_" + std::to_string(style) + "_ICON", "slot " + id);
        }
      }
    }
  }
  return needs;
}

// Works in both directions: first every icon in the table is checked for its form, then every id
// from NeededIcons is looked up in the table. An icon that nothing names is not reported.
void CheckIcons(const Content& content, Problems& problems) {
  for (const auto& [id, icon] : content.icons) {
    const int points = CodePoints(icon.emoji);
    // Zero is an empty emoji and -1 is malformed UTF-8, so one test catches both. The upper bound
    // counts code points, not visible symbols, because a single emoji may be joined from several.
    if (points <= 0 || points > 8)
      problems.Add(text::kIcons, id, "emoji must be one emoji or a short sequence of them");
    if (!IsTint(icon.tint)) problems.Add(text::kIcons, id, "tint \"" + icon.tint + "\" is not #RRGGBB");
  }
  for (const auto& [id, by] : NeededIcons(content)) {
    if (content.icons.count(id) == 0) problems.Add(text::kIcons, id, "has no icon (used by " + by + ")");
  }
}

// Collects the keys first and looks them up afterwards, so a key with many users gives one
// problem, not one per user.
void CheckTexts(const Content& content, Problems& problems) {
  std::set<std::string> needed;
  std::map<std::string, std::string> by;
  auto need = [&](const std::string& key, const std::string& user) {
    // insert reports true only for a new key, so the first user is the one recorded. Each key in
    // needed thus has its entry in by.
    if (needed.insert(key).second) by[key] = user;
  };
  for (std::string_view key : rules::FixedTextKeys()) need(std::string(key), "the game's screens");
  for (const auto& item : content.items) {
    need("name_" + Str(item->ID), "the item information bar");
    need("des_" + Str(item->ID), "the item information bar");
  }
  for (const PlayerLevelData& row : content.levels) {
    // Here the reward's key is itself the text key, without a "name_" or "NAME_" prefix.
    for (const KeyValue& reward : row.Rewards) need(Str(reward.Key), "the level panel");
  }
  for (const auto& house : content.houses) {
    need("NAME_CH" + std::to_string(house->ID), "the house selection");
    for (const auto& room : house->Rooms) {
      need("NAME_" + Str(room->RoomID), "the room screens");
      need("DES_" + Str(room->RoomID), "the room screens");
      for (const auto& slot : room->Furniture) need("NAME_" + Str(slot->ID), "the furniture slots");
    }
  }
  for (const Packs* packs : {&content.iapConfig, &content.iapPacks}) {
    if (!packs->packs) continue;
    for (const Pack& pack : *packs->packs) need(Str(pack.PackName), "pack " + Str(pack.PackID));
  }
  for (const std::string& key : needed) {
    auto it = content.language.find(key);
    // A missing key and an empty text get different messages, and only the missing one names its
    // user.
    if (it == content.language.end()) {
      problems.Add(text::kLanguage, key, "has no text (used by " + by[key] + ")");
    } else if (it->second.empty()) {
      problems.Add(text::kLanguage, key, "the text is empty");
    }
  }
}

}  // namespace

// A table for which Has is false is skipped whole, so it does not raise one problem for every id
// that would have been looked up in it.
void CheckIconsAndTexts(const Content& content, Problems& problems) {
  if (content.Has(text::kIcons)) CheckIcons(content, problems);
  if (content.Has(text::kLanguage)) CheckTexts(content, problems);
}

}  // namespace lumidell::content_check
