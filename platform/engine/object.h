#pragma once
// The common base of everything the world destroys: game objects and components. It carries
// only the liveness token that weak handles watch, so "is it still there?" never needs a raw
// pointer compared against anything.

#include <memory>

namespace lumidell::platform {

template <class T>
class WeakRef;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 protected:
  Object() : life_(std::make_shared<char>(0)) {}
  ~Object() = default;

 private:
  template <class T>
  friend class WeakRef;
  friend class World;

  // Handles go empty here, before any memory is released.
  void ExpireHandles() { life_.reset(); }

  std::shared_ptr<void> life_;
};

}  // namespace lumidell::platform
