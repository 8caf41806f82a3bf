#pragma once
// The loading screen: the scene "Loading" that the scene controller lays over the display while
// it changes scenes. Its LoadingSceneController shows the progress bar (a filled image, with a
// mask that follows the fill and clips the bar's shine) and fades the screen out at the end.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class Graphic;
class Image;
class World;
}  // namespace platform

class LoadingSceneController final : public platform::Component {
 public:
  static constexpr const char* kFadeTweenId = "RotateCircle";
  static constexpr double kFadeSeconds = 0.35;
  static constexpr double kMaskHeight = 60.0;

  platform::WeakRef<platform::Image> loadingForground;
  platform::WeakRef<platform::Image> loadingBackground;
  platform::WeakRef<platform::Image> background;
  platform::WeakRef<platform::Image> loadingMask;
  // The screen's other pictures (title, the bar's shine), which fade with the images.
  std::vector<platform::WeakRef<platform::Graphic>> decorations;
  // The mask's width at a full bar.
  double Fullsize = 915.0;

  // The bar at `fillPercent` (0..1).
  void UpdateLoadingBar(double fillPercent);
  // Starts the fade-out of the screen; answers 0.25, how long the caller should let it run
  // before removing the screen.
  double FadeOutScene();

  // The bar value shown now.
  double fill() const;
};

// Builds the loading screen into the scene being built (or the active scene).
LoadingSceneController& BuildLoadingScreen(platform::World& world);
// Registers "Loading" (built by BuildLoadingScreen) unless a builder of that name exists.
void RegisterLoadingScene(platform::World& world);

}  // namespace lumidell
