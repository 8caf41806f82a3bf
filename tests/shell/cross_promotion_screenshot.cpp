// Our own campaigns on screen, drawn by the software renderer from a cache the test writes
// with its own artwork: the home icon, the full-screen picture and the video with its
// countdown. Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/ports/player_classify.h"
#include "platform/base/file_io.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/json/nrbf.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "shell/ads/plenko_ads_controller.h"
#include "shell/ads/plenko_ads_views.h"
#include "shell/uikit/theme.h"
#include "tests/testkit/campaign_media.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::shell {
namespace {

using platform::Color;

// Packs a colour as 0xRRGGBB and drops its alpha. Each channel is rounded, so 0.5 gives 128.
// Channels must lie between 0 and 1, or one would spill into its neighbour.
std::uint32_t Rgb(Color c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

constexpr std::uint32_t kIconBlue = 0x2277dd;
constexpr std::uint32_t kPictureGreen = 0x33aa55;

// Writes a complete campaign cache, pictures and list, before it creates the controller, so the
// tests need no download. The home canvas behind it has one flat colour, which lets a test tell an
// untouched spot from a drawn one.
class CrossPromotionScreenshotTest : public ::testing::Test {
 protected:
  CrossPromotionScreenshotTest() {
    auto made = platform::CreateOffscreenRenderer({540, 960});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    const std::filesystem::path cache = dir / kAdsInhouseFolder;
    std::filesystem::create_directories(cache);
    EXPECT_TRUE(platform::WriteFileAtomic(cache / "g-1.png", testkit::MakePng(96, 96, kIconBlue)));
    EXPECT_TRUE(platform::WriteFileAtomic(cache / "g-2.png", testkit::MakePng(320, 180, kPictureGreen)));
    EXPECT_TRUE(platform::WriteFileAtomic(cache / "g-3.webp",
                                          testkit::MakeAnimatedWebp(64, 36, {0xdd3322, 0x22aa44, 0x3344dd}, 1000)));
    // One campaign with three media. Each name must match a file written above, and the type
    // decides where it is used: the tests find type 1 in the icon, 5 in the full-screen picture
    // and 7 in the video.
    const std::string list =
        R"({"code":0,"result":[{"id":"g","pknId":"","targetUrl":"https://example.org/g","time":1,"arrImages":[)"
        R"({"type":"1","url":"/m/1","name":"g-1.png","targetUrl":"","id":""},)"
        R"({"type":"5","url":"/m/2","name":"g-2.png","targetUrl":"","id":""},)"
        R"({"type":"7","url":"/m/3","name":"g-3.webp","targetUrl":"","id":""}]}]})";
    EXPECT_TRUE(platform::WriteFileAtomic(dir / kAdsInhouseDataFile, platform::nrbf::EncodeString(list)));
    PlenkoAdsServices services;
    services.dataFolder = dir.path();
    services.classify = &classify;
    services.isDoneTask = [](const std::string&) { return true; };
    services.hasInternet = [] { return true; };
    // The home screen's colour behind everything.
    platform::GameObject& home = platform::CreateCanvasRoot(world, "Home");
    theme::Fill(theme::Stretch(home, "Wall"), Color::FromRgb(0xF3D9B8));
    controller = &world.CreateGameObject("PlenkoAds").AddComponent<PlenkoAdsController>(services);
    loop.RunFor(1.1);
  }
  // The renderer is declared after the world and so is destroyed before it; the world's pointer to
  // it has to be removed first.
  ~CrossPromotionScreenshotTest() override { world.services().Remove<platform::IRenderer>(); }

  // Draws the canvases once, reads the pixels back and also saves them, so a failed colour check
  // can be looked at as a picture.
  platform::PixelImage Shoot(const std::string& file) {
    platform::CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    EXPECT_TRUE(shot.ok()) << shot.message();
    const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
    // A variable that is set but empty counts as not set. The pictures then go to the temporary
    // folder.
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : dir.path();
    EXPECT_TRUE(platform::SavePng(shot.value(), folder / file).ok());
    return shot.value();
  }
  // Reads the pixel under a canvas point. The tests count on a canvas of 1080 by 1920 with y
  // pointing up, while the picture is 540 by 960, so canvas x 540 falls in column 270. Checks are
  // written in canvas units and the viewport does the conversion.
  std::uint32_t At(const platform::PixelImage& shot, platform::Vec2 canvasPoint) const {
    const platform::Vec2 p = renderer->viewport().CanvasToScreen(canvasPoint);
    const std::uint8_t* px = shot.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    return std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2];
  }
  // Compares channel by channel and allows a difference of 12, so slight blending or lossy coding
  // does not fail a test. For example 0x22 against 0x2e passes and against 0x2f fails. The casts
  // to int matter: an unsigned difference would wrap round when b is the larger.
  static bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {16, 8, 0}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 12) return false;
    }
    return true;
  }

  // Declared first and so destroyed last, after the world whose controller was given this folder.
  testkit::TempDir dir;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  std::unique_ptr<platform::IRenderer> renderer;
  NoPlayerClassify classify;
  PlenkoAdsController* controller = nullptr;
};

TEST_F(CrossPromotionScreenshotTest, TheHomeIconShowsTheCampaignsPicture) {
  BuildPlenkoAdsIcon(world);
  loop.RunFor(1.6);
  ASSERT_TRUE(world.FindActiveObject(kPlenkoAdsIconName)) << "shown 1.5 s after its start";
  const platform::PixelImage shot = Shoot("cross_promotion_icon.png");
  EXPECT_TRUE(Near(At(shot, {1080 - 110, 960 + 370 + 50}), kIconBlue)) << "the icon's picture";
  EXPECT_TRUE(Near(At(shot, {1080 - 110, 960 + 370}), 0xffffff)) << "its band";
  EXPECT_TRUE(Near(At(shot, {540, 300}), 0xF3D9B8)) << "the home screen around it is untouched";
}

TEST_F(CrossPromotionScreenshotTest, ThePictureFillsTheScreenUntilClosed) {
  controller->ShowInterstitial();
  loop.RunFrame();
  const platform::PixelImage shot = Shoot("cross_promotion_picture.png");
  EXPECT_TRUE(Near(At(shot, {540, 1000 + 200}), kPictureGreen)) << "the picture above its band";
  EXPECT_TRUE(Near(At(shot, {540, 1000}), 0xffffff)) << "the band";
  EXPECT_TRUE(Near(At(shot, {540, 200}), 0x1B1410)) << "the shade below it";
  // Either of two readings proves the button: the ink colour at its middle, or the button's own
  // colour 30 canvas units to the right, which is 15 pixels in the picture.
  EXPECT_TRUE(Near(At(shot, {1080 - 80, 1920 - 80}), Rgb(theme::colors::kInkOnColor)) ||
              Near(At(shot, {1080 - 80 + 30, 1920 - 80}), 0xEE6F61))
      << "the close button in its corner";
}

TEST_F(CrossPromotionScreenshotTest, TheVideoPlaysFrameByFrameAndEndsWithItsButtons) {
  controller->ShowVideoAds([] {}, [] {});
  loop.RunFrame();
  const platform::PixelImage first = Shoot("cross_promotion_video_start.png");
  EXPECT_TRUE(Near(At(first, {540, 960 + 200}), 0xdd3322)) << "the first frame";
  // The clip shows each of its three frames for a second, so a little over 1.2 s in, it is on the
  // second one, 0x22aa44.
  loop.RunFor(1.2);
  const platform::PixelImage second = Shoot("cross_promotion_video_second.png");
  EXPECT_TRUE(Near(At(second, {540, 960 + 200}), 0x22aa44)) << "a second later, the next frame";
  // About 7.7 s have passed by now, well beyond the three seconds of frames, and the closing view
  // with its install button is expected.
  loop.RunFor(6.5);
  const platform::PixelImage end = Shoot("cross_promotion_video_end.png");
  EXPECT_TRUE(world.FindActiveObject("installBtn"));
  EXPECT_TRUE(Near(At(end, {540, 180 + 20}), Rgb(theme::colors::kPrimary))) << "the install button";
}

}  // namespace
}  // namespace lumidell::shell
