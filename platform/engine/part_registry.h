#pragma once
// Where the parts that come and go with their scenes (the main board, the room view, the
// displays) are found by the code below them, one slot per port interface. A part plugs itself
// in when it starts and keeps the returned `PartPlug`; it leaves when the plug is dropped, and a
// component part also the moment the world starts destroying it, so a destroyed part is never
// handed out. The newest live plug of a port answers; each slot keeps every plug that is still
// held, so when the newest part leaves, the one plugged before it answers again.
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
#include <vector>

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

  // Plugs `part` as the `Port`, above any part plugged before.
  template <class Port, class Part>
  requires std::derived_from<Part, Port>
  [[nodiscard]] PartPlug Plug(Part& part) {
    PartPlug plug;
    Entry& entry = Push(slots_[std::type_index(typeid(Port))].parts, plug);
    entry.pointer = static_cast<Port*>(&part);
    if constexpr (std::derived_from<Part, Component>) {
      entry.component = WeakRef<Component>(static_cast<Component&>(part));
      entry.isComponent = true;
    }
    return plug;
  }

  // Answered while no part of that port is plugged.
  template <class Port, class StandIn>
  requires std::derived_from<StandIn, Port>
  [[nodiscard]] PartPlug PlugStandIn(StandIn& standIn) {
    PartPlug plug;
    Push(slots_[std::type_index(typeid(Port))].standIns, plug).pointer = static_cast<Port*>(&standIn);
    return plug;
  }

  // The newest live part, else the newest live stand-in; nullptr when there is neither.
  template <class Port>
  Port* Get() const {
    auto it = slots_.find(std::type_index(typeid(Port)));
    if (it == slots_.end()) return nullptr;
    if (void* part = Newest(it->second.parts)) return static_cast<Port*>(part);
    return static_cast<Port*>(Newest(it->second.standIns));
  }

  // The newest live part alone (no stand-in), or nullptr.
  template <class Port>
  Port* GetPlugged() const {
    auto it = slots_.find(std::type_index(typeid(Port)));
    return it == slots_.end() ? nullptr : static_cast<Port*>(Newest(it->second.parts));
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
    // Oldest first; an entry whose plug was dropped goes at the next plug of its slot.
    std::vector<Entry> parts;
    std::vector<Entry> standIns;
  };

  static Entry& Push(std::vector<Entry>& stack, PartPlug& plug) {
    std::erase_if(stack, [](const Entry& e) { return e.token.expired(); });
    plug.token_ = std::make_shared<char>(0);
    Entry& entry = stack.emplace_back();
    entry.token = plug.token_;
    return entry;
  }
  static void* Newest(const std::vector<Entry>& stack) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (void* live = it->Live()) return live;
    }
    return nullptr;
  }

  std::unordered_map<std::type_index, Slot> slots_;
};

}  // namespace lumidell::platform
