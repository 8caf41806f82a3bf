/*
 * Compares UTF-8 decoding and encoding with literal byte strings, chiefly malformed ones: bad
 * input turns into U+FFFD rather than an error.
 */
#include "platform/render/utf8.h"

#include <gtest/gtest.h>

namespace lumidell::platform {
namespace {

TEST(Utf8Test, DecodesValidTextAndReplacesEachBadByte) {
  struct Case {
    std::string bytes;
    std::u32string codePoints;
  };
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x8E", U"\u00E9\u20AC\U0001F34E"},
      {"\xFF", U"\uFFFD"},
      {"a\xC3", U"a\uFFFD"},                              // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong slash
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE2\x82x", U"\uFFFD\uFFFDx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints) << c.bytes;
  }
  EXPECT_EQ(EncodeUtf8(U"\u00E9\U0001F34E"), "\xC3\xA9\xF0\x9F\x8D\x8E");
  EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace lumidell::platform
