#pragma once
// The object pool of the game's short-lived objects (board items and their parts, reward
// flyers, fly icons, effects): a spawn takes a kept inactive copy of the template when there is
// one, else makes a new one; a despawn puts the copy back, inactive, under the pool's own
// object. One Pool per template, found by the template's identity; every copy a pool makes
// carries a PoolIdentify naming it.
//
// The pool lives with its scene (Singleton<SmartPool>): the kept copies are children of its
// object and go with it. Pools never destroy copies and have no upper limit.
//
// A despawn ends the copy's previous life completely: its routines stop (it is deactivated) and
// the delayed calls and tweens of the copy and everything below it are dropped, so a callback
// of that life can never act on the copy once it has been handed out again.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/tools/singleton.h"
#include "core/tools/template.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::hollern::tools {

// The kept copies of one template. Only SmartPool changes it.
struct Pool {
  Pool(TemplateRef prefab, int initQuantify);

  // Copies made so far; only grows.
  int nextId = 0;
  // The kept copies, the last despawned on top. Entries whose object was destroyed by other
  // means (a scene change) stay until a spawn meets them.
  std::vector<platform::WeakRef<platform::GameObject>> inactive;
  TemplateRef prefab;
};

// On every copy a pool made.
class PoolIdentify final : public platform::Component {
 public:
  explicit PoolIdentify(std::weak_ptr<Pool> made) : pool(std::move(made)) {}
  std::weak_ptr<Pool> pool;
};

class SmartPool final : public Singleton<SmartPool> {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 5;

  // An active copy, a child of `Parent` at local position (0, 0, 0) and scale (1, 1, 1) (its
  // rotation is left as it was). Null, with an error logged, when `prefab` is null.
  platform::GameObject* Spawn(const TemplateRef& prefab, platform::GameObject& Parent);
  // An active copy at that world position and rotation; a new copy is made at the top level of
  // the scene, a kept one stays under the pool's object.
  platform::GameObject* Spawn(const TemplateRef& prefab, platform::Vec3 position, double rotation);
  // Back to its pool; an object no pool of this one made is only deactivated, where it is.
  // Either way its pending delayed calls and tweens are dropped.
  void Despawn(platform::GameObject& object);
  // Makes sure at least `quantify` copies are kept (making only what is missing).
  void Preload(const TemplateRef& prefab, int quantify);
  // Preload of every template of the packaged folder, from the world's ITemplateSource.
  void PreloadResource(std::string_view pathFolder, int numberPreload);
  // Registers the template with room for `quantify` copies, unless it is registered already.
  void Init(const TemplateRef& prefab, int quantify);

  // Where despawned copies go: the pool's own object.
  platform::GameObject& Container() const { return gameObject(); }
  // The pool of that template, or null.
  const Pool* FindPool(const TemplateRef& prefab) const;

 private:
  std::shared_ptr<Pool> Register(const TemplateRef& prefab, int quantify);
  // The top kept copy that is still alive, dropping dead entries on the way; null when none.
  static platform::GameObject* PopLive(Pool& pool);
  platform::GameObject& MakeCopy(const std::shared_ptr<Pool>& pool, platform::GameObject* parent);
  bool Owns(const std::shared_ptr<Pool>& pool) const;

  std::map<const Template*, std::shared_ptr<Pool>> pools;
};

// Despawns through the pool of the object's World, or only deactivates it when that World has
// none: what the self-despawning effects use.
void DespawnThroughPool(platform::GameObject& object);

}  // namespace lumidell::hollern::tools
