#pragma once
// Delivery of UI events to handler components: to one object, or to the first object from a
// given one upwards that handles the event. Only active and enabled components hear events.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform::execute_events {

template <class Handler>
bool CanHandle(const GameObject& go) {
  for (Component* c : go.GetComponents<Component>()) {
    if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) return true;
  }
  return false;
}

// Calls `call(handler)` on every handling component of `go`; true when there was one. Handlers
// may change the tree: components are collected first and each is checked again before its call.
template <class Handler, class F>
bool Execute(GameObject* go, F&& call) {
  if (!go || !go->activeInHierarchy()) return false;
  std::vector<WeakRef<Component>> targets;
  for (Component* c : go->GetComponents<Component>()) {
    if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) targets.emplace_back(*c);
  }
  for (const auto& target : targets) {
    Component* c = target.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<Handler*>(c));
  }
  return !targets.empty();
}

// The object itself or the nearest parent that handles the event, or null.
template <class Handler>
GameObject* GetEventHandler(GameObject* go) {
  for (; go; go = go->parent()) {
    if (go->activeInHierarchy() && CanHandle<Handler>(*go)) return go;
  }
  return nullptr;
}

// Sends to the first handler upwards; returns the object that handled it, or null.
template <class Handler, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
  GameObject* target = GetEventHandler<Handler>(go);
  if (target) Execute<Handler>(target, call);
  return target;
}

}  // namespace lumidell::platform::execute_events
