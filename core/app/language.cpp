/*
 * Keeps label texts by language and puts them on the labels that have registered. The raw XML of a
 * language stays in languageResource once it has been read; loading that language parses it into
 * dict, from which GetKey answers. A label joins the list in Awake, shows its text in Start and
 * leaves the list in OnDestroy. ChangeLanguage replaces dict first and only then has the living
 * labels fetch their texts again, so they see the new table.
 */
#include "core/app/language.h"

#include <algorithm>

#include <pugixml.hpp>

#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"

namespace lumidell {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kWhiteSpace);
  // Empty or blank text has no character to keep, and substr at npos would throw.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kWhiteSpace);
  return std::string(text.substr(first, last - first + 1));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again and cannot
  // keep the loop going. `from` must not be empty, because an empty text matches at every
  // position.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Every piece of character data below the node, in document order.
void AppendInnerText(const pugi::xml_node& node, std::string& out) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      // Nested elements add their text in place: <item>a<b>c</b>d</item> yields "acd".
      AppendInnerText(child, out);
    }
  }
}

}  // namespace

std::string_view LanguageName(Languages language) { return language == Languages::vn ? "vn" : "en"; }

// --- Language ---------------------------------------------------------------------------------

void Language::Awake() {
  // Only raw texts are fetched here; dict stays absent until a language is loaded.
  LoadResource(LanguageName(Languages::vn));
  LoadResource(LanguageName(Languages::en));
}

void Language::LoadResource(std::string_view code) {
  // A text already held is not read again. A failed read stores nothing, so a later call for the
  // same code tries once more.
  if (languageResource.find(code) != languageResource.end()) return;
  const auto* assets = world().services().Get<platform::IAssetSource>();
  if (!assets) {
    platform::Log::Warning("Language: no packaged assets to read the label tables from");
    return;
  }
  const std::string path = "Languages/" + std::string(code);
  auto text = assets->LoadText(path);
  if (!text) {
    platform::Log::Warning("Language: cannot read the label table " + path + ": " + text.message());
    return;
  }
  languageResource.emplace(std::string(code), std::move(text).value());
}

LanguageTable Language::ReadXML(std::string_view xml) {
  LanguageTable table;
  pugi::xml_document document;
  // parse_default drops the XML declaration. The added flag keeps it as a node, which the step to
  // the second top-level node below relies on; a text without a declaration therefore gives an
  // empty table.
  const auto parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration);
  if (!parsed) {
    platform::Log::Warning(std::string("Language: the label table is not XML: ") + parsed.description());
    return table;
  }
  // The first top-level node is the declaration, the second the root.
  const pugi::xml_node root = document.first_child().next_sibling();
  for (const pugi::xml_node& item : root.children()) {
    if (item.type() != pugi::node_element || std::string_view(item.name()) != "item") continue;
    std::string text;
    AppendInnerText(item, text);
    // A text that ends in a line break loses the break alone, whether it is written as CR LF
    // or LF; the characters before it are part of the text.
    if (text.ends_with("\r\n")) {
      text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
      text.pop_back();
    }
    // An item without a "key" attribute is stored under the empty key, since pugixml reads a
    // missing attribute as "".
    table.insert_or_assign(item.attribute("key").value(), std::move(text));
  }
  return table;
}

std::string Language::GetKey(std::string_view key) const {
  if (!dict) return std::string(key);
  return TextOf(*dict, key);
}

std::string Language::TextOf(const LanguageTable& table, std::string_view key) {
  const auto found = table.find(key);
  if (found == table.end()) return std::string(key);
  std::string text = found->second;
  ReplaceAll(text, "\\n", "\n");
  // The XML parser has already decoded one level of escapes, so what is left here was escaped
  // twice or stood in CDATA: "&amp;lt;" in the file arrives as "&lt;" and becomes "<".
  ReplaceAll(text, "&lt;", "<");
  ReplaceAll(text, "&gt;", ">");
  // Trimming comes last so that line breaks made from escapes at either end go too: "\nHi" written
  // with a backslash becomes "Hi".
  return Trim(text);
}

void Language::AddLableLanguage(LabelLanguages& lang) {
  const platform::WeakRef<LabelLanguages> ref(lang);
  if (std::find(ListLableLanguage.begin(), ListLableLanguage.end(), ref) == ListLableLanguage.end())
    ListLableLanguage.push_back(ref);
}

void Language::RemoveLaleLanguage(LabelLanguages& lang) {
  const platform::WeakRef<LabelLanguages> ref(lang);
  // Entries whose label no longer exists are dropped in the same pass.
  std::erase_if(ListLableLanguage, [&](const auto& listed) { return listed == ref || !listed; });
}

std::vector<LabelLanguages*> Language::labels() const {
  // The caller gets a separate list, so ChangeLanguage does not walk ListLableLanguage itself
  // while label code runs.
  std::vector<LabelLanguages*> live;
  for (const auto& listed : ListLableLanguage) {
    if (LabelLanguages* label = listed.get()) live.push_back(label);
  }
  return live;
}

void Language::LoadLanguageFile(Languages languageType) { LoadLanguageFile(LanguageName(languageType)); }

void Language::LoadLanguageFile(std::string_view code) {
  LoadResource(code);
  // LoadResource reports no result, so a second lookup tells whether the text is there.
  const auto text = languageResource.find(code);
  // Without its table the language has no texts, so every key shows itself.
  dict = text == languageResource.end() ? LanguageTable{} : ReadXML(text->second);
}

void Language::ChangeLanguage(Languages lang) { ChangeLanguage(LanguageName(lang)); }

void Language::ChangeLanguage(std::string_view code) {
  LoadLanguageFile(code);
  for (LabelLanguages* label : labels()) label->SetText();
}

// --- labels -----------------------------------------------------------------------------------

void LabelLanguages::Awake() {
  current_label = gameObject().GetComponent<platform::Text>();
  Language::Of(world()).AddLableLanguage(*this);
}

void LabelLanguages::Start() { SetText(); }

void LabelLanguages::OnDestroy() {
  // Find may give nothing, and then there is no list to leave.
  if (Language* language = Language::Find(world())) language->RemoveLaleLanguage(*this);
}

std::string LabelLanguages::ShownText() const {
  const Language* language = Language::Find(world());
  // GetKey returns an unknown key exactly as given, so trimming here covers that case and the one
  // without a Language.
  return Trim(language ? language->GetKey(KEY) : KEY);
}

void LabelLanguages::SetText() {
  platform::Text* text = current_label.get();
  if (!text) {
    platform::Log::Error("Null " + gameObject().name());
    return;
  }
  text->SetText(ShownText());
}

void LabelLanguagesTMP::Awake() {
  current_labelTMP = gameObject().GetComponent<platform::Text>();
  // The base step is still needed because it registers the label; ChangeLanguage then reaches the
  // SetText below through the virtual call.
  LabelLanguages::Awake();
}

void LabelLanguagesTMP::SetText() {
  platform::Text* text = current_labelTMP.get();
  if (!text) {
    platform::Log::Error("Null " + gameObject().name());
    return;
  }
  text->SetText(ShownText());
}

}  // namespace lumidell
