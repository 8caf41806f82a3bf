#pragma once
// The in-house label tables: XML texts ("Languages/vn", "Languages/en", and one per language of
// the localization, "Languages/<code>") of key → text, and the label components that show a
// key's text on a scene text. Until a language is changed to, the active table stays absent and
// every label shows its own key, trimmed; the localization (localization.h) changes it at
// start-up and whenever the player picks a language.
//
// Table format: an XML declaration, then the root element; every child element named "item"
// gives one entry, its attribute "key" the key and its inner text the text. Other children are
// skipped, a key given twice keeps the later text, and a text ending in a line break loses that
// line break (a carriage return before it too).
//
// One Language per World (made when the first label is created, kept for the run).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tools/kept_service.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/text.h"

namespace lumidell {

enum class Languages { vn = 0, en = 1 };

// "vn" or "en": the asset name after "Languages/".
std::string_view LanguageName(Languages language);

class LabelLanguages;

using LanguageTable = std::map<std::string, std::string, std::less<>>;

class Language final : public hollern::tools::KeptService<Language> {
 public:
  static constexpr const char* kObjectName = "Language";

  // The key's text with "\n" (a backslash and n) made a line break and "&lt;", "&gt;" made
  // "<", ">", trimmed; the key unchanged while no table is loaded or the table lacks it.
  std::string GetKey(std::string_view key) const;

  // Listed once each, in order of registration.
  void AddLableLanguage(LabelLanguages& lang);
  void RemoveLaleLanguage(LabelLanguages& lang);
  // Loads the language, then every registered label shows its text again.
  void ChangeLanguage(Languages lang);
  // The same for the table "Languages/<code>" of any language.
  void ChangeLanguage(std::string_view code);
  // Reads the language's text asset once, then makes its table the active one.
  void LoadLanguageFile(Languages languageType);
  void LoadLanguageFile(std::string_view code);
  // The active table; absent until a language is loaded.
  const std::optional<LanguageTable>& GetLanguageDictionary() const { return dict; }
  // The labels that exist, in order of registration.
  std::vector<LabelLanguages*> labels() const;

  // A table from an XML text by the format above; empty when the text is not XML, has no root
  // after its declaration, or the root has no child.
  static LanguageTable ReadXML(std::string_view xml);
  // The text of `key` in `table` by the same rules as GetKey; the key itself when it is absent.
  static std::string TextOf(const LanguageTable& table, std::string_view key);

 protected:
  void Awake() override;

 private:
  void LoadResource(std::string_view code);

  std::optional<LanguageTable> dict;
  std::vector<platform::WeakRef<LabelLanguages>> ListLableLanguage;
  std::map<std::string, std::string, std::less<>> languageResource;  // by code
};

// A label on an object with a text: shows the text of KEY, trimmed.
class LabelLanguages : public platform::Component {
 public:
  std::string KEY;

  // Shows GetKey(KEY) trimmed on its text; logs "Null " and the object's name without one.
  virtual void SetText();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The text shown for KEY now.
  std::string ShownText() const;

  platform::WeakRef<platform::Text> current_label;
};

// The same for a rich text. The game's one text component carries per-character colours, so it
// is the rich text as well.
class LabelLanguagesTMP final : public LabelLanguages {
 public:
  void SetText() override;

 protected:
  void Awake() override;

 private:
  platform::WeakRef<platform::Text> current_labelTMP;
};

}  // namespace lumidell
