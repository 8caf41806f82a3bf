/*
 * Loads the English label table once, in the constructor, and answers every lookup from that copy;
 * after a failed load the table stays empty, so lookups still work and a warning tells of it.
 */
#include "core/app/table_translations.h"

#include "platform/base/asset_store.h"
#include "platform/base/log.h"

namespace lumidell {

TableTranslations::TableTranslations(const platform::IAssetSource& assets) {
  const std::string path = "Languages/" + std::string(LanguageName(Languages::en));
  auto text = assets.LoadText(path);
  if (!text) {
    platform::Log::Warning("Cannot read the texts " + path + ": " + text.message() + "; keys show as they are");
    return;
  }
  table_ = Language::ReadXML(*text);
  if (table_.empty()) platform::Log::Warning("The texts " + path + " hold no entry; keys show as they are");
}

std::string TableTranslations::Translate(std::string_view key) const { return Language::TextOf(table_, key); }

}  // namespace lumidell
