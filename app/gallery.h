#pragma once
// The widget gallery: one screen with every kind of UI piece the game is built from, for trying
// the presentation layer by hand (`lumidell --scene gallery`) and as the fixture of the
// screenshot and input tests.
//
//   - a 7 x 9 board of emoji tiles under "GalleryCanvas/Board"; slot objects are named by their
//     cell "x_y" (x from the left, y from the top row), each holding one tile named "Tile".
//     Tiles are dragged between slots; a drop on another tile swaps the two.
//   - a scroll list of text rows ("GalleryCanvas/List"), a toggle ("GalleryCanvas/Toggle"), a
//     text field ("GalleryCanvas/Field"), and a button ("GalleryCanvas/OpenPanel") that opens a
//     panel ("GalleryCanvas/Panel") with a close button.
// Nothing in it moves by itself, so a capture of it is the same every time.

#include <functional>

namespace lumidell::platform {
class GameObject;
class World;
}  // namespace lumidell::platform

namespace lumidell::app {

inline constexpr const char* kGallerySceneName = "gallery";

// How the panel opens and closes. Empty hooks show and hide it at once; the animation layer
// plugs its "Appear" and "Disappear" in here.
struct GalleryHooks {
  std::function<void(platform::GameObject& panel)> showPanel;
  std::function<void(platform::GameObject& panel)> hidePanel;
};

// Builds the gallery in the scene being built (or the active scene); returns its canvas root.
platform::GameObject& BuildGallery(platform::World& world, const GalleryHooks& hooks = {});
// Registers the scene "gallery", built by BuildGallery.
void RegisterGalleryScene(platform::World& world, GalleryHooks hooks = {});

}  // namespace lumidell::app
