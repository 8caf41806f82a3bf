#pragma once
// Board pictures: a test rig's world drawn off-screen at 540 x 960 over the board's paper
// colour, in place of the rig's null renderer while this lives.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/sdl_renderer.h"

namespace lumidell::boardtest {

class OffscreenBoard {
 public:
  // `fallback` is the renderer the world gets back when this goes.
  OffscreenBoard(platform::World& world, platform::GameObject& canvas, platform::IRenderer& fallback);
  ~OffscreenBoard();
  OffscreenBoard(const OffscreenBoard&) = delete;
  OffscreenBoard& operator=(const OffscreenBoard&) = delete;

  platform::PixelImage Draw();
  platform::IRenderer* operator->() const { return renderer_.get(); }

 private:
  platform::World& world_;
  platform::IRenderer& fallback_;
  std::unique_ptr<platform::IRenderer> renderer_;
};

}  // namespace lumidell::boardtest
