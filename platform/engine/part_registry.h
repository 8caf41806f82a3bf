#pragma once
// Where the parts that come and go with their scenes (the main board, the room view, the
// displays) are found by the code below them, one slot per port interface. A part plugs itself
// in when it starts and keeps the returned `PartPlug`; it leaves when the plug is dropped, and a
// component part also the moment the world starts destroying it, so a destroyed part is never
// handed out. The newest plug of a port wins.
//
// A slot may also hold a stand-in, answered while no part is plugged: the data-only room view
// until the real one exists, and again after its scene is gone. The kept managers use the same
// slots under their own class (see KeptInstance).
//
// The registry owns nothing; a part that is not a component (a test's fake) is plugged while
// its PartPlug lives.

#include <concepts>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {

// A part's place in a registry: the part is plugged while this lives. Move-only.
class PartPlug {
 public:
  PartPlug() = default;
  PartPlug(PartPlug&&) noexcept = default;
  PartPlug& operator=(PartPlug&&) noexcept = default;
  PartPlug(const PartPlug&) = delete;
  PartPlug& operator=(const PartPlug&) = delete;
  ~PartPlug() = default;

  // Unplugs now.
  void Reset() { token_.reset(); }
  explicit operator bool() const { return token_ != nullptr; }

 private:
  friend class PartRegistry;
  std::shared_ptr<char> token_;
};

class PartRegistry {
 public:
  PartRegistry() = default;
  PartRegistry(const PartRegistry&) = delete;
  PartRegistry& operator=(const PartRegistry&) = delete;

  // Plugs `part` as the `Port`, in place of any part plugged before.
  template <class Port, class Part>
    requires std::derived_from<Part, Port>
  [[nodiscard]] PartPlug Plug(Part& part) {
    Slot& slot = slots_[std::type_index(typeid(Port))];
    PartPlug plug;
    plug.token_ = std::make_shared<char>(0);
    slot.part = Entry{};
    slot.part.token = plug.token_;
    slot.part.pointer = static_cast<Port*>(&part);
    if constexpr (std::derived_from<Part, Component>) {
      slot.part.component = WeakRef<Component>(static_cast<Component&>(part));
      slot.part.isComponent = true;
    }
    return plug;
  }

  // Answered while no part of that port is plugged.
  template <class Port, class StandIn>
    requires std::derived_from<StandIn, Port>
  [[nodiscard]] PartPlug PlugStandIn(StandIn& standIn) {
    Slot& slot = slots_[std::type_index(typeid(Port))];
    PartPlug plug;
    plug.token_ = std::make_shared<char>(0);
    slot.standIn = Entry{};
    slot.standIn.token = plug.token_;
    slot.standIn.pointer = static_cast<Port*>(&standIn);
    return plug;
  }

  // The plugged part, else the stand-in; nullptr when there is neither.
  template <class Port>
  Port* Get() const {
    auto it = slots_.find(std::type_index(typeid(Port)));
    if (it == slots_.end()) return nullptr;
    if (void* part = it->second.part.Live()) return static_cast<Port*>(part);
    return static_cast<Port*>(it->second.standIn.Live());
  }

  // The plugged part alone (no stand-in), or nullptr.
  template <class Port>
  Port* GetPlugged() const {
    auto it = slots_.find(std::type_index(typeid(Port)));
    return it == slots_.end() ? nullptr : static_cast<Port*>(it->second.part.Live());
  }

 private:
  struct Entry {
    std::weak_ptr<char> token;
    void* pointer = nullptr;
    // For a component part: the part answers only while it lives and is not being destroyed.
    WeakRef<Component> component;
    bool isComponent = false;

    void* Live() const {
      if (token.expired()) return nullptr;
      if (isComponent) {
        const Component* c = component.get();
        if (c == nullptr || c->isBeingDestroyed()) return nullptr;
      }
      return pointer;
    }
  };
  struct Slot {
    Entry part;
    Entry standIn;
  };

  std::unordered_map<std::type_index, Slot> slots_;
};

}  // namespace lumidell::platform
