#pragma once
// The shapes an image draws, worked out in its own rect space: the visible part of a linear
// fill, and the fan of a radial fill. Internal to the UI module.

#include <vector>

#include "platform/engine/geometry.h"
#include "platform/render/texture.h"

namespace lumidell::platform::image_mesh {

struct Part {
  Rect rect;  // in the object's rect space
  TextureRegion region;
};

// The part of `rect` (and of the picture's `region`) a horizontal or vertical fill shows.
Part LinearFill(const Rect& rect, const TextureRegion& region, bool horizontal, int origin, double amount);

// The outline of a radial fill: the rect's centre followed by the boundary points the sweep
// passes, in sweep order. Empty for an amount of 0.
std::vector<Vec2> RadialFan(const Rect& rect, int origin, double amount, bool clockwise);

// `inner` shrunk to the proportions of `aspect` (width over height), centred.
Rect FitAspect(const Rect& inner, double aspect);

}  // namespace lumidell::platform::image_mesh
