// Text layout and how texts are handed to the renderer.

#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text_layout.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::platform::uitest {
namespace {

// With the fixed metrics at size 10: letters advance 5.6, spaces 2.8, lines 12.1 apart.
std::vector<std::u32string> Lines(const TextLayout& layout, std::u32string_view text) {
  // Sized by line count, not by what is found, so a line with no characters still appears as an
  // empty string.
  std::vector<std::u32string> lines(static_cast<std::size_t>(layout.lineCount));
  for (std::size_t i = 0; i < layout.characters.size(); ++i) {
    const auto& c = layout.characters[i];
    // Relies on one layout entry per code point, so that index i means the same in both. `shown`
    // is tested before `line` is used as an index, because characters of dropped lines have no
    // place in the result. Spaces at a line's end are kept, newlines are not.
    if (c.shown && c.codePoint != U'\n') lines[static_cast<std::size_t>(c.line)].push_back(text[i]);
  }
  return lines;
}

TEST(TextLayoutTest, BreaksLinesAtSpacesNewlinesAndInsideOverlongWords) {
  const FixedFontMetrics fonts;
  struct Case {
    const char* what;
    std::u32string text;
    double width;
    double height;
    HorizontalWrapMode wrap;
    std::vector<std::u32string> lines;
  };
  // "aaa bbb" is 6 * 5.6 + 2.8 = 36.4 wide: it fits in 40 but not in 30. In the overlong word five
  // letters take 28.0 and a sixth would reach 33.6, past 30. With height 22 two lines stay
  // although they need 24.2, so a line need not fit whole; the third would start below the rect.
  const Case cases[] = {
      {"fits on one line", U"aaa bbb", 40.0, 100.0, HorizontalWrapMode::Wrap, {U"aaa bbb"}},
      {"wraps before the word that passes the edge",
       U"aaa bbb",
       30.0,
       100.0,
       HorizontalWrapMode::Wrap,
       {U"aaa ", U"bbb"}},
      {"a word longer than the line breaks inside",
       U"aaaaaaaaaa",
       30.0,
       100.0,
       HorizontalWrapMode::Wrap,
       {U"aaaaa", U"aaaaa"}},
      {"newlines always break", U"a\nb", 100.0, 100.0, HorizontalWrapMode::Wrap, {U"a", U"b"}},
      {"overflow keeps one line", U"aaa bbb ccc", 20.0, 100.0, HorizontalWrapMode::Overflow, {U"aaa bbb ccc"}},
      {"lines below the rect are dropped", U"aaa bbb ccc", 20.0, 22.0, HorizontalWrapMode::Wrap, {U"aaa ", U"bbb "}},
      {"an empty text has one empty line", U"", 20.0, 20.0, HorizontalWrapMode::Wrap, {U""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLayoutSettings settings;
    settings.fontSize = 10.0;
    settings.horizontalOverflow = c.wrap;
    settings.rect = {0.0, 0.0, c.width, c.height};
    EXPECT_EQ(Lines(LayOutText(c.text, fonts, settings), c.text), c.lines);
  }
}

// Fonts that shape Devanagari runs to half their glyphs' width, as conjuncts and half forms do.
class HalvingShaper final : public IFontMetrics {
 public:
  bool HasGlyph(FontFace face, char32_t cp) const override { return fixed_.HasGlyph(face, cp); }
  double Advance(FontFace face, char32_t cp, double size) const override { return fixed_.Advance(face, cp, size); }
  FontLineMetrics LineMetrics(FontFace face, double size) const override { return fixed_.LineMetrics(face, size); }
  // The qualified call gets the base class's width for the run, which is then halved. Calling it
  // unqualified would come back here without end.
  double ShapedAdvance(FontFace face, std::u32string_view run, double size) const override {
    return IFontMetrics::ShapedAdvance(face, run, size) / 2.0;
  }

 private:
  // Everything except shaped runs is forwarded here, so Latin letters and spaces keep the widths
  // used in the other layout tests.
  FixedFontMetrics fixed_;
};

TEST(TextLayoutTest, DevanagariRunsTakeTheirShapedWidthAndBreakOnlyAtSpaces) {
  const HalvingShaper fonts;
  const std::u32string word = U"\u0939\u093F\u0928\u094D\u0926\u0940";  // six code points, 33.6 unshaped
  const std::u32string text = U"ab " + word + U"!";
  TextLayoutSettings settings;
  settings.fontSize = 10.0;
  // The total is 36.4, just under 37. Summing the six code points unshaped would give 14.0 + 33.6
  // + 5.6 = 53.2 and force a break.
  settings.rect = {0.0, 0.0, 37.0, 100.0};  // "ab " 14.0, the word shaped 16.8, "!" 5.6
  TextLayout layout = LayOutText(text, fonts, settings);
  EXPECT_EQ(Lines(layout, text), std::vector<std::u32string>{text}) << "fits only when measured shaped";
  EXPECT_NEAR(layout.width, 14.0 + 16.8 + 5.6, 1e-9);
  // Index 9 is the "!": three characters of "ab " and six of the word come before it.
  EXPECT_NEAR(layout.characters[9].pen.x, 14.0 + 16.8, 1e-9) << "what follows the run starts after its shaped width";

  settings.rect.width = 12.0;  // narrower than the word: it moves to its own line whole, unbroken
  layout = LayOutText(text, fonts, settings);
  // "ab" takes 11.2 of the 12.0 and its trailing space may hang over the edge. The word is wider
  // than the line at 16.8 but is not cut, unlike the overlong Latin word, and leaves no room for
  // the "!" after it.
  EXPECT_EQ(Lines(layout, text), (std::vector<std::u32string>{U"ab ", word, U"!"}));
}

TEST(TextLayoutTest, AlignsEachLineAndTheBlockInTheRect) {
  const FixedFontMetrics fonts;
  TextLayoutSettings settings;
  settings.fontSize = 10.0;
  // Centred on the origin with y growing upwards, so the top edge is at 50 and the bottom edge at
  // -50.
  settings.rect = {-50.0, -50.0, 100.0, 100.0};
  const std::u32string text = U"ab\nabcd";
  struct Case {
    TextAnchor anchor;
    double firstLineX;   // pen of "ab"
    double secondLineX;  // pen of "abcd"
    double firstBaseline;
  };
  const double ascent = 9.7, descent = 2.4, line = 12.1;
  // From the top of the first line to the bottom of the second: 12.1 + 9.7 + 2.4 = 24.2. In the
  // middle case the first baseline is therefore 12.1 - 9.7 = 2.4.
  const double block = line + ascent + descent;
  // "ab" is 11.2 wide and "abcd" 22.4. Each line is aligned by its own width, so the two pens
  // differ unless the text is on the left.
  const Case cases[] = {
      {TextAnchor::UpperLeft, -50.0, -50.0, 50.0 - ascent},
      {TextAnchor::MiddleCenter, -5.6, -11.2, block / 2.0 - ascent},
      {TextAnchor::LowerRight, 50.0 - 11.2, 50.0 - 22.4, -50.0 + block - ascent},
  };
  for (const Case& c : cases) {
    settings.alignment = c.anchor;
    const TextLayout layout = LayOutText(text, fonts, settings);
    EXPECT_NEAR(layout.characters[0].pen.x, c.firstLineX, 1e-9);
    // Index 3 is the "a" of "abcd", since the newline takes an entry of its own.
    EXPECT_NEAR(layout.characters[3].pen.x, c.secondLineX, 1e-9);
    EXPECT_NEAR(layout.characters[0].pen.y, c.firstBaseline, 1e-9);
    EXPECT_NEAR(layout.characters[3].pen.y, c.firstBaseline - line, 1e-9);
  }
}

using TextTest = UiTest;

TEST_F(TextTest, RunsSplitByFaceAndByPerCharacterColour) {
  GameObject& root = MakeCanvas();
  GameObject& go = root.CreateChild("Label");
  go.SetSizeDelta({800.0, 100.0});
  auto& text = go.AddComponent<Text>();
  text.SetFontSize(40.0);
  text.SetText("Hi \xF0\x9F\x8D\x8E\xEF\xB8\x8F ok");  // "Hi 🍎️ ok"
  // Counts code points, not bytes or visible signs: the apple and its variation selector are two.
  // The selector must stay in the emoji run.
  EXPECT_EQ(text.characterCount(), 8);
  EXPECT_FALSE(text.character(2).visible) << "a space leaves no ink";
  EXPECT_TRUE(text.character(3).visible);
  // An index past the end gives an empty character with code point 0.
  EXPECT_EQ(text.character(99).codePoint, 0u);

  canvasRenderer.Render();
  std::vector<std::pair<std::u32string, FontFace>> runs;
  for (const RecordedDraw& call : renderer.calls()) runs.emplace_back(call.text, call.face);
  EXPECT_EQ(runs, (std::vector<std::pair<std::u32string, FontFace>>{
                      {U"Hi ", FontFace::Text}, {U"\U0001F34E\uFE0F", FontFace::Emoji}, {U" ok", FontFace::Text}}));

  const Color red{1.0f, 0.0f, 0.0f, 1.0f};
  // Two colours for eight characters: the rest fall back to the text's own colour, white here. The
  // space after "Hi" is now cut off from the red letters by colour and from the apple by face, so
  // it forms a run of its own.
  text.SetCharacterColors({red, red});
  canvasRenderer.Render();
  ASSERT_GE(renderer.calls().size(), 2u);
  EXPECT_EQ(renderer.calls()[0].text, U"Hi");
  EXPECT_EQ(renderer.calls()[0].color, red);
  EXPECT_EQ(renderer.calls()[1].face, FontFace::Emoji) << "a run of spaces alone draws nothing";
  EXPECT_EQ(renderer.calls()[1].color, Color::White());

  text.SetText("changed");
  EXPECT_TRUE(text.characterColors().empty()) << "a new text starts with its own colour";
}

TEST_F(TextTest, DamagedUtf8ShowsReplacementMarks) {
  GameObject& root = MakeCanvas();
  auto& text = root.CreateChild("Label").AddComponent<Text>();
  // 0xFF is not valid anywhere in UTF-8, and 0xC3 needs a continuation byte, which "b" is not.
  // Each bad byte gives one mark and "b" survives. The literal is split because "\xC3b" would be
  // read as one longer hex escape.
  text.SetText(std::string("a\xFF\xC3") + "b");
  EXPECT_EQ(text.characterCount(), 4);
  EXPECT_EQ(text.character(1).codePoint, 0xFFFDu);
  EXPECT_EQ(text.character(2).codePoint, 0xFFFDu);
  EXPECT_EQ(text.character(3).codePoint, U'b');
}

TEST_F(TextTest, TextFollowsTheScaleOfItsObject) {
  GameObject& root = MakeCanvas();
  GameObject& panel = root.CreateChild("Panel");
  panel.SetLocalScale({0.5, 0.5, 1.0});
  GameObject& go = panel.CreateChild("Label");
  go.SetSizeDelta({400.0, 100.0});
  auto& text = go.AddComponent<Text>();
  text.SetText("x");
  text.SetFontSize(40.0);
  canvasRenderer.Render();
  ASSERT_EQ(renderer.calls().size(), 1u);
  // Size 40 times the panel's scale of 0.5. The scale comes from the parent alone, as the label
  // sets none itself.
  EXPECT_DOUBLE_EQ(renderer.calls()[0].rect.height, 20.0) << "drawn at half size while the panel opens";
}

}  // namespace
}  // namespace lumidell::platform::uitest
