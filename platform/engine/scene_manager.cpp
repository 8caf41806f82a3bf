/*
 * Carries out queued scene loads and unloads. The public calls put an operation in queue_, Step
 * takes it from the front, Advance does its next part, and Complete runs its callbacks after it
 * has left the queue. A scene's awake_ flag is off while its objects are being built or destroyed,
 * so they stay inactive then. PerformLoad lists the new scene in loaded_ before it unloads old
 * ones, which leaves active_ a scene to fall back on.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

SceneManager::SceneManager(World& world) : world_(world) {
  // Kept out of loaded_, so lookups by name, the scene count and unload requests don't reach it.
  kept_ = MakeScene(std::string(kKeptSceneName));
  loaded_.push_back(MakeScene(std::string(kFirstSceneName)));
  active_ = loaded_.front().get();
}

SceneManager::~SceneManager() = default;

std::unique_ptr<Scene> SceneManager::MakeScene(std::string name) {
  return std::make_unique<Scene>(Scene::Key{}, world_, std::move(name), ++lastHandle_);
}

Status SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  if (name.empty() || name == kKeptSceneName || !builder) {
    std::string message = "Scene '" + name + "' not registered: it needs a name of its own and a builder";
    Log::Error(message);
    return Error{std::move(message)};
  }
  builders_[std::move(name)] = std::move(builder);
  return Status::Ok();
}

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::shared_ptr<AsyncOperation> SceneManager::MakeOperation(AsyncOperation::Kind kind, const std::string& name,
                                                            LoadSceneMode mode, bool async) {
  return std::make_shared<AsyncOperation>(AsyncOperation::Key{}, kind, name, mode, async, world_.tickIndex());
}

void SceneManager::Fail(AsyncOperation& op, std::string message) {
  Log::Error(message);
  op.failed_ = true;
  op.done_ = true;
  op.error_ = std::move(message);
}

Status SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    std::string message = "Scene '" + name + "' couldn't be loaded: no scene of that name is registered";
    Log::Error(message);
    return Error{std::move(message)};
  }
  queue_.push_back(MakeOperation(AsyncOperation::Kind::Load, name, mode, false));
  return Status::Ok();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = MakeOperation(AsyncOperation::Kind::Load, name, mode, true);
  if (!IsRegistered(name)) {
    Fail(*op, "Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
  } else {
    queue_.push_back(op);
  }
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  // The name is not checked yet, because a load ahead in the queue may still bring the scene in.
  // The mode is a filler that PerformUnload does not read.
  auto op = MakeOperation(AsyncOperation::Kind::Unload, name, LoadSceneMode::Additive, true);
  queue_.push_back(op);
  return op;
}

Status SceneManager::SetActiveScene(const std::string& name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    std::string message = "Scene '" + name + "' can't be made active: it is not loaded";
    Log::Error(message);
    return Error{std::move(message)};
  }
  active_ = scene;
  return Status::Ok();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& scene : loaded_) {
    if (scene->name() == name) return scene.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::AllScenes() const {
  std::vector<Scene*> all;
  all.reserve(loaded_.size() + 1);
  for (const auto& scene : loaded_) all.push_back(scene.get());
  all.push_back(kept_.get());
  return all;
}

void SceneManager::Step() {
  while (!queue_.empty()) {
    std::shared_ptr<AsyncOperation> op = queue_.front();
    // Asked for during this frame (by a builder or a callback of this very step): next frame.
    if (op->requestTick_ >= world_.tickIndex()) break;
    if (!Advance(*op)) break;
    queue_.pop_front();
    Complete(*op);
  }
}

bool SceneManager::Advance(AsyncOperation& op) {
  if (op.kind_ == AsyncOperation::Kind::Unload) {
    PerformUnload(op);
    return true;
  }
  // The first turn of an async load only reports 0.9: asked for in tick 7, it gets there in tick 8
  // and is built in tick 9 at the earliest.
  if (op.async_ && !op.prepared_) {
    op.prepared_ = true;
    op.progress_ = 0.9;
    return false;
  }
  if (op.async_ && !op.allowSceneActivation_) return false;
  PerformLoad(op);
  return true;
}

void SceneManager::Complete(AsyncOperation& op) {
  // Taken out first, so a callback that adds another to the operation can't disturb the loop.
  auto callbacks = std::move(op.callbacks_);
  op.callbacks_.clear();
  World::CallbackScope scope(world_);
  for (auto& callback : callbacks) callback(op);
}

void SceneManager::DestroyRoots(Scene& scene) {
  // Hooks of the dying objects may make new ones here; those stay inactive (the scene is not
  // awake) and go in the next round, so this ends.
  while (!scene.roots_.empty()) {
    // Weak, because destroying one root may run hooks that destroy others or move them to another
    // scene; both are skipped.
    std::vector<WeakRef<GameObject>> roots;
    for (const auto& root : scene.roots_) roots.emplace_back(*root);
    for (const auto& ref : roots) {
      if (GameObject* root = ref.get(); root && &root->scene() == &scene) world_.DestroyNow(*root);
    }
  }
}

void SceneManager::Unload(Scene& scene) {
  scene.awake_ = false;
  DestroyRoots(scene);
  {
    World::CallbackScope scope(world_);
    sceneUnloaded.Emit(scene);
  }
  // Listeners of the signal may have made objects in the dying scene.
  DestroyRoots(scene);
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& s) { return s.get() == &scene; });
  std::unique_ptr<Scene> gone = std::move(*it);
  loaded_.erase(it);
  // With Boot active beside A, a Single load of B moves active_ to A when Boot goes and to B when
  // A goes.
  if (active_ == &scene) active_ = loaded_.empty() ? kept_.get() : loaded_.front().get();
}

void SceneManager::PerformLoad(AsyncOperation& op) {
  SceneBuilder builder = builders_.at(op.sceneName_);  // a copy: the builder may re-register its name
  std::vector<Scene*> previous;
  for (const auto& scene : loaded_) previous.push_back(scene.get());

  loaded_.push_back(MakeScene(op.sceneName_));
  Scene& scene = *loaded_.back();
  scene.awake_ = false;
  if (op.mode_ == LoadSceneMode::Single) {
    for (Scene* old : previous) Unload(*old);
    active_ = &scene;
  }

  // Sends new root objects to this scene through SceneForNewObjects, which matters for an Additive
  // load, where active_ is another scene. Set only after the unloads, so objects made by hooks of
  // dying ones don't land in the new scene as part of its build.
  building_ = &scene;
  {
    World::CallbackScope scope(world_);
    builder(scene);
  }
  building_ = nullptr;

  scene.awake_ = true;
  // A list of its own, as waking one root may create or destroy others.
  std::vector<WeakRef<GameObject>> roots;
  for (const auto& root : scene.roots_) roots.emplace_back(*root);
  for (const auto& ref : roots) {
    if (GameObject* root = ref.get()) root->RefreshActive();
  }
  // Marked before the signal, so sceneLoaded listeners see a finished operation; its own callbacks
  // follow from Step.
  op.progress_ = 1.0;
  op.done_ = true;
  World::CallbackScope scope(world_);
  sceneLoaded.Emit(scene, op.mode_);
}

void SceneManager::PerformUnload(AsyncOperation& op) {
  Scene* scene = GetSceneByName(op.sceneName_);
  if (!scene) {
    Fail(op, "Scene '" + op.sceneName_ + "' couldn't be unloaded: it is not loaded");
    return;
  }
  // Tested at the operation's turn: with two scenes loaded and an unload queued for each, the
  // first succeeds and the second fails here.
  if (loaded_.size() == 1) {
    Fail(op, "Scene '" + op.sceneName_ + "' couldn't be unloaded: it is the last loaded scene");
    return;
  }
  Unload(*scene);
  op.progress_ = 1.0;
  op.done_ = true;
}

void SceneManager::DestroyEverything() {
  // Pending operations are dropped without running or calling back.
  queue_.clear();
  // All scenes are put to sleep before the first object goes, so what hooks make in any of them
  // stays inactive.
  for (Scene* scene : AllScenes()) scene->awake_ = false;
  for (Scene* scene : AllScenes()) DestroyRoots(*scene);
  // Hooks of the last objects may have made new (inactive) ones in scenes already emptied.
  for (Scene* scene : AllScenes()) DestroyRoots(*scene);
}

}  // namespace lumidell::platform
