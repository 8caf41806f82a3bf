/*
 * Hands out copies of templates and takes them back instead of destroying them. Spawn registers
 * the template's Pool if needed, takes the last despawned copy or builds one, then places it;
 * Despawn follows the PoolIdentify tag back to the Pool and parks the copy under the container.
 * The map owns the Pools while the tags hold them weakly, so a copy that outlives its SmartPool is
 * merely deactivated.
 */
#include "core/tools/smart_pool.h"

#include <algorithm>
#include <string>

#include "core/time/tool_helper_transform.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"

namespace lumidell::hollern::tools {
namespace {

using platform::GameObject;
using platform::Log;

// "Item_00" ... "Item_09", "Item_10", ...
std::string CopyName(const std::string& base, int id) { return base + (id < 10 ? "_0" : "_") + std::to_string(id); }

// Calls and tweens are dropped for the object and for each component separately, then for the
// children by recursion.
void ForgetPendingCallbacks(GameObject& object, platform::TweenManager* tweens) {
  platform::World& world = object.world();
  world.CancelInvokes(object);
  if (tweens) tweens->Kill(object);
  for (platform::Component* component : object.GetComponents<platform::Component>()) {
    world.CancelInvokes(*component);
    if (tweens) tweens->Kill(*component);
  }
  for (int i = 0; i < object.childCount(); ++i) ForgetPendingCallbacks(*object.GetChild(i), tweens);
}

}  // namespace

Pool::Pool(TemplateRef made, int initQuantify) : prefab(std::move(made)) {
  // A negative count would turn into a huge size_t, hence the clamp to 0.
  inactive.reserve(static_cast<std::size_t>(std::max(initQuantify, 0)));
}

std::shared_ptr<Pool> SmartPool::Register(const TemplateRef& prefab, int quantify) {
  if (!prefab) {
    Log::Error("SmartPool: no template given");
    return nullptr;
  }
  // The key is the template's address; the Pool's own reference keeps the template alive, so that
  // address cannot be reused by another one while the entry exists.
  auto [it, added] = pools.try_emplace(prefab.get());
  if (added) it->second = std::make_shared<Pool>(prefab, quantify);
  return it->second;
}

void SmartPool::Init(const TemplateRef& prefab, int quantify) { (void)Register(prefab, quantify); }

const Pool* SmartPool::FindPool(const TemplateRef& prefab) const {
  auto it = pools.find(prefab.get());
  return it == pools.end() ? nullptr : it->second.get();
}

bool SmartPool::Owns(const std::shared_ptr<Pool>& pool) const {
  if (!pool) return false;
  auto it = pools.find(pool->prefab.get());
  // Compares the Pool object itself, so a copy made by another SmartPool from the same template is
  // not taken in.
  return it != pools.end() && it->second == pool;
}

GameObject* SmartPool::PopLive(Pool& pool) {
  while (!pool.inactive.empty()) {
    GameObject* top = pool.inactive.back().get();
    pool.inactive.pop_back();
    if (top) return top;
  }
  return nullptr;
}

GameObject& SmartPool::MakeCopy(const std::shared_ptr<Pool>& pool, GameObject* parent) {
  GameObject& copy = pool->prefab->Instantiate(world(), parent, CopyName(pool->prefab->name(), pool->nextId));
  ++pool->nextId;
  // The tag is added after Instantiate, so components waking there cannot find it yet.
  copy.AddComponent<PoolIdentify>(pool);
  return copy;
}

GameObject* SmartPool::Spawn(const TemplateRef& prefab, GameObject& Parent) {
  std::shared_ptr<Pool> pool = Register(prefab, DEFAULT_POOL_SIZE);
  if (!pool) return nullptr;
  GameObject* copy = PopLive(*pool);
  if (!copy) copy = &MakeCopy(pool, &Parent);
  // A failed move is only logged; the copy is still returned.
  if (auto moved = copy->SetParent(&Parent, true); !moved) Log::Warning("SmartPool: " + moved.message());
  ToolHelper::SetDefaultTransform(*copy);
  return copy;
}

GameObject* SmartPool::Spawn(const TemplateRef& prefab, platform::Vec3 position, double rotation) {
  std::shared_ptr<Pool> pool = Register(prefab, DEFAULT_POOL_SIZE);
  if (!pool) return nullptr;
  GameObject* copy = PopLive(*pool);
  if (!copy) copy = &MakeCopy(pool, nullptr);
  // A kept copy is placed while still inactive, so whatever runs on activation already sees the
  // new position.
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  copy->SetActive(true);
  return copy;
}

void SmartPool::Despawn(GameObject& object) {
  auto* tag = object.GetComponent<PoolIdentify>();
  std::shared_ptr<Pool> pool = tag ? tag->pool.lock() : nullptr;
  if (Owns(pool)) {
    if (auto moved = object.SetParent(&Container(), true); !moved) Log::Warning("SmartPool: " + moved.message());
    // A second despawn of the same copy must not add it again, or two later spawns would hand out
    // one object.
    const bool kept = std::any_of(pool->inactive.begin(), pool->inactive.end(),
                                  [&](const platform::WeakRef<GameObject>& entry) { return entry.get() == &object; });
    if (!kept) pool->inactive.emplace_back(object);
  }
  object.SetActive(false);
  // Comes after the deactivation, so anything scheduled while deactivating is dropped too.
  ForgetPendingCallbacks(object, platform::TweenManager::Of(world()));
}

void SmartPool::Preload(const TemplateRef& prefab, int quantify) {
  Init(prefab, quantify);
  if (!prefab) return;
  std::vector<platform::WeakRef<GameObject>> made;
  made.reserve(static_cast<std::size_t>(std::max(quantify, 0)));
  // All copies are taken out before any goes back; despawning inside this loop would reuse one
  // copy over and over. With 2 kept and 5 wanted, two are popped, three are made and all five
  // return.
  for (int i = 0; i < quantify; ++i) made.emplace_back(Spawn(prefab, platform::Vec3{}, 0.0));
  for (const auto& copy : made) {
    if (GameObject* alive = copy.get()) Despawn(*alive);
  }
}

void SmartPool::PreloadResource(std::string_view pathFolder, int numberPreload) {
  const auto* source = world().services().Get<ITemplateSource>();
  if (!source) {
    Log::Warning("SmartPool: no packaged templates to preload from " + std::string(pathFolder));
    return;
  }
  for (const TemplateRef& prefab : source->LoadAll(pathFolder)) Preload(prefab, numberPreload);
}

void DespawnThroughPool(GameObject& object) {
  if (SmartPool* pool = Singleton<SmartPool>::Instance(object.world())) {
    pool->Despawn(object);
  } else {
    object.SetActive(false);
  }
}

}  // namespace lumidell::hollern::tools
