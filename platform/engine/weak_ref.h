#pragma once
// A handle to a game object or component that tests empty once the world has really destroyed
// it (at the end of the frame of a Destroy). An object marked for destroy still answers until
// then, as game code expects from the engine's null test.

#include <concepts>
#include <memory>

#include "platform/engine/object.h"

namespace lumidell::platform {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T& object) : life_(object.life_), ptr_(&object) {}  // NOLINT(google-explicit-constructor)
  WeakRef(T* object) {                                        // NOLINT(google-explicit-constructor)
    if (object) *this = WeakRef(*object);
  }
  template <class U>
  // NOLINTNEXTLINE(google-explicit-constructor)
  requires std::convertible_to<U*, T*> WeakRef(const WeakRef<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = WeakRef(); }

  // Two handles are equal when they show the same live object, or are both empty.
  template <class U>
  bool operator==(const WeakRef<U>& other) const {
    return get() == other.get();
  }

 private:
  template <class U>
  friend class WeakRef;

  std::weak_ptr<void> life_;
  T* ptr_ = nullptr;
};

}  // namespace lumidell::platform
