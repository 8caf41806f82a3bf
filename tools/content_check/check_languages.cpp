// Every language table against the English one: the same keys, the same placeholders, and only
// characters the game's fonts can draw.

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/render/font_metrics.h"
#include "platform/render/utf8.h"
#include "tools/content_check/checks.h"

namespace lumidell::content_check {

namespace {

// "{0}", "{1}"...: the placeholders of a text, each as often as it appears.
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> found;
  // Moves on by one character, not past the closing brace, so in "{{0}" the first brace fails but
  // the second still yields "{0}".
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    const std::size_t end = text.find('}', at);
    // With no closing brace after this point, no later brace can have one either.
    if (end == std::string::npos) break;
    const std::string inside = text.substr(at + 1, end - at - 1);
    // Only digits count: "{}" and "{name}" are taken as plain text.
    if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos)
      found.insert(text.substr(at, end - at + 1));
  }
  return found;
}

std::string Joined(const std::multiset<std::string>& set) {
  std::string text;
  for (const std::string& item : set) text += (text.empty() ? "" : " ") + item;
  return text.empty() ? "none" : text;
}

// Covers control characters, line breaks, the space, delete, the no-break space and zero-width
// characters, none of which needs a drawn shape.
bool NeedsNoGlyph(char32_t cp) { return cp <= U' ' || cp == 0x7F || cp == 0x00A0 || platform::IsZeroWidth(cp); }

void CheckGlyphs(const std::string& name, const std::string& key, const std::string& text,
                 const platform::IFontMetrics& fonts, Problems& problems) {
  std::string missing;
  std::set<char32_t> seen;
  for (char32_t cp : platform::DecodeUtf8(text)) {
    // Each missing character is listed once per text, however often it occurs.
    if (NeedsNoGlyph(cp) || !seen.insert(cp).second) continue;
    if (fonts.HasGlyph(platform::FontFace::Text, cp) || fonts.HasGlyph(platform::FontFace::Emoji, cp)) continue;
    char code[16];
    // At least four hex digits: 0xE9 becomes U+00E9, while 0x1F600 keeps its five. Even eight
    // digits fit the buffer.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    missing += (missing.empty() ? "" : ", ") + std::string(code);
  }
  if (!missing.empty()) problems.Add(name, key, "the game's fonts cannot draw " + missing);
}

}  // namespace

// fonts may be null: that gives one problem, and keys and placeholders are still compared. Only
// the glyph checks need it.
void CheckLanguages(const Content& content, const platform::IFontMetrics* fonts, Problems& problems) {
  if (!content.Has(text::kLanguage)) return;
  if (!fonts) problems.Add("fonts", "", "cannot be opened; no table's characters were checked");
  if (fonts) {
    // The loop variable text does not hide the namespace in text::kLanguage, because a name before
    // "::" is looked up only among namespaces and types.
    for (const auto& [key, text] : content.language) CheckGlyphs(text::kLanguage, key, text, *fonts, problems);
  }
  for (const auto& [name, table] : content.translations) {
    for (const auto& [key, english] : content.language) {
      const auto found = table.find(key);
      if (found == table.end()) {
        problems.Add(name, key, "is missing (the English table has it)");
        continue;
      }
      // Blank text counts as empty too. The checks go on, so a blank translation of "{0} coins"
      // also reports its placeholders.
      if (found->second.find_first_not_of(" \t\r\n") == std::string::npos) problems.Add(name, key, "the text is empty");
      const auto want = Placeholders(english);
      const auto got = Placeholders(found->second);
      // Multisets ignore order but not number: "{1} {0}" matches "{0} {1}", while a second "{0}"
      // does not.
      if (want != got) {
        problems.Add(name, key, "has the placeholders " + Joined(got) + " where the English text has " + Joined(want));
      }
      if (fonts) CheckGlyphs(name, key, found->second, *fonts, problems);
    }
    for (const auto& [key, text] : table) {
      if (content.language.count(key) == 0) problems.Add(name, key, "is not in the English table");
    }
  }
}

}  // namespace lumidell::content_check
