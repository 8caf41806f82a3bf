#pragma once
// What the player sees and touches: the renderer (a window, or off-screen, or nothing), the
// input from SDL, the Input service and the event system on the app's world, and the drawing of
// every frame. Also the widget gallery scene, the --scene option and --screenshot.
//
// Call StartPresentation after App::Init and keep the result until App::Run has returned; it
// must go before the App (it unhooks itself from the world).

#include <memory>

#include "platform/base/result.h"

namespace lumidell::platform {
class IRenderer;
class Input;
class EventSystem;
}  // namespace lumidell::platform

namespace lumidell::app {

class App;
struct PlayScript;

class Presentation {
 public:
  virtual ~Presentation() = default;
  virtual platform::IRenderer& renderer() = 0;
  virtual platform::Input& input() = 0;
  virtual platform::EventSystem& events() = 0;
  // 0; 1 when the --screenshot could not be saved; 3 when a played script failed; 4 when the
  // bot got stuck.
  virtual int exitCode() const = 0;
};

// Renderer choice: a window unless --headless; with --headless, or when no window can open, an
// off-screen picture when a screenshot is wanted and no drawing at all otherwise. Registers the
// "gallery" scene and loads the scene named by --scene. With --screenshot PATH, the first frame
// drawn after start-up (after the --scene has loaded) is written to PATH as a PNG and the run
// ends.
//
// With `script` (--play) the script is played after every frame (see script_player.h): its taps
// and drags take the place of the device's input, and the run ends with the script. A script
// that takes screenshots headless gets the off-screen picture, drawn only for the frames it
// captures.
platform::Result<std::unique_ptr<Presentation>> StartPresentation(App& app, const PlayScript* script = nullptr);

}  // namespace lumidell::app
