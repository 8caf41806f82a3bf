// The loading screen during a real scene change, caught at its 0.82 hold and drawn by the
// software renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "core/app/loading_scene.h"
#include "core/app/scene_controller.h"
#include "core/ports/bundle_loading.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using platform::Color;
using platform::Rect;

// Holds a whole small game: a world with a scene controller, a frame loop on a manual clock and a
// 540 by 960 offscreen renderer. The constructor leaves Home loaded with a plain coloured canvas,
// so a test only has to ask the controller for the next scene.
class LoadingScreenshotTest : public ::testing::Test {
 protected:
  LoadingScreenshotTest() {
    auto made = platform::CreateOffscreenRenderer({540, 960});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    // A scene under the loading screen that would show through any gap.
    (void)world.scenes().RegisterScene("Home", [](platform::Scene& scene) {
      platform::GameObject& canvas = platform::CreateCanvasRoot(scene.world(), "HomeCanvas");
      canvas.AddComponent<platform::Image>().SetColor(Color::FromRgb(0x2040C0));
    });
    (void)world.scenes().RegisterScene("Next", [](platform::Scene&) {});
    controller = &world.CreateGameObject("SceneController")
                      .AddComponent<SceneController>(SceneControllerServices{.bundles = bundles});
    (void)world.scenes().LoadScene("Home");
    loop.RunFrames(2);
  }
  // The services hold a bare pointer to the renderer, and members are destroyed in reverse order,
  // so the renderer goes before the world. Taking it out first keeps the world from holding a
  // dangling pointer while it is torn down.
  ~LoadingScreenshotTest() override { world.services().Remove<platform::IRenderer>(); }

  platform::PixelImage Draw() {
    platform::CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    EXPECT_TRUE(shot.ok()) << shot.message();
    return shot.value();
  }
  // The screen pixel at a point of the canvas.
  const std::uint8_t* PixelAt(const platform::PixelImage& shot, platform::Vec2 canvasPoint) {
    const platform::Vec2 p = renderer->viewport().CanvasToScreen(canvasPoint);
    return shot.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Each channel may differ by up to 11 of 255, and alpha is ignored: 100 against 111 passes, 100
  // against 112 does not.
  static bool Near(const std::uint8_t* p, Color c) {
    return std::abs(p[0] - platform::ToByte(c.r)) < 12 && std::abs(p[1] - platform::ToByte(c.g)) < 12 &&
           std::abs(p[2] - platform::ToByte(c.b)) < 12;
  }

  NoBundleLoading bundles;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  std::unique_ptr<platform::IRenderer> renderer;
  SceneController* controller = nullptr;
};

TEST_F(LoadingScreenshotTest, TheBarHoldsAt082OverTheWholeScreen) {
  controller->LoadScene("Next", false);
  LoadingSceneController* screen = nullptr;
  // At 1/60 s a frame the hold has two simulated seconds to appear. The screen is looked up anew
  // each frame because it may not exist yet; if the hold never comes, the two asserts after the
  // loop stop the test.
  for (int frame = 0; frame < 120; ++frame) {
    loop.RunFrame();
    screen = world.FindObjectOfType<LoadingSceneController>();
    if (screen && std::abs(screen->fill() - 0.82) < 1e-9) break;
  }
  ASSERT_NE(screen, nullptr);
  ASSERT_NEAR(screen->fill(), 0.82, 1e-9);

  const platform::PixelImage shot = Draw();
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  std::set<std::uint32_t> colours;
  // Reads every seventh pixel, four bytes each. A row of 540 is not a multiple of 7, so the
  // sampled columns shift from row to row.
  for (std::size_t i = 0; i < shot.rgba.size(); i += 4 * 7) {
    colours.insert(std::uint32_t{shot.rgba[i]} << 16 | std::uint32_t{shot.rgba[i + 1]} << 8 | shot.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 50u) << "not a blank picture";

  const Rect bar = screen->loadingForground->gameObject().WorldRect();
  const double y = bar.y + bar.height * 0.25;  // below the shine
  const Color fill = screen->loadingForground->color();
  const Color back = screen->loadingBackground->color();
  // 0.78 and 0.9 lie on either side of the 0.82 edge, so a bar drawn noticeably too short or too
  // long fails one of them.
  EXPECT_TRUE(Near(PixelAt(shot, {bar.x + bar.width * 0.5, y}), fill)) << "the filled part";
  EXPECT_TRUE(Near(PixelAt(shot, {bar.x + bar.width * 0.78, y}), fill));
  EXPECT_TRUE(Near(PixelAt(shot, {bar.x + bar.width * 0.9, y}), back)) << "past 0.82 the bar is empty";
  EXPECT_TRUE(Near(PixelAt(shot, {60.0, 1800.0}), screen->background->color())) << "the home scene is covered";

  testkit::TempDir dir;
  // PNG is lossless, so the decoded file must equal the picture byte for byte.
  ASSERT_TRUE(platform::SavePng(shot, dir / "loading.png").ok());
  EXPECT_EQ(platform::DecodePng(testkit::ReadFile(dir / "loading.png")).value(), shot);
}

}  // namespace
}  // namespace lumidell
