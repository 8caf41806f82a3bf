#pragma once
// The shape of the screen the game is shown on, for the layout adjusters.

#include "platform/engine/geometry.h"

namespace lumidell::platform {
class World;
}

namespace lumidell::shell {

enum class ScreenRotation { Portrait = 0, Landscape = 1 };

// The screen's size in pixels: the renderer's, else the input's, else the reference canvas.
platform::Vec2 ScreenPixels(platform::World& world);
// Landscape: width / height; Portrait: height / width. 1 for a screen without a size.
float MeasuredRatio(platform::World& world, ScreenRotation rotation);

}  // namespace lumidell::shell
