/*
 * Puts a renderer that yields pixels into the world's services for as long as the object lives,
 * and lays a paper-coloured background under the canvas.
 */
#include "tests/board/offscreen_board.h"

#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"

namespace lumidell::boardtest {

OffscreenBoard::OffscreenBoard(platform::World& world, platform::GameObject& canvas, platform::IRenderer& fallback)
    : world_(world), fallback_(fallback) {
  auto made = platform::CreateOffscreenRenderer({540, 960});
  EXPECT_TRUE(made.ok()) << made.message();
  renderer_ = std::move(made.value());
  world_.services().Set<platform::IRenderer>(renderer_.get());
  platform::GameObject& background = canvas.CreateChild("Background");
  background.SetAnchorMin({0.0, 0.0});
  background.SetAnchorMax({1.0, 1.0});
  background.AddComponent<platform::Image>().SetColor(platform::Color::FromRgb(0xE9DCC6));
  // As first sibling it is drawn before the rest of the canvas and so lies behind it.
  background.SetAsFirstSibling();
}

// Runs before the members are destroyed, so the world never points at a dead renderer.
OffscreenBoard::~OffscreenBoard() { world_.services().Set<platform::IRenderer>(&fallback_); }

platform::PixelImage OffscreenBoard::Draw() {
  platform::CanvasRenderer(world_, *renderer_).Render();
  auto shot = renderer_->Capture();
  EXPECT_TRUE(shot.ok()) << shot.message();
  return shot.value();
}

}  // namespace lumidell::boardtest
