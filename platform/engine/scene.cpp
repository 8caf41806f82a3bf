/*
 * Sets up a scene and lists its root objects as plain pointers, while the scene keeps ownership.
 */
#include "platform/engine/scene.h"

#include "platform/engine/game_object.h"

namespace lumidell::platform {

Scene::Scene(Key, World& world, std::string name, int handle)
    : world_(world), name_(std::move(name)), handle_(handle) {}

// Defined here because destroying roots_ needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.push_back(root.get());
  return roots;
}

}  // namespace lumidell::platform
