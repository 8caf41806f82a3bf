#pragma once
// Named scenes made by C++ builder functions, loaded the engine's way.
//
// - Nothing happens inside a load or unload call: the request is queued and performed at the
//   scene step of a later frame (after input and the time update, before Start and Update), so
//   a change asked for in the middle of some operation never runs inside it.
// - Requests run one at a time in the order asked; a load held by allowSceneActivation holds
//   the ones behind it. An async load takes at least two frames: one to reach 0.9, one to
//   activate.
// - Single: every object of the loaded scenes is destroyed, except the kept ones
//   (World::DontDestroyOnLoad), then the new scene is built and becomes the active scene.
//   Additive: the scene is built beside the others; the active scene does not change.
// - A scene's objects wake (Awake, OnEnable) together once its builder has returned; then
//   `sceneLoaded` is emitted, and Start follows in the same frame.
// - The world starts with one empty scene, "Boot", for what the app makes before any load.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/scene.h"
#include "platform/engine/signal.h"

namespace lumidell::platform {

class World;

// Makes the scene's objects: roots made with World::CreateGameObject while it runs belong to
// the scene being built.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  static constexpr std::string_view kFirstSceneName = "Boot";
  static constexpr std::string_view kKeptSceneName = "DontDestroyOnLoad";

  explicit SceneManager(World& world);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Registering a name again replaces its builder.
  Status RegisterScene(std::string name, SceneBuilder builder);
  bool IsRegistered(std::string_view name) const;

  // An unknown name is an error (logged); nothing is queued.
  Status LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // An unknown name gives an operation that has already failed (logged).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads the oldest loaded scene of that name. Fails when none is loaded when its turn comes,
  // or when it is the last loaded scene.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  Scene& GetActiveScene() const { return *active_; }
  Status SetActiveScene(const std::string& name);
  bool IsLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }
  // The oldest loaded scene of that name, or nullptr. The kept objects' scene is not listed.
  Scene* GetSceneByName(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  // nullptr when out of range.
  Scene* GetSceneAt(int index) const {
    return index >= 0 && index < sceneCount() ? loaded_[static_cast<std::size_t>(index)].get() : nullptr;
  }

  // After a scene was built and woken.
  Signal<Scene&, LoadSceneMode> sceneLoaded;
  // After a scene's objects were destroyed, just before the scene itself goes.
  Signal<Scene&> sceneUnloaded;

 private:
  friend class World;

  std::unique_ptr<Scene> MakeScene(std::string name);
  std::shared_ptr<AsyncOperation> MakeOperation(AsyncOperation::Kind kind, const std::string& name, LoadSceneMode mode,
                                                bool async);
  static void Fail(AsyncOperation& op, std::string message);
  void Complete(AsyncOperation& op);
  // Does the next part of the operation's work; true once it has ended.
  bool Advance(AsyncOperation& op);
  void PerformLoad(AsyncOperation& op);
  void PerformUnload(AsyncOperation& op);
  void DestroyRoots(Scene& scene);
  void Unload(Scene& scene);

  // World's side.
  void Step();
  Scene& SceneForNewObjects() const { return building_ ? *building_ : *active_; }
  Scene& keptScene() const { return *kept_; }
  std::vector<Scene*> AllScenes() const;  // loaded ones in load order, then the kept one
  void DestroyEverything();

  World& world_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> kept_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  std::deque<std::shared_ptr<AsyncOperation>> queue_;
  int lastHandle_ = 0;
};

}  // namespace lumidell::platform
