/*
 * Turns a JSON text into a lookup of emoji pictures with tints and answers sprite requests from
 * it. Load fetches the text and hands it to Parse, which fills a table and returns it whole.
 * LoadSprite strips the name prefix and goes through Find, so both lookups read the same entries.
 */
#include "core/app/icon_table.h"

#include <cctype>
#include <cstdint>

#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/json/json_value.h"

namespace lumidell {
namespace {

using platform::Log;

// Accepts exactly '#' and six hex digits of either case: "#FF8000" gives 0xFF8000, while "#FFF"
// gives nothing.
std::optional<platform::Color> ParseTint(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // The character functions are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isxdigit(c)) return std::nullopt;
    // Each digit moves the earlier ones up one hex place; 'b' adds 'b' - 'a' + 10 = 11.
    rgb = rgb * 16 + static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  return platform::Color::FromRgb(rgb);
}

const std::string* StringField(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

platform::Result<IconTable> IconTable::Parse(std::string_view text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error("The icon table is not a JSON object of icons");
    return platform::Error{"the icon table is not a JSON object of icons"};
  }
  IconTable table;
  for (const auto& [id, entry] : root.items()) {
    const std::string* emoji = entry.is_object() ? StringField(entry, "emoji") : nullptr;
    const std::string* tintText = entry.is_object() ? StringField(entry, "tint") : nullptr;
    // A missing emoji drops the entry, whereas a bad tint further down only costs it its colour.
    if (!emoji || emoji->empty()) {
      Log::Warning("Icon table: \"" + id + "\" has no emoji and is left out");
      continue;
    }
    std::optional<platform::Color> tint = tintText ? ParseTint(*tintText) : std::nullopt;
    if (!tint) {
      Log::Warning("Icon table: \"" + id + "\" has no #RRGGBB tint; white is used");
      tint = platform::Color::White();
    }
    // The key is the bare id and the name carries the prefix: id "apple" is named "icon_apple".
    table.icons_[id] = IconSprite{kSpritePrefix + id, std::nullopt, *emoji, *tint};
  }
  return table;
}

platform::Result<IconTable> IconTable::Load(const platform::IAssetSource& assets) {
  auto text = assets.LoadText(kAssetName);
  if (!text) return platform::Error{"no icon table: " + text.message()};
  return Parse(*text);
}

std::optional<IconSprite> IconTable::Find(std::string_view id) const {
  auto it = icons_.find(id);
  if (it == icons_.end()) return std::nullopt;
  return it->second;
}

std::optional<IconSprite> IconTable::LoadSprite(std::string_view name) const {
  if (!name.starts_with(kSpritePrefix)) return std::nullopt;
  return Find(name.substr(std::string_view(kSpritePrefix).size()));
}

}  // namespace lumidell
