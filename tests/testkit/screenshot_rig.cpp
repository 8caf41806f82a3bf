/*
 * Renders a World's canvases off screen and measures the resulting pixels. The rig draws either
 * with a renderer it owns, swapped into the World's services for its lifetime, or with one lent by
 * its maker. Its coordinate methods turn canvas positions into picture pixels, which is the space
 * the free probe functions expect. Those probes keep no state and read only red, green and blue,
 * so alpha never affects a result.
 */
#include "tests/testkit/screenshot_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"

namespace lumidell::testkit {
namespace {

// The region as whole pixels inside the picture; an empty region means the whole picture.
struct Box {
  // x1 and y1 are exclusive, so a box with equal edges holds no pixels.
  int x0, y0, x1, y1;
};
// Fractions are cut off and edges clamped: in a 100 x 100 picture, x 10.7, y -5, width 20, height
// 10 gives columns 10 to 29 and rows 0 to 4. A region wholly outside becomes an empty box.
Box Clip(const platform::PixelImage& shot, platform::Rect region) {
  if (region.width <= 0 || region.height <= 0) return {0, 0, shot.width, shot.height};
  return {std::clamp(static_cast<int>(region.x), 0, shot.width), std::clamp(static_cast<int>(region.y), 0, shot.height),
          std::clamp(static_cast<int>(region.x + region.width), 0, shot.width),
          std::clamp(static_cast<int>(region.y + region.height), 0, shot.height)};
}

}  // namespace

ScreenshotRig::ScreenshotRig(platform::World& world, int width, int height) : world_(world) {
  auto made = platform::CreateOffscreenRenderer({width, height});
  EXPECT_TRUE(made.ok()) << made.message();
  if (!made.ok()) return;
  renderer_ = std::move(made.value());
  // Read before the replacement below; the destructor puts this pointer back, so that renderer has
  // to outlive the rig.
  before_ = world_.services().Get<platform::IRenderer>();
  world_.services().Set<platform::IRenderer>(renderer_.get());
}

ScreenshotRig::~ScreenshotRig() {
  // A lent renderer, or a failed start, changed no registration, so there is nothing to restore.
  if (!renderer_) return;
  if (before_) {
    world_.services().Set<platform::IRenderer>(before_);
  } else {
    world_.services().Remove<platform::IRenderer>();
  }
}

// Each failure yields an empty picture; a failed capture or save also fails the test, without
// stopping it.
platform::PixelImage ScreenshotRig::Shoot(const std::string& name) {
  platform::IRenderer* renderer = drawing();
  if (!renderer) return {};
  platform::CanvasRenderer(world_, *renderer).Render();
  auto shot = renderer->Capture();
  EXPECT_TRUE(shot.ok()) << shot.message();
  if (!shot.ok()) return {};
  EXPECT_TRUE(platform::SavePng(shot.value(), dir_ / name).ok()) << name;
  // This extra copy is a convenience: its result is ignored, so an unwritable folder does not fail
  // the test.
  if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR"); keep && *keep) {
    (void)platform::SavePng(shot.value(), std::filesystem::path(keep) / name);
  }
  return shot.value();
}

platform::Vec2 ScreenshotRig::ToPicture(platform::Vec2 canvasPoint) const {
  // Needs a renderer, so check ok() first.
  return drawing()->viewport().CanvasToScreen(canvasPoint);
}

platform::Rect ScreenshotRig::PictureRectOf(const platform::GameObject& object) const {
  return PictureRectOf(object.WorldRect());
}

platform::Rect ScreenshotRig::PictureRectOf(platform::Rect r) const {
  const platform::Vec2 a = ToPicture({r.x, r.y});
  const platform::Vec2 b = ToPicture({r.x + r.width, r.y + r.height});
  // Corners may swap order when an axis is flipped: y values landing on 1280 and 1180 give top
  // 1180 and height 100.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rgb ColourAt(const platform::PixelImage& shot, platform::Vec2 pixel) {
  // An empty picture reads as black; a point outside another picture reads its nearest edge pixel.
  if (shot.empty()) return {};
  const int x = std::clamp(static_cast<int>(pixel.x), 0, shot.width - 1);
  const int y = std::clamp(static_cast<int>(pixel.y), 0, shot.height - 1);
  const std::uint8_t* p = shot.PixelAt(x, y);
  return {p[0], p[1], p[2]};
}

std::size_t DistinctColours(const platform::PixelImage& shot, platform::Rect region, int step) {
  const Box box = Clip(shot, region);
  std::set<std::uint32_t> seen;
  // step must be positive for the loops to advance. At 3, a 100 x 100 region takes 34 x 34
  // samples.
  for (int y = box.y0; y < box.y1; y += step) {
    for (int x = box.x0; x < box.x1; x += step) {
      const std::uint8_t* p = shot.PixelAt(x, y);
      seen.insert(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  return seen.size();
}

double ShareOf(const platform::PixelImage& shot, Rgb colour, int tolerance, platform::Rect region) {
  const Box box = Clip(shot, region);
  std::size_t near = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t* p = shot.PixelAt(x, y);
      ++all;
      if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
          std::abs(p[2] - colour.b) <= tolerance) {
        ++near;
      }
    }
  }
  // An empty box gives 0 instead of a division by zero.
  return all == 0 ? 0.0 : static_cast<double>(near) / static_cast<double>(all);
}

double ShareChanged(const platform::PixelImage& a, const platform::PixelImage& b) {
  // Pictures that cannot be compared count as wholly changed; otherwise a difference of one in a
  // channel is enough.
  if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++changed;
  }
  return static_cast<double>(changed) / static_cast<double>(a.rgba.size() / 4);
}

InkCount CountInk(const platform::PixelImage& shot, const std::vector<platform::Rect>& boxes) {
  InkCount count;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* p = shot.PixelAt(x, y);
      // Near-magenta passes, such as 230, 40, 230, but an edge blended half with white, about 255,
      // 128, 255, does not.
      if (p[0] < 230 || p[1] > 40 || p[2] < 230) continue;
      bool inBox = false;
      // Box borders count as inside, and a pixel in overlapping boxes is counted once.
      for (const platform::Rect& b : boxes) inBox = inBox || (x >= b.x && x <= b.xMax() && y >= b.y && y <= b.yMax());
      if (inBox) {
        ++count.inside;
      } else if (count.outside.size() < 5) {
        // The list stops at five, so its size is not the total spilled.
        count.outside.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    }
  }
  return count;
}

}  // namespace lumidell::testkit
