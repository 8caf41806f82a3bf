/*
 * Fits the reference canvas into the screen once, in the constructor, and then converts points and
 * rectangles between the two by the stored scale and offset.
 */
#include "platform/render/canvas_viewport.h"

#include <algorithm>

namespace lumidell::platform {

CanvasViewport::CanvasViewport(Vec2 screenPixels, Vec2 referenceSize)
    : screen_(screenPixels), reference_(referenceSize) {
  if (reference_.x <= 0.0 || reference_.y <= 0.0) reference_ = kReferenceCanvasSize;
  // Must follow the reference check, since a bad screen size falls back on the reference.
  if (screen_.x <= 0.0 || screen_.y <= 0.0) screen_ = reference_;
  // The smaller ratio keeps the whole canvas visible: 1920 x 1080 pixels give min(1.78, 0.5625) =
  // 0.5625, with side bars of 656.25 pixels.
  scale_ = std::min(screen_.x / reference_.x, screen_.y / reference_.y);
  offset_ = {(screen_.x - reference_.x * scale_) / 2.0, (screen_.y - reference_.y * scale_) / 2.0};
}

Vec2 CanvasViewport::ScreenToCanvas(Vec2 screen) const {
  // Nothing is clamped, so a point on the bars gives coordinates outside the canvas.
  return {(screen.x - offset_.x) / scale_, reference_.y - (screen.y - offset_.y) / scale_};
}

Vec2 CanvasViewport::CanvasToScreen(Vec2 canvas) const {
  return {offset_.x + canvas.x * scale_, offset_.y + (reference_.y - canvas.y) * scale_};
}

Rect CanvasViewport::CanvasRectToScreen(const Rect& canvas) const {
  const Vec2 topLeft = CanvasToScreen({canvas.x, canvas.yMax()});
  return {topLeft.x, topLeft.y, canvas.width * scale_, canvas.height * scale_};
}

}  // namespace lumidell::platform
