// The SDL back-ends, drawing into memory (and into a window of the dummy video driver).

#include "platform/render/sdl_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/utf8.h"

namespace lumidell::platform {
namespace {

constexpr Color kBackground = Color::FromRgb(0x102030);

// Compares red, green and blue and leaves out alpha. The tolerance absorbs small rounding
// differences from blending and scaling.
bool Near(const std::uint8_t* p, Color c, int tolerance = 3) {
  return std::abs(p[0] - ToByte(c.r)) <= tolerance && std::abs(p[1] - ToByte(c.g)) <= tolerance &&
         std::abs(p[2] - ToByte(c.b)) <= tolerance;
}

// The constructor already begins a frame on kBackground, so tests draw at once and capture without
// presenting.
class OffscreenTest : public ::testing::Test {
 protected:
  // A tenth of the reference canvas: 108 x 192 pixels.
  OffscreenTest() {
    auto made = CreateOffscreenRenderer({108, 192});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    renderer->BeginFrame(kBackground);
  }
  PixelImage Shot() {
    auto shot = renderer->Capture();
    EXPECT_TRUE(shot.ok()) << shot.message();
    return shot.value();
  }
  std::unique_ptr<IRenderer> renderer;
};

TEST_F(OffscreenTest, CanvasCoordinatesRunUpwardsFromTheLowerLeft) {
  const Color red = Color::FromRgb(0xFF0000);
  // Ten canvas units make a pixel and y is flipped, so this fills columns 0 to 53 and rows 96 to
  // 191. Row 180 lies about 120 units above the bottom edge.
  renderer->FillRect({0.0, 0.0, 540.0, 960.0}, red);  // lower-left quarter of the canvas
  const PixelImage shot = Shot();
  ASSERT_EQ(shot.width, 108);
  ASSERT_EQ(shot.height, 192);
  EXPECT_TRUE(Near(shot.PixelAt(10, 180), red)) << "lower left";
  EXPECT_TRUE(Near(shot.PixelAt(10, 10), kBackground)) << "upper left";
  EXPECT_TRUE(Near(shot.PixelAt(100, 180), kBackground)) << "lower right";
}

TEST_F(OffscreenTest, ClipsNestAndAnEmptyClipDrawsNothing) {
  const Color green = Color::FromRgb(0x00FF00);
  renderer->PushClip({0.0, 0.0, 540.0, 1920.0});
  // An inner clip can only narrow the outer one. These two only touch at x = 540, so nothing is
  // left to draw in.
  renderer->PushClip({540.0, 0.0, 540.0, 1920.0});  // no overlap with the first
  renderer->FillRect({0.0, 0.0, 1080.0, 1920.0}, green);
  // Takes off the inner clip alone. The next fill must then reach column 20 (canvas x 200) but not
  // column 90 (canvas x 900).
  renderer->PopClip();
  PixelImage shot = Shot();
  EXPECT_TRUE(Near(shot.PixelAt(20, 100), kBackground));
  EXPECT_TRUE(Near(shot.PixelAt(90, 100), kBackground));

  renderer->FillRect({0.0, 0.0, 1080.0, 1920.0}, green);
  renderer->PopClip();
  shot = Shot();
  EXPECT_TRUE(Near(shot.PixelAt(20, 100), green)) << "inside the outer clip";
  EXPECT_TRUE(Near(shot.PixelAt(90, 100), kBackground)) << "outside it";
}

TEST_F(OffscreenTest, EmojiPicturesAndTextLeaveTheirColours) {
  auto apple = renderer->EmojiTexture("\xF0\x9F\x8D\x8E");
  ASSERT_TRUE(apple.ok()) << apple.message();
  // The second request must give the same texture and not a new one.
  EXPECT_EQ(renderer->EmojiTexture("\xF0\x9F\x8D\x8E").value(), *apple) << "made once";
  const auto size = renderer->SizeOf(*apple);
  ASSERT_TRUE(size.has_value());
  EXPECT_GT(size->width, 64);
  // Stretches the whole picture over the upper half of the canvas, pixel rows 0 to 95. The text
  // goes on a white lower half, so the ink count below sees none of the emoji.
  renderer->DrawTexture(*apple, {0.0, 0.0, double(size->width), double(size->height)}, {0.0, 960.0, 1080.0, 960.0},
                        Color::White());
  renderer->FillRect({0.0, 0.0, 1080.0, 960.0}, Color::White());
  renderer->DrawTextRun({FontFace::Text, 300.0, {100.0, 300.0}, U"Hg", Color::Black(), {}});
  const PixelImage shot = Shot();
  const std::uint8_t* middle = shot.PixelAt(54, 52);
  EXPECT_GT(middle[0], middle[1] + 60) << "the apple is red";
  int dark = 0;
  for (int y = 96; y < 192; ++y) {
    // Counts text pixels by red alone, which is enough for black on white.
    for (int x = 0; x < 108; ++x) dark += shot.PixelAt(x, y)[0] < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 40) << "the text left ink";

  LogCapture log;
  EXPECT_FALSE(renderer->EmojiTexture("A").ok()) << "the emoji face has no Latin letters";
  EXPECT_FALSE(renderer->EmojiTexture("").ok());
  EXPECT_FALSE(renderer->CreateTextureFromPng("junk").ok());
}

TEST_F(OffscreenTest, GreyLooksAndTheSameFrameCapturesAlike) {
  PixelImage red{2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}};
  auto texture = renderer->CreateTexture(red);
  ASSERT_TRUE(texture.ok());
  // The last argument asks for the grey look. The red texture fills the left half and a blue fill
  // with rounded corners the right half.
  renderer->DrawTexture(*texture, {0.0, 0.0, 2.0, 2.0}, {0.0, 0.0, 540.0, 1920.0}, Color::White(), {true});
  renderer->FillRect({540.0, 0.0, 540.0, 1920.0}, Color::FromRgb(0x0000FF), 40.0, {true});
  const PixelImage first = Shot();
  const std::uint8_t* left = first.PixelAt(20, 100);
  const std::uint8_t* right = first.PixelAt(80, 100);
  EXPECT_EQ(left[0], left[1]);
  EXPECT_EQ(left[1], left[2]);
  // Plain blue would have 0 here against 255, so equal channels show that the fill was greyed.
  EXPECT_EQ(right[0], right[2]);
  EXPECT_EQ(Shot(), first);

  renderer->DestroyTexture(*texture);
  EXPECT_FALSE(renderer->SizeOf(*texture).has_value());
  // Uses the handle after its texture is gone. Had it still drawn, plain red would cover the whole
  // picture.
  renderer->DrawTexture(*texture, {0.0, 0.0, 2.0, 2.0}, {0.0, 0.0, 1080.0, 1920.0}, Color::White());
  EXPECT_EQ(Shot(), first) << "a destroyed texture draws nothing";
}

// Which pixels of a picture drawn black on white hold ink, and the columns they span.
struct Ink {
  explicit Ink(const PixelImage& image) : width(image.width), height(image.height) {
    dark.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The pictures are black on white, so one channel tells ink from paper, with the edge at
        // half brightness.
        if (image.PixelAt(x, y)[0] >= 128) continue;
        dark[static_cast<std::size_t>(y * width + x)] = true;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  // Tests x because a shifted lookup may fall off either side. y is not tested and must lie within
  // the picture.
  bool At(int x, int y) const { return x >= 0 && x < width && dark[static_cast<std::size_t>(y * width + x)]; }
  // Both ends count: ink from column 10 to 14 spans 5. A picture without ink keeps right below
  // left and gives 0.
  int Span() const { return right >= left ? right - left + 1 : 0; }
  // The shift of `part` that lands most of its ink on this picture's ink.
  int BestShiftOf(const Ink& part) const {
    int best = 0, bestHits = -1;
    for (int dx = -width / 2; dx <= width / 2; ++dx) {
      int hits = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = part.left; x <= part.right; ++x) hits += part.At(x, y) && At(x + dx, y) ? 1 : 0;
      }
      if (hits > bestHits) {
        best = dx;
        bestHits = hits;
      }
    }
    return best;
  }
  int width, height;
  std::vector<bool> dark;
  // Start values beyond any real column, so the first dark pixel sets both.
  int left = 1 << 30, right = -1;
};

TEST(SdlShapingTest, DevanagariWordsAreShapedWhole) {
  // Half the reference canvas: 540 x 960 pixels, a canvas unit is half a pixel.
  auto made = CreateOffscreenRenderer({540, 960});
  ASSERT_TRUE(made.ok()) << made.message();
  IRenderer& r = *made.value();
  constexpr double kSize = 200.0;
  const Vec2 pen{60.0, 900.0};
  // Each call begins a new white frame, so the returned ink belongs to this text alone.
  auto shaped = [&](std::u32string_view text) {
    r.BeginFrame(Color::White());
    r.DrawTextRun({FontFace::Text, kSize, pen, text, Color::Black(), {}});
    return Ink(r.Capture().value());
  };
  // Draws each code point as a run of its own and moves the pen by its single advance, which is
  // how the word would look without shaping.
  auto oneByOne = [&](std::u32string_view text) {
    r.BeginFrame(Color::White());
    double x = pen.x;
    for (std::size_t i = 0; i < text.size(); ++i) {
      r.DrawTextRun({FontFace::Text, kSize, {x, pen.y}, text.substr(i, 1), Color::Black(), {}});
      x += r.fonts().Advance(FontFace::Text, text[i], kSize);
    }
    return Ink(r.Capture().value());
  };

  // Both words contain U+094D, which joins the consonants on either side of it into a conjunct.
  const std::u32string words[] = {U"\u0939\u093F\u0928\u094D\u0926\u0940", U"\u0915\u094D\u0937\u092E\u093E"};
  for (const std::u32string& word : words) {
    SCOPED_TRACE(EncodeUtf8(word));
    const Ink whole = shaped(word);
    const Ink glyphs = oneByOne(word);
    ASSERT_GT(whole.Span(), 40) << "the word left ink";
    EXPECT_LT(whole.Span(), glyphs.Span() * 9 / 10) << "the conjunct joins its consonants";
    // The advance is in canvas units, two to a pixel here. It includes the space around the glyphs
    // while Span is ink only, hence the 15 percent.
    const double measured = r.fonts().ShapedAdvance(FontFace::Text, word, kSize) / 2.0;  // pixels
    EXPECT_NEAR(whole.Span(), measured, measured * 0.15) << "layout measures what is drawn";
  }

  // The short i is written after its consonant and drawn before it: the consonant moves right
  // and the sign's ink is left of it.
  const Ink consonant = shaped(U"\u0939");
  const Ink withI = shaped(U"\u0939\u093F");
  const int shift = withI.BestShiftOf(consonant);
  EXPECT_GT(shift, consonant.Span() / 4) << "the consonant sits after the sign";
  // consonant.left + shift is where the consonant's ink now starts. With left 35, span 40 and
  // shift 20 that is column 55, and the word's ink must start before column 50.
  EXPECT_LT(withI.left, consonant.left + shift - consonant.Span() / 8) << "the sign's ink starts left of it";
}

// A canvas of 1080 x 1920 fits a 200 x 200 window at 112.5 pixels wide, leaving bars of about 44
// pixels, so column 2 is in a bar and column 100 in the canvas.
TEST(SdlWindowTest, OpensAWindowLetterboxedOnTheDummyDriver) {
  auto made = CreateWindowRenderer({"test", 200, 200, false, {}});
  ASSERT_TRUE(made.ok()) << made.message();
  IRenderer& window = *made.value();
  EXPECT_EQ(window.viewport().screenSize(), (Vec2{200.0, 200.0}));
  window.BeginFrame(Color::White());
  auto shot = window.Capture();
  ASSERT_TRUE(shot.ok()) << shot.message();
  EXPECT_TRUE(Near(shot->PixelAt(2, 100), Color::White())) << "a bar beside the portrait canvas, in the background";
  EXPECT_TRUE(Near(shot->PixelAt(100, 100), Color::White()));
  window.Present();
}

// A window wider than the canvas: the bars beside it show the background, nothing drawn
// outside the canvas reaches them, and a fill of the whole canvas (a panel's shade) darkens
// them with it.
TEST(SdlOffscreenTest, TheBarsBesideTheCanvasShowOnlyTheBackgroundAndTheShade) {
  // The bars are 96 pixels each and the canvas takes columns 96 to 203.
  auto made = CreateOffscreenRenderer({300, 192});  // the canvas takes 108 x 192 in the middle
  ASSERT_TRUE(made.ok()) << made.message();
  IRenderer& wide = *made.value();
  wide.BeginFrame(kBackground);
  const Color red = Color::FromRgb(0xFF0000);
  wide.FillRect({-900.0, 0.0, 900.0, 1920.0}, red);  // all of it left of the canvas
  // Spans columns 66 to 125, of which only those from 96 on may show. Column 90 lies inside this
  // fill but outside the canvas.
  wide.FillRect({-300.0, 0.0, 600.0, 1920.0}, red);  // half of it inside
  auto shot = wide.Capture();
  ASSERT_TRUE(shot.ok()) << shot.message();
  EXPECT_TRUE(Near(shot->PixelAt(10, 100), kBackground)) << "the left bar";
  EXPECT_TRUE(Near(shot->PixelAt(90, 100), kBackground)) << "just left of the canvas";
  EXPECT_TRUE(Near(shot->PixelAt(110, 100), red)) << "the canvas's own part";
  EXPECT_TRUE(Near(shot->PixelAt(290, 100), kBackground)) << "the right bar";

  const Color shade = Color{0.0f, 0.0f, 0.0f, 0.5f};
  // Half black takes the background's blue from 48 to about 24, below the limit of 33. Column 200
  // is canvas that the red never reached, so it can be compared with the bar directly.
  wide.FillRect({0.0, 0.0, 1080.0, 1920.0}, shade);
  shot = wide.Capture();
  ASSERT_TRUE(shot.ok());
  const std::uint8_t* bar = shot->PixelAt(10, 100);
  const std::uint8_t* inside = shot->PixelAt(200, 100);
  EXPECT_LT(bar[2], ToByte(kBackground.b) - 15) << "the shade dims the bars";
  EXPECT_EQ(bar[2], inside[2]) << "as it dims the canvas";
}

TEST(SdlOffscreenTest, RefusesSillySizesAndMissingFontsOnlyLoseText) {
  LogCapture log;
  EXPECT_FALSE(CreateOffscreenRenderer({0, 100}).ok());
  EXPECT_FALSE(CreateOffscreenRenderer({100000, 100}).ok());
  // Missing fonts do not stop the renderer from being made. Advances stay above zero so layout can
  // go on, drawing text must not crash, and an emoji texture is refused.
  auto made = CreateOffscreenRenderer({54, 96, {"/nonexistent/text.otf", "/nonexistent/emoji.ttf"}});
  ASSERT_TRUE(made.ok());
  IRenderer& r = *made.value();
  EXPECT_TRUE(log.ContainsFragment("Cannot open the text font"));
  EXPECT_GT(r.fonts().Advance(FontFace::Text, U'a', 10.0), 0.0);
  r.BeginFrame(Color::White());
  r.DrawTextRun({FontFace::Text, 100.0, {0.0, 500.0}, U"abc", Color::Black(), {}});
  EXPECT_FALSE(r.EmojiTexture("\xF0\x9F\x8D\x8E").ok());
}

}  // namespace
}  // namespace lumidell::platform
