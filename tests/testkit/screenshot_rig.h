#pragma once
// Pictures of a test's World: an off-screen software renderer in place of the World's renderer
// while the rig lives, the shot of every canvas as a picture (kept in LUMIDELL_SHOT_DIR when that
// is set, to look at), and probes of what a picture shows, so a screenshot test asserts colours
// and regions rather than that a file was written.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/geometry.h"
#include "platform/engine/world.h"
#include "platform/render/pixel_image.h"
#include "platform/render/renderer.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::testkit {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class ScreenshotRig {
 public:
  // Draws `world` at `width` x `height` pixels; the World gets its renderer before back after.
  ScreenshotRig(platform::World& world, int width, int height);
  // Draws `world` with an off-screen renderer its maker already holds (and registered).
  ScreenshotRig(platform::World& world, platform::IRenderer& offscreen) : world_(world), shared_(&offscreen) {}
  ~ScreenshotRig();
  ScreenshotRig(const ScreenshotRig&) = delete;
  ScreenshotRig& operator=(const ScreenshotRig&) = delete;

  // False (with the test failed) when no off-screen renderer could be made.
  bool ok() const { return drawing() != nullptr; }
  platform::IRenderer& renderer() { return *drawing(); }

  // Draws every canvas of the World and captures the picture, saved as `name` (a PNG file name).
  platform::PixelImage Shoot(const std::string& name);

  // Where a canvas point, an object's rectangle or a canvas rectangle lands on the picture, in pixels.
  platform::Vec2 ToPicture(platform::Vec2 canvasPoint) const;
  platform::Rect PictureRectOf(const platform::GameObject& object) const;
  platform::Rect PictureRectOf(platform::Rect canvasRect) const;

 private:
  platform::IRenderer* drawing() const { return shared_ ? shared_ : renderer_.get(); }

  platform::World& world_;
  platform::IRenderer* shared_ = nullptr;
  platform::IRenderer* before_ = nullptr;
  std::unique_ptr<platform::IRenderer> renderer_;
  TempDir dir_;
};

// The colour of one pixel (clamped to the picture).
Rgb ColourAt(const platform::PixelImage& shot, platform::Vec2 pixel);
// Distinct colours in a region of the picture (the whole by default), sampling every `step`-th
// pixel of each row and line: a cheap measure of how much is drawn there.
std::size_t DistinctColours(const platform::PixelImage& shot, platform::Rect region = {}, int step = 3);
// The share of the region's pixels within `tolerance` (per channel) of `colour`.
double ShareOf(const platform::PixelImage& shot, Rgb colour, int tolerance, platform::Rect region = {});
// The share of pixels that differ between two pictures of the same size.
double ShareChanged(const platform::PixelImage& a, const platform::PixelImage& b);

// The texts of a panel drawn in magenta ink (0xFF00FF) for a check that none spills out of its box.
struct InkCount {
  int inside = 0;                    // ink pixels within some box
  std::vector<std::string> outside;  // the first five elsewhere, as "x,y"
};
InkCount CountInk(const platform::PixelImage& shot, const std::vector<platform::Rect>& boxes);

}  // namespace lumidell::testkit
