/*
 * Runs the frame and carries out the creation, search and destruction of objects. Destroy only
 * queues an entry with a due time; RunDestroys, near the end of Tick, hands due entries to
 * DestroyNow, which DestroyImmediate calls directly when no frame or callback is running. The
 * passes share live_: RegisterLive appends to it, UnregisterLive blanks a slot, and RunUpdates
 * closes the gaps once its loop is over.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace lumidell::platform {

World::World(const IMonotonicClock& clock)
    : time_(clock),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)) {}

World::~World() {
  // Objects go while the scheduler still exists, because DestroyNow calls routines_->StopAll.
  scenes_->DestroyEverything();
  routines_->StopEverything();
  pendingDestroys_.clear();
}

GameObject& World::CreateGameObject(std::string name) {
  Scene& scene = scenes_->SceneForNewObjects();
  scene.roots_.push_back(std::make_unique<GameObject>(GameObject::Key{}, *this, scene, nullptr, std::move(name)));
  GameObject& created = *scene.roots_.back();
  created.RefreshActive();
  return created;
}

namespace {

// Negative, NaN and infinite delays all become 0, so an infinite delay means the next destroy
// pass, not never; 1.5 stays 1.5.
double DelayOrZero(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

void World::Destroy(GameObject& object, double delaySeconds) {
  if (object.destroying_) return;
  // The entry holds weak handles, so asking twice is harmless: after Destroy(x, 5) and Destroy(x),
  // the second entry destroys x this frame and the first is left empty for RunDestroys to drop.
  pendingDestroys_.push_back({object, {}, time_.time() + DelayOrZero(delaySeconds)});
}

void World::Destroy(Component& component, double delaySeconds) {
  if (component.destroying_) return;
  pendingDestroys_.push_back({{}, component, time_.time() + DelayOrZero(delaySeconds)});
}

void World::DestroyImmediate(GameObject& object) {
  if (ticking_ || callbackDepth_ > 0) {
    Log::Warning("DestroyImmediate of '" + object.name() +
                 "' from inside a frame or callback: destroyed at the end of the frame");
    Destroy(object);
    return;
  }
  DestroyNow(object);
}

void World::DestroyImmediate(Component& component) {
  if (ticking_ || callbackDepth_ > 0) {
    Log::Warning("DestroyImmediate of a component of '" + component.gameObject().name() +
                 "' from inside a frame or callback: destroyed at the end of the frame");
    Destroy(component);
    return;
  }
  DestroyNow(component);
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.parent()) {
    Log::Warning("DontDestroyOnLoad only keeps root objects; '" + object.name() + "' has a parent");
    return;
  }
  Scene& kept = scenes_->keptScene();
  if (object.destroying_ || object.scene_ == &kept) return;
  auto& from = object.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
  // Ownership is taken out before the erase, which would otherwise free the object along with its
  // slot.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  kept.roots_.push_back(std::move(owned));
  object.SetSceneOfSubtree(kept);
  object.RefreshActive();
}

InvokeHandle World::Invoke(const Object& owner, double seconds, std::function<void()> callback, bool ignoreTimeScale) {
  return routines_->Invoke(owner, seconds, std::move(callback), ignoreTimeScale);
}

void World::CancelInvoke(InvokeHandle handle) { routines_->CancelInvoke(handle); }
void World::CancelInvokes(const Object& owner) { routines_->CancelInvokes(owner); }

void World::ForEachObject(const std::function<bool(const GameObject&)>& visit) const {
  for (Scene* scene : scenes_->AllScenes()) {
    for (const auto& root : scene->roots_) {
      if (!root->Visit(true, visit)) return;
    }
  }
}

GameObject* World::FindActiveObject(std::string_view name) const {
  const GameObject* found = nullptr;
  ForEachObject([&](const GameObject& go) {
    if (go.activeInHierarchy() && go.name() == name) found = &go;
    return found == nullptr;
  });
  return const_cast<GameObject*>(found);
}

void World::RegisterLive(Component& component) {
  // The slot is the component's index in live_, and -1 means not listed.
  component.liveSlot_ = static_cast<int>(live_.size());
  live_.push_back(&component);
}

void World::UnregisterLive(Component& component) {
  // The slot is blanked, not erased, because RunStarts and RunUpdates may be walking live_ by
  // index and an erase would shift the entries after it.
  if (component.liveSlot_ >= 0) live_[static_cast<std::size_t>(component.liveSlot_)] = nullptr;
  component.liveSlot_ = -1;
}

void World::DestroyNow(GameObject& object) {
  if (object.destroying_) return;
  std::vector<WeakRef<GameObject>> subtree;
  object.Visit(true, [&](const GameObject& go) {
    subtree.emplace_back(const_cast<GameObject&>(go));
    return true;
  });
  // The whole subtree is marked before the first hook runs, so a Destroy that a hook asks for on
  // one of these objects returns at once.
  for (const auto& ref : subtree) ref->destroying_ = true;

  // OnDisable top-down and routines stopped: the same path as a deactivation.
  object.RefreshActive();

  for (const auto& ref : subtree) {
    GameObject* go = ref.get();
    if (!go) continue;
    // The index and the size read anew each time allow for an OnDestroy hook adding components to
    // this object, which may reallocate components_.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      c.destroying_ = true;
      c.RefreshLive();
      routines_->StopAll(c);
      c.CallOnDestroy();
      // Stops whatever routines the OnDestroy hook itself has just started.
      routines_->StopAll(c);
    }
  }

  // Handles go empty before any memory is released, so no destructor sees a half-dead tree as
  // alive. Hooks above may have added children or components: walk the tree as it is now.
  object.Visit(true, [](const GameObject& go) {
    for (const auto& c : go.components_) c->ExpireHandles();
    const_cast<GameObject&>(go).ExpireHandles();
    return true;
  });

  auto& siblings = object.Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);

  // A component destructor that calls DestroyImmediate now gets a queued Destroy instead of
  // re-entering the release below.
  CallbackScope scope(*this);
  // Children and components go before their owner, last made first.
  std::function<void(GameObject&)> release = [&](GameObject& go) {
    while (!go.children_.empty()) {
      // Each child leaves the list before it is released. With children A, B and components X, Y
      // the order is B with its subtree, A with its subtree, Y, X.
      std::unique_ptr<GameObject> child = std::move(go.children_.back());
      go.children_.pop_back();
      release(*child);
    }
    while (!go.components_.empty()) {
      std::unique_ptr<Component> c = std::move(go.components_.back());
      go.components_.pop_back();
    }
  };
  release(*owned);
}

void World::DestroyNow(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  component.RefreshLive();
  routines_->StopAll(component);
  component.CallOnDestroy();
  routines_->StopAll(component);
  component.ExpireHandles();

  auto& list = component.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  CallbackScope scope(*this);
  // Without this reset the component would outlive scope, since owned is declared first, and its
  // destructor would run with callbackDepth_ already lowered.
  owned.reset();
}

void World::RunStarts() {
  // Components made live by a Start start in this same pass.
  for (std::size_t i = 0; i < live_.size(); ++i) {
    // The pointer is fetched by index on each turn because a Start may grow live_ and move its
    // storage.
    Component* c = live_[i];
    if (c && !c->started_) c->CallStart();
  }
}

void World::RunUpdates() {
  // Components that became live during the pass wait for their Start next frame.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && c->started_) c->CallUpdate();
  }
  // Compaction waits until the loop is done, and liveSlot_ must be rewritten with it: [A, null, C]
  // becomes [A, C] and C moves from slot 2 to 1. With a stale slot, UnregisterLive would write
  // outside the list or blank another component.
  std::erase(live_, nullptr);
  for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = static_cast<int>(i);
}

void World::RunDestroys() {
  // Destroys asked for by OnDestroy hooks are done in this same pass.
  for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
    // The epsilon lets an entry go this frame when rounding leaves the clock just short of its due
    // time.
    if (pendingDestroys_[i].until > time_.time() + FrameTime::kEpsilon) continue;
    pendingDestroys_[i].done = true;
    // Works on a copy because hooks run by DestroyNow may append to pendingDestroys_ and
    // reallocate it.
    const PendingDestroy entry = pendingDestroys_[i];
    if (GameObject* go = entry.object.get()) {
      DestroyNow(*go);
    } else if (Component* c = entry.component.get()) {
      DestroyNow(*c);
    }
  }
  // Erasing waits for the end so the indexes above stay valid. Entries whose target is already
  // gone are dropped too, even if not yet due.
  std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return p.done || (!p.object && !p.component); });
}

void World::Tick() {
  if (ticking_ || callbackDepth_ > 0) {
    Log::Error("World::Tick called from inside a frame or a callback; ignored");
    return;
  }
  ticking_ = true;
  ++tickIndex_;
  {
    CallbackScope scope(*this);
    onPreUpdate.Emit();
  }
  // Listeners of onPreUpdate run before this, so they still read the previous frame's time
  // although tickIndex_ has moved on.
  time_.BeginFrame();
  scenes_->Step();
  RunStarts();
  routines_->RunFramePass();
  RunUpdates();
  {
    CallbackScope scope(*this);
    onLateUpdate.Emit();
  }
  routines_->RunEndOfFramePass();
  RunDestroys();
  {
    CallbackScope scope(*this);
    onRender.Emit();
  }
  ticking_ = false;
}

}  // namespace lumidell::platform
