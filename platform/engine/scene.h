#pragma once
// A loaded scene: a name and the root objects that belong to it. Scene references stay valid
// while the scene is loaded; keep the name, not the reference, across scene changes.

#include <memory>
#include <string>
#include <vector>

namespace lumidell::platform {

class GameObject;
class World;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  class Key {
    friend class SceneManager;
    Key() = default;
  };
  Scene(Key, World& world, std::string name, int handle);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Unique per load, so two loads of one name can be told apart.
  int handle() const { return handle_; }
  World& world() const { return world_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class World;

  World& world_;
  std::string name_;
  int handle_;
  // False while the builder runs and while the scene goes away: its objects stay inactive.
  bool awake_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace lumidell::platform
