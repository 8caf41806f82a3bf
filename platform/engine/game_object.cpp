/*
 * Keeps the tree of game objects and passes changes of the active state down through it. A parent
 * owns its children and a scene owns its roots; Siblings picks the list that holds this object.
 * SetActive, CreateChild and SetParent each change the tree or a flag first and then call
 * RefreshActive, which wakes, enables or disables components and goes on to the children. Hooks
 * run in the middle of that walk and may change the same tree, so the state is checked again after
 * each step.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

GameObject::GameObject(Key, World& world, Scene& scene, GameObject* parent, std::string name)
    : world_(&world), scene_(&scene), parent_(parent), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

bool GameObject::ShouldBeActive() const {
  if (destroying_ || !activeSelf_) return false;
  // The parent's flag already covers all its ancestors, so one step up is enough. A root waits for
  // its scene to be awake, which holds back the hooks while a scene is being built.
  return parent_ ? parent_->activeInHierarchy_ : scene_->awake_;
}

void GameObject::RefreshActive() {
  const bool active = ShouldBeActive();
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // Hooks may add components or children, move things or flip this object again. Indexes and
  // weak handles survive all of that; when a hook has flipped the state, the nested call has
  // already brought everything to the new state, so this one stops.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (active) {
      c.CallAwake();
      // Awake may have switched the object off again, in which case OnEnable must not follow from
      // this call.
      if (activeInHierarchy_ != active) return;
      c.RefreshLive();
    } else {
      // OnDisable runs before the routines are stopped. The object already counts as inactive, so
      // StartCoroutine in that hook is refused and leaves nothing new behind.
      c.RefreshLive();
      world_->routines().StopAll(c);
    }
    if (activeInHierarchy_ != active) return;
  }
  // A hook in one child can destroy or move another, so the walk uses a weak copy of the list.
  // Children that are gone or now have another parent are skipped.
  std::vector<WeakRef<GameObject>> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.emplace_back(*child);
  for (const auto& ref : children) {
    GameObject* child = ref.get();
    if (child && child->parent_ == this) child->RefreshActive();
    if (activeInHierarchy_ != active) return;
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  components_.push_back(std::move(component));
  // The component itself lives on the heap, so this reference holds even if Awake adds more
  // components and the vector grows.
  Component& added = *components_.back();
  if (activeInHierarchy_) {
    added.CallAwake();
    added.RefreshLive();
  }
}

GameObject& GameObject::root() {
  GameObject* go = this;
  while (go->parent_) go = go->parent_;
  return *go;
}

GameObject& GameObject::CreateChild(std::string name) {
  children_.push_back(std::make_unique<GameObject>(Key{}, *world_, *scene_, this, std::move(name)));
  GameObject& child = *children_.back();
  child.RefreshActive();
  return child;
}

// Follows parent_ as it is at the time of the call, so SetParent gets the old list before changing
// parent_ and the new one after.
GameObject::Owned& GameObject::Siblings() const { return parent_ ? parent_->children_ : scene_->roots_; }

void GameObject::SetSceneOfSubtree(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneOfSubtree(scene);
}

Status GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return Status::Ok();
  auto refuse = [](std::string message) -> Status {
    Log::Error(message);
    return Error{std::move(message)};
  };
  if (destroying_ || (parent && parent->destroying_)) {
    return refuse("SetParent of '" + name_ + "' refused: it or its new parent is being destroyed");
  }
  if (parent && parent->world_ != world_) {
    return refuse("SetParent of '" + name_ + "' refused: the new parent is in another world");
  }
  // IsChildOf also counts the object itself, so this refuses both a cycle and an object made its
  // own parent.
  if (parent && parent->IsChildOf(*this)) {
    return refuse("SetParent of '" + name_ + "' refused: '" + parent->name_ + "' is inside it");
  }
  // World values depend on the chain of parents, so they are read before the object is relinked.
  const Vec3 worldPosition = position();
  const double worldRotation = rotation();
  const Vec3 worldScale = lossyScale();

  Owned& from = Siblings();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out first; erasing the element while it still held the object would destroy
  // it.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  // With no new parent the object keeps its scene and becomes one of that scene's roots.
  if (parent) SetSceneOfSubtree(*parent->scene_);
  Siblings().push_back(std::move(self));

  if (worldPositionStays) {
    SetRotation(worldRotation);
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1.0, 1.0, 1.0};
    // World scale 6 under a parent of scale 2 gives local scale 3. A parent scale of 0 has no
    // inverse, so the local scale becomes 0.
    auto divide = [](double a, double b) { return b == 0.0 ? 0.0 : a / b; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    SetPosition(worldPosition);
  }
  // Comes last because it can run hooks, which should find the links and the transform complete.
  RefreshActive();
  return Status::Ok();
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
  const Owned& siblings = Siblings();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  Owned& siblings = Siblings();
  const int last = static_cast<int>(siblings.size()) - 1;
  const auto from = static_cast<std::size_t>(GetSiblingIndex());
  const auto to = static_cast<std::size_t>(std::clamp(index, 0, last));
  auto begin = siblings.begin();
  // Rotating moves one object and keeps the order of the rest. In A B C D, moving index 0 to 2
  // gives B C A D, and moving index 3 to 1 gives A D B C.
  if (from < to) {
    std::rotate(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(from) + 1,
                begin + static_cast<std::ptrdiff_t>(to) + 1);
  } else if (to < from) {
    std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                begin + static_cast<std::ptrdiff_t>(from) + 1);
  }
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size()) - 1); }

// Takes one name per level, starting with the direct children, and inactive objects are found too.
// Among equal names the first sibling wins, and later ones are not tried if the rest of the path
// fails. An empty part, as in "a/" or "/a", gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (current) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.empty()) return nullptr;
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (slash == std::string_view::npos) return const_cast<GameObject*>(next);
    current = next;
    path.remove_prefix(slash + 1);
  }
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* go = this; go; go = go->parent_) {
    if (go == &ancestor) return true;
  }
  return false;
}

// Does nothing when the object no longer exists, so a caller can keep the handle without checking
// it.
void SetActive(const WeakRef<GameObject>& object, bool active) {
  if (GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace lumidell::platform
