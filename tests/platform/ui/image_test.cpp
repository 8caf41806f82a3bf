// What an image asks the renderer to draw: fills, pictures, looks.

#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include "platform/render/png.h"
#include "platform/ui/image_mesh.h"
#include "platform/ui/raw_image.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::platform::uitest {
namespace {

// Places one 200 by 100 image around canvas point (500, 500), gives it a 40 by 20 picture and
// checks what reaches the recording renderer. The tests change that shared image, or hang a child
// on it, then render and read the recorded kind, rectangle and source region. The picture is
// encoded to PNG and loaded back first, so the fixture also depends on that round trip. Canvas y
// grows upwards while source rows count from the top, which is why vertical fills pair a low
// rectangle with a high source y.
class ImageTest : public UiTest {
 protected:
  ImageTest() {
    GameObject& root = MakeCanvas();
    GameObject& go = Box(root, "Picture", {500.0, 500.0}, {200.0, 100.0});
    image = go.GetComponent<Image>();
    PixelImage pixels{40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 200)};
    auto sprite = LoadSprite(renderer, EncodePng(pixels).value(), "box");
    EXPECT_TRUE(sprite.ok());
    image->SetSprite(sprite.value());
  }
  // Renders afresh and expects a single draw. The reference points into the renderer's own record,
  // so read it before the next render.
  const RecordedDraw& OnlyCall() {
    canvasRenderer.Render();
    EXPECT_EQ(renderer.calls().size(), 1u);
    return renderer.calls().front();
  }
  Image* image = nullptr;
};

TEST_F(ImageTest, LinearFillsShowThePartFromTheirOrigin) {
  image->SetType(ImageType::Filled);
  image->SetFillAmount(0.25);
  struct Case {
    FillMethod method;
    int origin;
    Rect drawn;
    TextureRegion source;
  };
  // The image spans x 400 to 600 and y 450 to 550. A quarter from the right starts at 600 - 50 =
  // 550 and at source column 40 - 10 = 30; a quarter from the bottom takes the last 5 of 20 source
  // rows, so source y is 15.
  const Case cases[] = {
      {FillMethod::Horizontal, fill_origin::kLeft, {400.0, 450.0, 50.0, 100.0}, {0.0, 0.0, 10.0, 20.0}},
      {FillMethod::Horizontal, fill_origin::kRight, {550.0, 450.0, 50.0, 100.0}, {30.0, 0.0, 10.0, 20.0}},
      {FillMethod::Vertical, fill_origin::kBottom, {400.0, 450.0, 200.0, 25.0}, {0.0, 15.0, 40.0, 5.0}},
      {FillMethod::Vertical, fill_origin::kTop, {400.0, 525.0, 200.0, 25.0}, {0.0, 0.0, 40.0, 5.0}},
  };
  for (const Case& c : cases) {
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    const RecordedDraw& call = OnlyCall();
    EXPECT_EQ(call.kind, DrawKind::Texture);
    EXPECT_EQ(call.rect, c.drawn);
    EXPECT_EQ(call.source, c.source);
  }
  image->SetFillAmount(0.0);
  canvasRenderer.Render();
  EXPECT_EQ(renderer.drawCallCount(), 0) << "an empty fill draws nothing";
  // NaN fails every ordered comparison, so a plain range check would let it through; the amount
  // must still read as 0.
  image->SetFillAmount(std::nan(""));
  EXPECT_EQ(image->fillAmount(), 0.0);
}

TEST_F(ImageTest, ARadialFillDrawsTheSweptSector) {
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Radial360);
  image->SetFillOrigin(fill_origin::kRadialTop);
  image->SetFillAmount(0.25);  // clockwise from the top: the upper-right quarter
  const RecordedDraw& call = OnlyCall();
  EXPECT_EQ(call.kind, DrawKind::Geometry);
  EXPECT_EQ(call.rect, (Rect{500.0, 500.0, 100.0, 50.0}));

  // Without the check for an empty fan, the loop below would pass with no points at all. The small
  // tolerance allows for rounding at x = 0.
  const auto half = image_mesh::RadialFan({-1.0, -1.0, 2.0, 2.0}, fill_origin::kRadialBottom, 0.5, false);
  ASSERT_FALSE(half.empty());
  for (const Vec2& p : half) EXPECT_GE(p.x, -1e-9) << "counter-clockwise from the bottom covers the right half";
  EXPECT_TRUE(image_mesh::RadialFan({0.0, 0.0, 2.0, 2.0}, 0, 0.0, true).empty());
}

TEST_F(ImageTest, PicturesLooksAndNativeSizes) {
  image->SetMaterial(UiMaterial::Grey);
  image->SetColor(Color{1.0f, 0.5f, 0.5f, 0.5f});
  const RecordedDraw& call = OnlyCall();
  EXPECT_TRUE(call.style.grey);
  EXPECT_EQ(call.color, (Color{1.0f, 0.5f, 0.5f, 0.5f}));

  image->SetNativeSize();
  EXPECT_EQ(image->gameObject().sizeDelta(), (Vec2{40.0, 20.0}));
  image->SetEmoji("\xF0\x9F\x8D\x8E");
  image->SetNativeSize();
  EXPECT_EQ(image->gameObject().sizeDelta(), (Vec2{136.0, 128.0}));
  EXPECT_FALSE(image->sprite().has_value()) << "an emoji replaces the sprite";
  EXPECT_EQ(renderer.EmojiOf(OnlyCall().texture), "\xF0\x9F\x8D\x8E");

  image->SetEmoji("");
  image->SetCornerRadius(12.0);
  EXPECT_EQ(OnlyCall().kind, DrawKind::FillRect) << "no picture: a plain rectangle";
  // A turned image is no longer aligned with the axes, so a plain rectangle draw cannot express
  // it.
  image->gameObject().SetLocalRotation(30.0);
  EXPECT_EQ(OnlyCall().kind, DrawKind::Geometry) << "a turned image is drawn as triangles";

  EXPECT_FALSE(LoadSprite(renderer, "not a png").ok());
  EXPECT_FALSE(LoadSprite(renderer, "").ok());
}

TEST_F(ImageTest, ARawImageShowsPartOfATexture) {
  auto& raw = image->gameObject().CreateChild("Raw").AddComponent<RawImage>();
  raw.SetTexture(image->sprite()->texture);
  // The right half of a 40 by 20 texture: native size 40 * 0.5 = 20 by 20, read from source column
  // 20.
  raw.SetUvRect({0.5, 0.0, 0.5, 1.0});
  raw.SetNativeSize();
  EXPECT_EQ(raw.gameObject().sizeDelta(), (Vec2{20.0, 20.0}));
  canvasRenderer.Render();
  ASSERT_EQ(renderer.calls().size(), 2u);
  // The parent image draws first, so the raw image is the second call.
  EXPECT_EQ(renderer.calls()[1].source, (TextureRegion{20.0, 0.0, 20.0, 20.0}));
}

}  // namespace
}  // namespace lumidell::platform::uitest
