/*
 * Resolves text keys against two tables: the current language's and the English one kept beside it
 * as the fallback. A switch replaces the current table, raises the revision and passes the
 * language code on to the in-house labels. TranslatedText components are not called by the switch.
 * Each compares the revision it last showed with the live one in its own Update and redraws when
 * they differ, so a change to the table must always raise the revision.
 */
#include "core/app/localization.h"

#include <array>
#include <utility>

#include "platform/base/asset_store.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace lumidell {

namespace {

// The first kELanguageCount entries must stay in ELanguage's order, because ELanguageName and
// ELanguageFromName convert between value and index directly; Chinese sits behind them at index
// 13. The French literal is split since "\xA7" followed by "a" would be read as one longer hex
// escape.
constexpr std::array<LanguageInfo, kELanguageCount + 1> kLanguages{{
    {"English", "en", "English"},
    {"French", "fr",
     "Fran\xC3\xA7"
     "ais"},
    {"Japanese", "ja", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
    {"Italian", "it", "Italiano"},
    {"Korean", "ko", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
    {"Portuguese", "pt", "Portugu\xC3\xAAs"},
    {"Russian", "ru", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
    {"Spanish", "es", "Espa\xC3\xB1ol"},
    {"Deutsche", "de", "Deutsch"},
    {"Indonesian", "id", "Bahasa Indonesia"},
    {"Vietnamese", "vn", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"},
    {"Hindi", "hi", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80"},
    {"Thai", "th", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
    {"Chinese", "zh", "\xE4\xB8\xAD\xE6\x96\x87"},
}};

// Only the first "{0}" is replaced: "Level {0}" with "7" gives "Level 7". Without an argument the
// placeholder stays visible, whereas an empty argument removes it.
std::string Format(std::string text, const std::optional<std::string>& argument) {
  if (!argument) return text;
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, *argument);
  return text;
}

}  // namespace

std::string_view ELanguageName(ELanguage language) {
  const int index = static_cast<int>(language);
  // The bound is the enum's count, not the table's size, so 13 (the Chinese entry) answers an
  // empty view like any other value outside the enum.
  if (index < 0 || index >= kELanguageCount) return {};
  return kLanguages[static_cast<std::size_t>(index)].name;
}

std::optional<ELanguage> ELanguageFromName(std::string_view name) {
  for (int i = 0; i < kELanguageCount; ++i) {
    if (kLanguages[static_cast<std::size_t>(i)].name == name) return static_cast<ELanguage>(i);
  }
  return std::nullopt;
}

std::span<const LanguageInfo> Languages14() { return kLanguages; }

const LanguageInfo* FindLanguage(std::string_view name) {
  for (const LanguageInfo& info : kLanguages) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// --- Localization -----------------------------------------------------------------------------

Localization::Localization(const platform::IAssetSource& assets) : assets_(assets) {
  if (auto english = ReadTable("en")) {
    english_ = std::move(*english);
  } else {
    platform::Log::Warning("The English texts Languages/en cannot be read; keys show as they are");
  }
  // A copy, so that english_ stays whole as the fallback when table_ is later replaced. If the
  // read failed, both are empty.
  table_ = english_;
}

// An absent, an unreadable and an empty table all answer nullopt, so callers have a single failure
// to handle.
std::optional<LanguageTable> Localization::ReadTable(std::string_view code) const {
  const std::string path = "Languages/" + std::string(code);
  // A language without its table is refused by the caller, and said so there.
  if (!assets_.HasText(path)) return std::nullopt;
  auto text = assets_.LoadText(path);
  if (!text) return std::nullopt;
  LanguageTable table = Language::ReadXML(*text);
  if (table.empty()) {
    platform::Log::Warning("The texts " + path + " hold no entry");
    return std::nullopt;
  }
  return table;
}

std::string Localization::Translate(std::string_view key) const {
  // Presence in the current table decides, not the text found there; only a key it lacks goes on
  // to the English table.
  if (table_.find(key) != table_.end()) return Language::TextOf(table_, key);
  return Language::TextOf(english_, key);
}

bool Localization::HasTable(std::string_view name) const {
  const LanguageInfo* info = FindLanguage(name);
  // Only asks whether the asset exists and does not parse it, so SetCurrentLanguage can still
  // answer false for a name accepted here.
  return info && assets_.HasText("Languages/" + std::string(info->code));
}

bool Localization::SetCurrentLanguage(platform::World& world, std::string_view name) {
  const LanguageInfo* info = FindLanguage(name);
  if (!info) {
    platform::Log::Warning("No language named \"" + std::string(name) + "\"");
    return false;
  }
  // English is copied from the table read at construction, so switching to it succeeds even if
  // that read failed and the table is empty.
  auto table = info->code == "en" ? std::optional<LanguageTable>(english_) : ReadTable(info->code);
  if (!table) {
    platform::Log::Warning("The texts of " + std::string(name) + " cannot be read; the language stays " + current_);
    return false;
  }
  // Every refusal lies above this point, which is what keeps a failed switch free of effects. The
  // name must be set before Apply, which looks the code up from it.
  table_ = std::move(*table);
  current_ = std::string(name);
  ++revision_;
  if (auto* preferences = world.services().Get<platform::IPreferences>()) {
    preferences->SetString(kLanguagePreference, current_);
    // A failed save is only logged: the new language holds for this run and the call still answers
    // true.
    if (auto saved = preferences->Save(); !saved)
      platform::Log::Warning("Cannot keep the language: " + saved.message());
  }
  Apply(world);
  platform::Log::Info("Language: " + current_);
  return true;
}

void Localization::Restore(platform::World& world) {
  const auto* preferences = world.services().Get<platform::IPreferences>();
  const std::string stored =
      preferences ? preferences->GetString(kLanguagePreference, kDefaultLanguage) : kDefaultLanguage;
  const LanguageInfo* info = FindLanguage(stored);
  // English and unknown names both give no table here and take the branch below, where the warning
  // is limited to names other than the default.
  auto table = info && info->code != "en" ? ReadTable(info->code) : std::nullopt;
  if (table) {
    table_ = std::move(*table);
    current_ = stored;
  } else {
    if (stored != kDefaultLanguage)
      platform::Log::Warning("The stored language \"" + stored + "\" has no texts; English it is");
    table_ = english_;
    // The preference is not rewritten, so a stored language whose table is missing now is tried
    // again at the next start.
    current_ = kDefaultLanguage;
  }
  // Raised even when English remains, so texts drawn before Restore at revision 0 see 1 and
  // redraw.
  ++revision_;
  Apply(world);
}

void Localization::Apply(platform::World& world) const {
  if (const LanguageInfo* info = FindLanguage(current_)) Language::Of(world).ChangeLanguage(info->code);
}

Localization* LocalizationOf(const platform::World& world) { return world.parts().Get<Localization>(); }

// --- TranslatedText ---------------------------------------------------------------------------

void TranslatedText::SetKey(std::string key, std::optional<std::string> argument) {
  key_ = std::move(key);
  argument_ = std::move(argument);
  Refresh();
}

void TranslatedText::OnEnable() {
  const ITranslations* texts = world().parts().Get<ITranslations>();
  // An empty shownRevision_ means the text was never drawn. Otherwise this catches a language
  // change since the last drawing without waiting for the next Update.
  if (!shownRevision_ || (texts && texts->revision() != *shownRevision_)) Refresh();
}

void TranslatedText::Update() {
  const ITranslations* texts = world().parts().Get<ITranslations>();
  if (texts && shownRevision_ && texts->revision() != *shownRevision_) Refresh();
}

void TranslatedText::Refresh() {
  const ITranslations* texts = world().parts().Get<ITranslations>();
  // Recorded before the key is checked, so a component without a key does not refresh again on
  // every Update. With no translations plugged in it records 0, and a later source at revision 1
  // triggers a redraw.
  shownRevision_ = texts ? texts->revision() : 0;
  if (key_.empty()) return;
  if (platform::Text* text = gameObject().GetComponent<platform::Text>())
    text->SetText(Format(GameText(world(), key_), argument_));
}

TranslatedText& BindKey(platform::Text& text, std::string key, std::optional<std::string> argument) {
  platform::GameObject& go = text.gameObject();
  TranslatedText* bound = go.GetComponent<TranslatedText>();
  // An existing component is reused, as two on one object would both write to the same Text. A new
  // one has an empty key until SetKey, and Refresh leaves the text alone for an empty key.
  if (!bound) bound = &go.AddComponent<TranslatedText>();
  bound->SetKey(std::move(key), std::move(argument));
  return *bound;
}

}  // namespace lumidell
