#pragma once
// Scene changes straight through the engine's scene manager, until the scene controller with its
// loading screen exists: both kinds of change load the scene as the only one.

#include <string>

#include "core/ports/scenes.h"

namespace lumidell {

namespace platform {
class SceneManager;
}

class ISaveData;

class EngineScenes final : public IScenes {
 public:
  explicit EngineScenes(platform::SceneManager& scenes) : scenes_(scenes) {}

  // Where a change that asks for a save writes it; none is written while unset.
  void SetSaveTarget(ISaveData* target) { saveTarget_ = target; }

  void LoadScene(const std::string& sceneName, bool saveData) override;
  void LoadSceneDirect(const std::string& sceneName) override;

 private:
  platform::SceneManager& scenes_;
  ISaveData* saveTarget_ = nullptr;
};

}  // namespace lumidell
