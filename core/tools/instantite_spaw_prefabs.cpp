/*
 * Warms the scene's object pool when the component starts; each call looks the pool up anew and,
 * if there is none, logs an error and preloads nothing.
 */
#include "core/tools/instantite_spaw_prefabs.h"

#include "core/tools/smart_pool.h"
#include "platform/base/log.h"

namespace lumidell::hollern::tools {

void InstantiteSpawPrefabs::PreloadResource(std::string_view pathFolder, int numberPreload) {
  SmartPool* pool = Singleton<SmartPool>::Instance(world());
  if (!pool) {
    platform::Log::Error("InstantiteSpawPrefabs: the scene has no object pool");
    return;
  }
  pool->PreloadResource(pathFolder, numberPreload);
}

void InstantiteSpawPrefabs::Start() {
  SmartPool* pool = Singleton<SmartPool>::Instance(world());
  if (!pool) {
    platform::Log::Error("InstantiteSpawPrefabs: the scene has no object pool");
    return;
  }
  pool->Preload(fpItem, kBoardItems);
  // Preload tops up to a count, so an effect listed twice still ends with five kept copies.
  for (const TemplateRef& effect : fpItemEffect) pool->Preload(effect, kEachEffect);
}

}  // namespace lumidell::hollern::tools
