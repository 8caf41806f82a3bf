// The widget gallery drawn by the software renderer, as `lumidell --screenshot` draws it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/gallery.h"
#include "platform/base/clock.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

// Builds the gallery afresh for each test and runs two frames of the main loop, so a test only has
// to call Draw.
class GalleryScreenshotTest : public ::testing::Test {
 protected:
  GalleryScreenshotTest() {
    auto made = CreateOffscreenRenderer({540, 960});
    // A fatal assertion cannot be used here, because it would return from a constructor.
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    // The world only borrows the renderer. It is registered before the gallery is built and the
    // frames run, so both have it in place.
    world.services().Set<IRenderer>(renderer.get());
    canvas = &app::BuildGallery(world);
    MainLoop(world, clock).RunFrames(2);
  }
  // Members are destroyed in reverse order, the renderer before the world. Without this the world
  // would hold a dangling pointer while it is torn down.
  ~GalleryScreenshotTest() override { world.services().Remove<IRenderer>(); }

  PixelImage Draw() {
    CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    EXPECT_TRUE(shot.ok()) << shot.message();
    return shot.value();
  }
  // The screen pixel at the centre of an object.
  const std::uint8_t* PixelAtCentreOf(const PixelImage& shot, const std::string& path) {
    // WorldRect is in canvas units with y upwards, so the centre goes through the viewport to
    // become a pixel. The path must exist, as the result of Find is used unchecked.
    const Rect r = canvas->Find(path)->WorldRect();
    const Vec2 p = renderer->viewport().CanvasToScreen({r.x + r.width / 2.0, r.y + r.height / 2.0});
    return shot.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  ManualClock clock;
  World world{clock};
  std::unique_ptr<IRenderer> renderer;
  GameObject* canvas = nullptr;
};

TEST_F(GalleryScreenshotTest, ShowsTheBoardInColourAndDrawsTheSameFrameTheSameWay) {
  const PixelImage shot = Draw();
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);

  std::set<std::uint32_t> colours;
  // Four bytes a pixel, so this looks at every seventh pixel, and alpha is left out of the colour.
  for (std::size_t i = 0; i < shot.rgba.size(); i += 4 * 7) {
    colours.insert(std::uint32_t{shot.rgba[i]} << 16 | std::uint32_t{shot.rgba[i + 1]} << 8 | shot.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 200u) << "not a blank picture";

  const Color background = canvas->Find("Background")->GetComponent<Image>()->color();
  for (const char* tile : {"Board/0_0/Tile", "Board/3_4/Tile", "Board/6_8/Tile"}) {
    SCOPED_TRACE(tile);
    const std::uint8_t* p = PixelAtCentreOf(shot, tile);
    // Grey has equal channels and a spread of 0; a pixel of 200, 100, 90 has 110.
    const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
    EXPECT_GT(spread, 60) << "a colourful emoji, not grey";
    EXPECT_FALSE(p[0] == ToByte(background.r) && p[1] == ToByte(background.g) && p[2] == ToByte(background.b));
  }

  // Captures again without rendering, which shows that reading the frame leaves it alone. The next
  // check renders anew.
  EXPECT_EQ(renderer->Capture().value(), shot) << "a second capture of the frame";
  EXPECT_EQ(Draw(), shot) << "the frame drawn again";

  testkit::TempDir dir;
  ASSERT_TRUE(SavePng(shot, dir / "gallery.png").ok());
  EXPECT_EQ(DecodePng(testkit::ReadFile(dir / "gallery.png")).value(), shot);
}

}  // namespace
}  // namespace lumidell::platform
