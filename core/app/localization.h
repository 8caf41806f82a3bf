#pragma once
// The game's translated texts in the player's language. One table per language, packaged as
// "Languages/<code>" in the in-house label format (language.h); the same table serves the game's
// texts (ITranslations) and the in-house labels, so a change of language reaches both at once.
//
// The language is known by its name ("English", "French", ... "Chinese"); the choice is kept in
// the preference "language". A key the current table lacks shows its English text, and a key the
// English table lacks shows itself.
//
// Texts that show a key's translation for as long as they exist carry a TranslatedText: it sets
// its text when it starts and again after every change of language (revision()).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/app/language.h"
#include "core/ports/translations.h"
#include "platform/engine/component.h"

namespace lumidell::platform {
class IAssetSource;
class World;
}  // namespace lumidell::platform

namespace lumidell {

// The languages of the language panel; a toggle's index is the value. Chinese has a toggle of
// its own after these and no value here.
enum class ELanguage {
  English = 0,
  French = 1,
  Japanese = 2,
  Italian = 3,
  Korean = 4,
  Portuguese = 5,
  Russian = 6,
  Spanish = 7,
  Deutsche = 8,
  Indonesian = 9,
  Vietnamese = 10,
  Hindi = 11,
  Thai = 12,
};
inline constexpr int kELanguageCount = 13;

// "English" ... "Thai": the names the localization knows the languages by.
std::string_view ELanguageName(ELanguage language);
// The value of a language name; none for a name outside ELanguage ("Chinese" among them).
std::optional<ELanguage> ELanguageFromName(std::string_view name);

struct LanguageInfo {
  std::string_view name;    // "French": what the localization is set to
  std::string_view code;    // "fr": the table "Languages/fr"
  std::string_view native;  // "Français": how the panel names it
};
// Every language the panel offers: ELanguage's, in its order, then Chinese.
std::span<const LanguageInfo> Languages14();
// The entry of a name, or null.
const LanguageInfo* FindLanguage(std::string_view name);

inline constexpr const char* kLanguagePreference = "language";
inline constexpr const char* kDefaultLanguage = "English";

class Localization final : public ITranslations {
 public:
  // Reads the English table; the language is English until Restore or SetCurrentLanguage.
  explicit Localization(const platform::IAssetSource& assets);

  std::string Translate(std::string_view key) const override;
  std::uint64_t revision() const override { return revision_; }

  // The current language's name.
  const std::string& CurrentLanguage() const { return current_; }
  // Whether the language's table is packaged (the panel offers only those).
  bool HasTable(std::string_view name) const;
  // Switches to the language: its table, the preference, the in-house labels of `world`, and
  // every TranslatedText. False (nothing changes) for an unknown name or a table that cannot be
  // read.
  bool SetCurrentLanguage(platform::World& world, std::string_view name);
  // At start-up: takes the language stored in the preferences of `world` (English when none is
  // stored, it is unknown or its table cannot be read) and shows it on the in-house labels.
  void Restore(platform::World& world);

 private:
  std::optional<LanguageTable> ReadTable(std::string_view code) const;

  void Apply(platform::World& world) const;

  const platform::IAssetSource& assets_;
  std::string current_ = kDefaultLanguage;
  LanguageTable english_;
  LanguageTable table_;
  std::uint64_t revision_ = 0;
};

// The Localization plugged into the world, or null.
Localization* LocalizationOf(const platform::World& world);

// On an object with a Text: shows the translation of `key` (with "{0}" replaced by `argument`
// when one is given), and shows it again in the new language after a change.
class TranslatedText final : public platform::Component {
 public:
  void SetKey(std::string key, std::optional<std::string> argument = std::nullopt);
  const std::string& key() const { return key_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();

  std::string key_;
  std::optional<std::string> argument_;
  std::optional<std::uint64_t> shownRevision_;
};

// Binds `text` to `key` (adds or reuses its TranslatedText) and shows the key's text now.
TranslatedText& BindKey(platform::Text& text, std::string key, std::optional<std::string> argument = std::nullopt);

}  // namespace lumidell
