// Reading the packaged texts. Each text is read by the reader the game uses for it, then its
// keys are compared with the record's field names.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include <pugixml.hpp>

#include "core/data/config_readers.h"
#include "core/data/house_data.h"
#include "core/data/item_id.h"
#include "platform/base/asset_store.h"
#include "platform/base/guid.h"
#include "platform/json/json_value.h"
#include "platform/json/reader.h"
#include "tools/content_check/content.h"
#include "tools/content_check/key_check.h"

namespace lumidell::content_check {
namespace {

namespace json = platform::json;

// An empty result means the problem has already been added, so callers just leave or go on with
// the next text.
std::optional<std::string> LoadText(const platform::AssetStore& store, const char* name, Problems& problems) {
  auto text = store.LoadText(name);
  if (!text) {
    problems.Add(name, "", "cannot be read: " + text.message());
    return std::nullopt;
  }
  return std::move(text.value());
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF. The game shows these texts; a bad byte would reach the screen or the save.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the length of the sequence: 110xxxxx starts two bytes,
    // 1110xxxx three, 11110xxx four. A continuation byte in this place, such as 0x80, fits none of
    // them and gives 0.
    std::size_t length = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    // Also refuses a sequence cut off by the end of the text, so the loop below cannot read past
    // it.
    if (length == 0 || i + length > text.size()) return false;
    // Keeps the payload bits of the first byte: the mask is 0x1f for two bytes, 0x0f for three,
    // 0x07 for four. For C3 A9 this leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t code = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // which is below 0x80, so it is refused as overlong. Entry 0 only fills the place, as length 0
    // has returned above.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += length;
  }
  return true;
}

// The id a row is known by, for naming it in a problem.
std::string RowId(const nlohmann::json& row, std::size_t index) {
  // The order decides: a row with both ID and Level is named by its ID. A key whose value is
  // neither text nor a whole number is passed over, and a row that is no object has no keys to
  // find.
  for (const char* key : {"ID", "TaskID", "Level", "ItemIDRoots", "Key", "PackID", "HouseID", "RoomID"}) {
    if (auto it = row.find(key); it != row.end()) {
      if (it->is_string()) return it->get<std::string>();
      if (it->is_number_integer()) return std::to_string(it->get<long long>());
    }
  }
  // Counted from 1, so index 0 is "row 1", as in the message for null rows.
  return "row " + std::to_string(index + 1);
}

void AddKeyProblems(const char* name, const std::string& id, const std::vector<std::string>& found,
                    Problems& problems) {
  for (const std::string& message : found) problems.Add(name, id, message);
}

// Key check of a text whose root is an array of `Row` records.
template <class Row>
void CheckRowKeys(const char* name, const std::string& text, Problems& problems) {
  // With exceptions off, malformed text gives a discarded value, which is no array. Nothing is
  // added then, because ReadText has reported the malformed text before it calls the key check.
  auto root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_array()) return;
  for (std::size_t i = 0; i < root.size(); ++i) {
    // A null row reads as a row of defaults: an item or a task nobody meant.
    if (root[i].is_null()) {
      problems.Add(name, "row " + std::to_string(i + 1), "is null");
      continue;
    }
    AddKeyProblems(name, RowId(root[i], i), CheckRecordKeys<Row>(root[i]), problems);
  }
}

template <class R>
void CheckObjectKeys(const char* name, const std::string& text, Problems& problems) {
  auto root = nlohmann::json::parse(text, nullptr, false);
  // The root is the only record here, so its problems carry no row id.
  if (root.is_object()) AddKeyProblems(name, "", CheckRecordKeys<R>(root), problems);
}

// Reads one text with `read`, a call that returns a Status; on success checks its keys.
template <class Read, class KeyCheck>
void ReadText(const platform::AssetStore& store, const char* name, Content& content, Problems& problems, Read read,
              KeyCheck checkKeys) {
  // The steps go from coarse to fine, and a text that cannot be loaded, is not UTF-8 or is refused
  // by its reader stops here. Its name then stays out of `loaded`, and Has() answers false for it.
  auto text = LoadText(store, name, problems);
  if (!text) return;
  if (!IsUtf8(*text)) {
    problems.Add(name, "", "is not UTF-8 text");
    return;
  }
  if (auto status = read(*text); !status) {
    problems.Add(name, "", "does not read: " + status.message());
    return;
  }
  // The game's readers stop at the end of the first value; anything after it is a mistake.
  if (nlohmann::json::parse(*text, nullptr, false).is_discarded()) {
    problems.Add(name, "", "is not one JSON text: something follows it, or it is malformed");
  }
  // Reached even when the strict parse above failed: the reader did get its value, so the text
  // counts as loaded with that problem noted. The key checks parse the text again, find no usable
  // root and stay quiet.
  content.loaded.insert(name);
  checkKeys(*text);
}

void ReadIcons(const platform::AssetStore& store, Content& content, Problems& problems) {
  auto text = LoadText(store, text::kIcons, problems);
  if (!text) return;
  // No IsUtf8 call is needed here: the JSON parser itself refuses ill-formed UTF-8, and a failed
  // parse is not an object.
  auto root = nlohmann::json::parse(*text, nullptr, false);
  if (!root.is_object()) {
    problems.Add(text::kIcons, "", "is not a JSON object of icons");
    return;
  }
  for (const auto& [id, entry] : root.items()) {
    // For an entry that is no object, both iterators become end() and the first test of the
    // condition below already decides, so neither is dereferenced.
    auto emoji = entry.is_object() ? entry.find("emoji") : entry.end();
    auto tint = entry.is_object() ? entry.find("tint") : entry.end();
    if (!entry.is_object() || emoji == entry.end() || !emoji->is_string() || tint == entry.end() ||
        !tint->is_string()) {
      problems.Add(text::kIcons, id, "needs the text fields \"emoji\" and \"tint\"");
      continue;
    }
    content.icons[id] = Icon{emoji->get<std::string>(), tint->get<std::string>()};
  }
  // Entries refused above are missing from `icons`, but the text as a whole still counts as read.
  content.loaded.insert(text::kIcons);
}

// A language table: an XML document whose root holds <item key="...">text</item> entries.
bool ReadLanguageTable(const platform::AssetStore& store, const std::string& name,
                       std::map<std::string, std::string>& table, Problems& problems) {
  auto text = LoadText(store, name.c_str(), problems);
  if (!text) return false;
  if (!IsUtf8(*text)) {
    problems.Add(name, "", "is not UTF-8 text");
    return false;
  }
  pugi::xml_document document;
  // parse_default drops the XML declaration from the tree; parse_declaration keeps it, and the
  // test of the first node below depends on that.
  pugi::xml_parse_result parsed =
      document.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_declaration);
  if (!parsed) {
    problems.Add(
        name, "",
        std::string("is not valid XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset));
    return false;
  }
  // The game takes the second top-level node as the root, the first being the declaration.
  pugi::xml_node first = document.first_child();
  if (first.type() != pugi::node_declaration) {
    problems.Add(name, "", "must start with an XML declaration");
    return false;
  }
  // Without a further node this is a null node, whose type is not node_element, so the same test
  // covers it.
  pugi::xml_node root = first.next_sibling();
  if (root.type() != pugi::node_element) {
    problems.Add(name, "", "has no root element after the declaration");
    return false;
  }
  // The reader stops at the root's end; whatever follows it would be lost without a word.
  const std::string closing = "</" + std::string(root.name()) + ">";
  // Searched from the end, so the last closing tag counts. With a root named "resources" the tag
  // is 12 characters long, and only white space may stand after those 12. A finding here does not
  // stop the reading; the items are still taken.
  const std::size_t end = text->rfind(closing);
  if (end == std::string::npos || text->find_first_not_of(" \t\r\n", end + closing.size()) != std::string::npos) {
    problems.Add(name, "", "has something after its root element");
  }
  for (pugi::xml_node item : root.children("item")) {
    // A missing attribute reads as an empty text, so an item with no key and one with key="" are
    // treated alike.
    std::string key = item.attribute("key").value();
    if (key.empty()) {
      problems.Add(name, "", "has an item without a key");
      continue;
    }
    std::string value = item.child_value();
    // parse_default turns "\r\n" into "\n", so this one test covers both kinds of line break. The
    // text is stored all the same.
    if (value.ends_with('\n')) {
      problems.Add(name, key, "text ends with a line break; the game cuts the last two characters");
    }
    // Has to come before the assignment, since that creates the entry and each key would then look
    // repeated. The later of two texts replaces the earlier one.
    if (table.count(key) != 0) problems.Add(name, key, "is given twice");
    table[key] = value;
  }
  return true;
}

// The English table, then every other table of the Languages folder.
void ReadLanguages(const std::filesystem::path& dir, const platform::AssetStore& store, Content& content,
                   Problems& problems) {
  if (ReadLanguageTable(store, text::kLanguage, content.language, problems)) content.loaded.insert(text::kLanguage);
  std::error_code error;
  std::vector<std::string> names;
  // If the folder cannot be opened, the error_code form gives an end iterator and the loop does
  // not run, leaving no translations.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "Languages", error)) {
    const std::filesystem::path& path = entry.path();
    // English has been read above into its own table. A file "fr.txt" becomes the name
    // "Languages/fr".
    if (path.extension() != ".txt" || path.stem() == "en") continue;
    names.push_back("Languages/" + path.stem().string());
  }
  // A folder is listed in no fixed order; sorting keeps the order of the reported problems the
  // same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::map<std::string, std::string> table;
    // A table that fails is left out of `translations`, so later checks do not take it for an
    // empty language.
    if (ReadLanguageTable(store, name, table, problems)) content.translations.emplace(name, std::move(table));
  }
}

// Item texts of the events, looked at only for the chain ids they use.
void ReadEventChains(const std::filesystem::path& dir, const platform::AssetStore& store, Content& content,
                     Problems& problems) {
  for (const char* folder : {"Event", "SeasonEvent"}) {
    std::error_code error;
    std::filesystem::directory_iterator it(dir / folder, error);
    // An event folder that cannot be opened is skipped without a problem.
    if (error) continue;
    for (const auto& entry : it) {
      const std::string file = entry.path().filename().string();
      // The name only has to contain "_Item_Data", so anything may stand before or after it.
      if (!entry.is_regular_file() || file.find("_Item_Data") == std::string::npos) continue;
      const std::string name = std::string(folder) + "/" + entry.path().stem().string();
      auto text = LoadText(store, name.c_str(), problems);
      if (!text) continue;
      std::vector<std::shared_ptr<ItemDataBase>> rows;
      if (auto status = ReadItemData(*text, rows); !status) {
        problems.Add(name, "", "does not read: " + status.message());
        continue;
      }
      // Only the chain id and the name of the text are kept; the rows go away with this pass of
      // the loop. A chain found in several texts keeps the first one entered, so Event comes
      // before SeasonEvent.
      for (const auto& row : rows) content.eventChains.emplace(row->ItemTypeID, name);
    }
  }
}

}  // namespace

// Each text is read on its own and a failure does not stop the others, so one run reports the
// problems of all of them.
Content LoadContent(const std::filesystem::path& dir, Problems& problems) {
  Content content;
  platform::AssetStore store(dir);
  platform::SequentialGuidSource guids;

  // ReadText calls both functions before it returns, so they may hold references to the locals
  // here. The first fills the field of `content`, the second compares the keys of the same text.
  ReadText(
      store, text::kVersion, content, problems,
      [&](const std::string& t) { return ReadVersionData(t, content.version); },
      [&](const std::string& t) { CheckObjectKeys<VersionApp>(text::kVersion, t, problems); });
  ReadText(
      store, text::kInfoMaxLevel, content, problems,
      [&](const std::string& t) { return ReadInfoMaxLevel(t, content.infoMaxLevel); },
      [&](const std::string& t) { CheckRowKeys<KeyValueMaxLevel>(text::kInfoMaxLevel, t, problems); });
  ReadText(
      store, text::kItems, content, problems, [&](const std::string& t) { return ReadItemData(t, content.items); },
      [&](const std::string& t) { CheckRowKeys<ItemDataBase>(text::kItems, t, problems); });
  ReadText(
      store, text::kTasks, content, problems, [&](const std::string& t) { return ReadTaskData(t, content.tasks); },
      [&](const std::string& t) { CheckRowKeys<GameTask>(text::kTasks, t, problems); });
  // The values are plain numbers without field names, so the key check has nothing to do.
  ReadText(
      store, text::kBuySlot, content, problems, [&](const std::string& t) { return ReadBuySlot(t, content.buySlot); },
      [](const std::string&) {});
  ReadText(
      store, text::kLevels, content, problems, [&](const std::string& t) { return ReadLevelData(t, content.levels); },
      [&](const std::string& t) { CheckRowKeys<PlayerLevelData>(text::kLevels, t, problems); });
  ReadText(
      store, text::kBubble, content, problems,
      [&](const std::string& t) { return ReadDoubleBubbleConfig(t, content.bubble); },
      [&](const std::string& t) { CheckObjectKeys<DoubleBubbleConfig>(text::kBubble, t, problems); });
  ReadText(
      store, text::kShop, content, problems, [&](const std::string& t) { return ReadShopItemConfig(t, content.shop); },
      [&](const std::string& t) { CheckRowKeys<ShopItemConfig>(text::kShop, t, problems); });
  ReadText(
      store, text::kIapConfig, content, problems,
      [&](const std::string& t) { return ReadIapConfig(t, content.iapConfig); },
      [&](const std::string& t) { CheckObjectKeys<Packs>(text::kIapConfig, t, problems); });
  // The background granter reads "iap_packs"; it is the same table as IAP_Config.
  ReadText(
      store, text::kIapPacks, content, problems,
      [&](const std::string& t) { return json::ReadFull(t, content.iapPacks); },
      [&](const std::string& t) { CheckObjectKeys<Packs>(text::kIapPacks, t, problems); });
  ReadText(
      store, text::kClassify, content, problems,
      [&](const std::string& t) { return json::ReadEngine(t, content.classify); },
      [&](const std::string& t) { CheckObjectKeys<PlayerClassifyData>(text::kClassify, t, problems); });
  ReadText(
      store, text::kFirstBoard, content, problems,
      [&](const std::string& t) { return ReadFirstBoardData(t, content.firstBoard, guids); },
      [&](const std::string& t) { CheckRowKeys<IngameItemData>(text::kFirstBoard, t, problems); });
  ReadText(
      store, text::kFirstDrops, content, problems,
      [&](const std::string& t) { return ReadFirstDropsData(t, content.firstDrops); },
      [&](const std::string& t) { CheckRowKeys<InitItemIDs>(text::kFirstDrops, t, problems); });
  // The key check is given HouseData, the outermost record; the array holds one row per house.
  ReadText(
      store, text::kDecorate, content, problems,
      [&](const std::string& t) { return ReadDecorateConfig(t, content.houses); },
      [&](const std::string& t) { CheckRowKeys<HouseData>(text::kDecorate, t, problems); });
  ReadText(
      store, text::kBundleVersions, content, problems,
      [&](const std::string& t) { return json::ReadEngine(t, content.bundleVersions); },
      [&](const std::string& t) { CheckObjectKeys<VersionDataCollection>(text::kBundleVersions, t, problems); });
  ReadIcons(store, content, problems);
  ReadLanguages(dir, store, content, problems);
  ReadEventChains(dir, store, content, problems);
  // Must follow the reading: rows added later would be missing from the lookups.
  content.Index();
  // The lookups point to rows held by shared pointers, not into `content` itself, so they stay
  // valid when it is moved to the caller.
  return content;
}

}  // namespace lumidell::content_check
