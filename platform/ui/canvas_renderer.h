#pragma once
// Draws a world's UI with a renderer: every canvas, in sorting and hierarchy order, each graphic
// with the alpha of its canvas groups and clipped by the masks above it.

#include "platform/render/color.h"

namespace lumidell::platform {

class IRenderer;
class World;

class CanvasRenderer {
 public:
  CanvasRenderer(World& world, IRenderer& renderer) : world_(world), renderer_(renderer) {}

  Color background() const { return background_; }
  void SetBackground(Color color) { background_ = color; }

  // BeginFrame and the UI; presenting is the caller's (a screenshot is taken in between).
  void Render();
  // The UI alone, into a frame already begun.
  void DrawUi();

 private:
  World& world_;
  IRenderer& renderer_;
  Color background_ = Color::FromRgb(0x1E1A2E);
};

}  // namespace lumidell::platform
