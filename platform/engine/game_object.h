#pragma once
// A node of the world's object tree: a name, an active flag, an ordered list of children, a
// transform with the rect fields of the UI, and the components that give it behaviour.
//
// Ownership: a scene owns its root objects, an object owns its children and components. Game
// code keeps references for immediate use and WeakRef<> for anything held across frames.
//
// Placement: every object is a rect. Its anchored position is where its pivot sits relative to
// the anchor point in its parent's rect (with stretched anchors, the point between the two anchor
// corners that the pivot picks). Its size is sizeDelta plus, with stretched anchors, the
// stretched share of the parent's size. With the default centred anchors and a zero size the
// rect parts change nothing, so plain objects behave as plain transforms: local position is
// then the anchored position plus z.
//
// The world matrix of an object is parent * translate(localPosition) * rotateZ * scale. World
// scale is the product of the local scales (no skew from rotation, a 2D game).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/result.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/object.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {

class Scene;
class World;

class GameObject final : public Object {
 public:
  // Objects are made by World::CreateGameObject and GameObject::CreateChild only.
  class Key {
    friend class GameObject;
    friend class World;
    Key() = default;
  };
  GameObject(Key, World& world, Scene& scene, GameObject* parent, std::string name);
  ~GameObject();

  World& world() const { return *world_; }
  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- activity ---------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  // Active itself, all its parents too, and its scene awake.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Changes reach the children in order, each object's components before its children.
  void SetActive(bool active);

  // --- tree -------------------------------------------------------------------------------
  GameObject* parent() const { return parent_; }
  GameObject& root();
  // A new last child, active itself (so active in the hierarchy when this object is).
  GameObject& CreateChild(std::string name);
  // nullptr makes it a root of its scene. Moving under one's own subtree, or moving an object
  // that is being destroyed, is refused with an error. With worldPositionStays the world
  // position, rotation and scale are kept; without, the local values are.
  Status SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr when out of range.
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  // Clamped to the first and last place.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by name, "a/b/c" through the levels; inactive ones count. nullptr when absent.
  GameObject* Find(std::string_view path) const;
  // True for the object itself and for everything below `ancestor`.
  bool IsChildOf(const GameObject& ancestor) const;

  // --- transform --------------------------------------------------------------------------
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 position() const;
  void SetPosition(Vec3 position);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }
  Vec3 lossyScale() const;
  // Degrees about z, counter-clockwise.
  double localRotation() const { return localRotation_; }
  void SetLocalRotation(double degrees) { localRotation_ = degrees; }
  double rotation() const;
  void SetRotation(double degrees);
  Vec3 TransformPoint(Vec3 local) const;
  // A zero scale on the way flattens that axis to 0 instead of dividing by it.
  Vec3 InverseTransformPoint(Vec3 world) const;

  // --- rect -------------------------------------------------------------------------------
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
  Vec2 rectSize() const;
  // The rect in this object's own space: the pivot is at the origin.
  Rect rect() const;
  // The bounding box of the rect's corners in world space, for hit tests and drawing.
  Rect WorldRect() const;

  // --- components -------------------------------------------------------------------------
  // The object owns the component. On an object active in the hierarchy it wakes (and is
  // enabled) before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AttachComponent(std::move(component));
    return added;
  }
  // The first component of type T on this object, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
  }
  // Every component of type T on this object, in the order they were added.
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> all;
    for (const auto& c : components_) {
      if (auto* found = dynamic_cast<T*>(c.get())) all.push_back(found);
    }
    return all;
  }
  // This object first, then its descendants depth first; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> all;
    Visit(includeInactive, [&](const GameObject& go) {
      for (const auto& c : go.components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) all.push_back(found);
      }
      return true;
    });
    return all;
  }
  // This object first, then its parents upwards.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go; go = go->parent_) {
      if (!includeInactive && !go->activeInHierarchy_) continue;
      if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  int componentCount() const { return static_cast<int>(components_.size()); }

 private:
  friend class Component;
  friend class SceneManager;
  friend class World;

  using Owned = std::vector<std::unique_ptr<GameObject>>;

  // Pre-order walk; `visit` returns false to stop. Returns false when stopped.
  template <class F>
  bool Visit(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (const auto& child : children_) {
      if (!child->Visit(includeInactive, visit)) return false;
    }
    return true;
  }

  void AttachComponent(std::unique_ptr<Component> component);
  Owned& Siblings() const;
  bool ShouldBeActive() const;
  // Brings activeInHierarchy up to date here and below, delivering the component hooks.
  void RefreshActive();
  void SetSceneOfSubtree(Scene& scene);
  Vec2 AnchorReference() const;
  Vec2 ParentRectSize() const;

  World* world_;
  Scene* scene_;
  GameObject* parent_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  Owned children_;

  Vec2 anchoredPosition_;
  double z_ = 0.0;
  Vec3 localScale_{1.0, 1.0, 1.0};
  double localRotation_ = 0.0;
  Vec2 sizeDelta_;
  Vec2 pivot_{0.5, 0.5};
  Vec2 anchorMin_{0.5, 0.5};
  Vec2 anchorMax_{0.5, 0.5};
};

// Shows or hides an object held across frames; nothing when it is gone.
void SetActive(const WeakRef<GameObject>& object, bool active);

}  // namespace lumidell::platform
