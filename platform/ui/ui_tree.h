#pragma once
// The graphics of a world in the order they are drawn, each with what its ancestors impose:
// the canvas groups' alpha and raycast blocking, and the clip of the masks above it. The
// renderer draws this list front to back; the event system hit-tests it back to front.

#include <optional>
#include <vector>

#include "platform/engine/geometry.h"

namespace lumidell::platform {

class Graphic;
class World;

struct UiElement {
  Graphic* graphic = nullptr;
  float groupAlpha = 1.0f;
  bool blocksRaycasts = true;
  bool drawn = true;         // false for the graphic of a mask that hides it
  std::optional<Rect> clip;  // world space; may be empty (then nothing shows or is hit)
};

std::vector<UiElement> CollectUiElements(const World& world);

// The world point lies inside the clip (no clip contains everything).
inline bool InsideClip(const std::optional<Rect>& clip, Vec2 point) {
  return !clip || (clip->width > 0.0 && clip->height > 0.0 && clip->Contains(point));
}

}  // namespace lumidell::platform
