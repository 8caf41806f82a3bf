#pragma once
// A handle to a board interface (an item or a slot) kept across frames. Items and slots are
// components: when the component is destroyed (its scene went) the handle tests empty, so the
// board never calls into an object that is gone.

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

template <class I>
class Handle {
 public:
  Handle() = default;
  Handle(I* target) {  // NOLINT(google-explicit-constructor)
    if (auto* component = dynamic_cast<platform::Component*>(target)) {
      target_ = target;
      life_ = *component;
    }
  }

  I* get() const { return life_ ? target_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }
  bool Is(const I* other) const { return other != nullptr && get() == other; }

 private:
  I* target_ = nullptr;
  platform::WeakRef<platform::Component> life_;
};

}  // namespace lumidell
