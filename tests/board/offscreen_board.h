#pragma once
// Board pictures: a test rig's world drawn off-screen at 540 x 960 over the board's paper
// colour, in place of the rig's null renderer while this lives.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"

namespace lumidell::boardtest {

class OffscreenBoard {
 public:
  // `fallback` is the renderer the world gets back when this goes.
  OffscreenBoard(platform::World& world, platform::GameObject& canvas, platform::IRenderer& fallback)
      : world_(world), fallback_(fallback) {
    auto made = platform::CreateOffscreenRenderer({540, 960});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer_ = std::move(made.value());
    world_.services().Set<platform::IRenderer>(renderer_.get());
    platform::GameObject& background = canvas.CreateChild("Background");
    background.SetAnchorMin({0.0, 0.0});
    background.SetAnchorMax({1.0, 1.0});
    background.AddComponent<platform::Image>().SetColor(platform::Color::FromRgb(0xE9DCC6));
    background.SetAsFirstSibling();
  }
  ~OffscreenBoard() { world_.services().Set<platform::IRenderer>(&fallback_); }
  OffscreenBoard(const OffscreenBoard&) = delete;
  OffscreenBoard& operator=(const OffscreenBoard&) = delete;

  platform::PixelImage Draw() {
    platform::CanvasRenderer(world_, *renderer_).Render();
    auto shot = renderer_->Capture();
    EXPECT_TRUE(shot.ok()) << shot.message();
    return shot.value();
  }
  platform::IRenderer* operator->() const { return renderer_.get(); }

 private:
  platform::World& world_;
  platform::IRenderer& fallback_;
  std::unique_ptr<platform::IRenderer> renderer_;
};

}  // namespace lumidell::boardtest
