#pragma once
// Where later platform modules leave the services the game reaches through its world
// (renderer, input, audio, preferences...). One entry per interface type; the registry does not
// own them, so whoever registers a service keeps it alive as long as the world uses it, or
// removes it first.

#include <typeindex>
#include <unordered_map>

namespace lumidell::platform {

class ServiceRegistry {
 public:
  // Setting nullptr removes the entry.
  template <class T>
  void Set(T* service) {
    if (service) {
      services_[std::type_index(typeid(T))] = service;
    } else {
      Remove<T>();
    }
  }
  template <class T>
  void Remove() {
    services_.erase(std::type_index(typeid(T)));
  }
  // nullptr when nothing was registered under T.
  template <class T>
  T* Get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<std::type_index, void*> services_;
};

}  // namespace lumidell::platform
