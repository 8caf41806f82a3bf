#pragma once
// A list of callbacks for the engine's hooks (per-frame input, render, scene events).
// Callbacks may add or remove others while it is being emitted: ones added then are called from
// the next emission, ones removed then are not called any more. A callback added with an owner
// drops out by itself once that owner is destroyed, so scene objects never leave dangling ones.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {

template <class... Args>
class Signal {
 public:
  using Id = std::uint64_t;

  Id Add(std::function<void(Args...)> callback) { return Insert(std::move(callback), {}, false); }
  Id Add(const Object& owner, std::function<void(Args...)> callback) {
    return Insert(std::move(callback), WeakRef<const Object>(owner), true);
  }
  void Remove(Id id) {
    for (auto& entry : entries_) {
      if (entry.id == id) entry.removed = true;
    }
    Compact();
  }

  void Emit(Args... args) {
    ++emitting_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (entries_[i].removed) continue;
      if (entries_[i].owned && !entries_[i].owner) {
        entries_[i].removed = true;
        continue;
      }
      // A copy: the callback may add entries (reallocating) or remove itself.
      auto callback = entries_[i].callback;
      callback(args...);
    }
    --emitting_;
    Compact();
  }

 private:
  struct Entry {
    Id id;
    std::function<void(Args...)> callback;
    WeakRef<const Object> owner;
    bool owned;
    bool removed = false;
  };

  Id Insert(std::function<void(Args...)> callback, WeakRef<const Object> owner, bool owned) {
    const Id id = ++lastId_;
    entries_.push_back(Entry{id, std::move(callback), owner, owned});
    return id;
  }
  void Compact() {
    if (emitting_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> entries_;
  Id lastId_ = 0;
  int emitting_ = 0;
};

}  // namespace lumidell::platform
