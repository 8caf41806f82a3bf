/*
 * Passes scene changes to the engine's scene manager, saving first when the caller asks for it and
 * a save target is set.
 */
#include "core/app/engine_scenes.h"

#include "core/data/save_data.h"
#include "platform/base/log.h"
#include "platform/engine/scene_manager.h"

namespace lumidell {

void EngineScenes::LoadScene(const std::string& sceneName, bool saveData) {
  // The save's result is ignored, so the scene change goes ahead either way.
  if (saveData && saveTarget_) (void)saveTarget_->SaveData(false);
  LoadSceneDirect(sceneName);
}

void EngineScenes::LoadSceneDirect(const std::string& sceneName) {
  platform::Log::Info("Loading scene " + sceneName);
  (void)scenes_.LoadScene(sceneName, platform::LoadSceneMode::Single);
}

}  // namespace lumidell
