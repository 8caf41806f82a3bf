#pragma once
// A small typed event bus: listeners of an event type hear every event of that type raised on
// it, in order of registration. One bus per World. Listeners remove themselves before they go;
// the bus holds them only by reference.

#include <algorithm>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/tools/kept_service.h"
#include "platform/engine/geometry.h"

namespace lumidell::hollern::tools {

enum class HLPossibleSwipeDirections { Up = 0, Down = 1, Left = 2, Right = 3 };

struct HLSwipeEvent {
  HLPossibleSwipeDirections SwipeDirection = HLPossibleSwipeDirections::Up;
  float SwipeAngle = 0.0f;  // degrees
  float SwipeLength = 0.0f;
  platform::Vec2 SwipeOrigin;
  platform::Vec2 SwipeDestination;
};

struct HLGameEvent {
  std::string EventName;
};

// A sound effect to play, by clip name.
struct HLSfxEvent {
  std::string ClipToPlay;
};

class HLEventListenerBase {
 public:
  virtual ~HLEventListenerBase() = default;
};

template <class T>
class HLEventListener : public virtual HLEventListenerBase {
 public:
  virtual void OnMMEvent(const T& eventType) = 0;
};

class HLEventManager final : public KeptService<HLEventManager> {
 public:
  static constexpr const char* kObjectName = "HLEventManager";

  template <class T>
  void AddListener(HLEventListener<T>& listener) {
    auto& list = _subscribersList[std::type_index(typeid(T))];
    HLEventListenerBase* base = &listener;
    if (std::find(list.begin(), list.end(), base) == list.end()) list.push_back(base);
  }
  template <class T>
  void RemoveListener(HLEventListener<T>& listener) {
    const auto found = _subscribersList.find(std::type_index(typeid(T)));
    if (found == _subscribersList.end()) return;
    std::erase(found->second, static_cast<HLEventListenerBase*>(&listener));
    if (found->second.empty()) _subscribersList.erase(found);
  }
  bool SubscriptionExists(std::type_index type, const HLEventListenerBase& receiver) const {
    const auto found = _subscribersList.find(type);
    return found != _subscribersList.end() &&
           std::find(found->second.begin(), found->second.end(), &receiver) != found->second.end();
  }
  // Every listener of T hears the event; a listener removed meanwhile is not called.
  template <class T>
  void TriggerEvent(const T& newEvent) {
    const auto found = _subscribersList.find(std::type_index(typeid(T)));
    if (found == _subscribersList.end()) return;
    const std::vector<HLEventListenerBase*> listeners = found->second;
    for (HLEventListenerBase* listener : listeners) {
      if (!SubscriptionExists(std::type_index(typeid(T)), *listener)) continue;
      if (auto* typed = dynamic_cast<HLEventListener<T>*>(listener)) typed->OnMMEvent(newEvent);
    }
  }

 private:
  std::unordered_map<std::type_index, std::vector<HLEventListenerBase*>> _subscribersList;
};

// The shorthands of a listener.
namespace EventRegister {
template <class T>
void MMEventStartListening(platform::World& world, HLEventListener<T>& caller) {
  HLEventManager::Of(world).AddListener<T>(caller);
}
template <class T>
void MMEventStopListening(platform::World& world, HLEventListener<T>& caller) {
  if (HLEventManager* bus = HLEventManager::Find(world)) bus->RemoveListener<T>(caller);
}
}  // namespace EventRegister

}  // namespace lumidell::hollern::tools
