#pragma once
// Scene changes as the data code asks for them: through the scene controller (with the loading
// screen, which also loads the queued room bundles), or the title scene at once.

#include <string>

namespace lumidell {

class IScenes {
 public:
  virtual ~IScenes() = default;
  // A change with the loading screen; with `saveData` the save is written (no upload) first.
  virtual void LoadScene(const std::string& sceneName, bool saveData) = 0;
  // The scene at once as the only scene, without the loading screen.
  virtual void LoadSceneDirect(const std::string& sceneName) = 0;
};

}  // namespace lumidell
