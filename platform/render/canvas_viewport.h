#pragma once
// Where the canvas sits on the screen. The UI is laid out on a portrait reference canvas of
// 1080 x 1920 units (x to the right, y upwards, origin at the bottom-left corner: the same as UI
// world space). The screen shows it scaled to fit, centred, with bars on the longer side.
// Screen pixels have their origin at the top-left corner with y downwards, as pointer events
// report them.

#include "platform/engine/geometry.h"

namespace lumidell::platform {

inline constexpr Vec2 kReferenceCanvasSize{1080.0, 1920.0};

class CanvasViewport {
 public:
  // A screen exactly the size of the reference canvas.
  CanvasViewport() : CanvasViewport(kReferenceCanvasSize, kReferenceCanvasSize) {}
  // A screen of zero or negative size is treated as the reference size, so that nothing
  // divides by zero while a window is minimised.
  explicit CanvasViewport(Vec2 screenPixels, Vec2 referenceSize = kReferenceCanvasSize);

  Vec2 screenSize() const { return screen_; }
  Vec2 referenceSize() const { return reference_; }
  // Screen pixels per canvas unit.
  double scale() const { return scale_; }
  // The top-left corner of the canvas on the screen, in pixels.
  Vec2 offset() const { return offset_; }

  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  // A canvas rectangle as screen pixels: (x, y) is its top-left corner there.
  Rect CanvasRectToScreen(const Rect& canvas) const;

 private:
  Vec2 screen_;
  Vec2 reference_;
  double scale_ = 1.0;
  Vec2 offset_;
};

}  // namespace lumidell::platform
