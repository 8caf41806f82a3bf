#pragma once
// Everything the game clock ticks: once per second OnTick, and OnAddTime when a time skip was
// applied (ordinary subscribers only).
//
// A subscriber that goes away while still subscribed is dropped from the clock's lists by its
// own destructor, so the clock never calls into a dead object; subscribers still unsubscribe
// when they are removed or hidden, as the game's rules expect.

#include <vector>

namespace lumidell {

class GlobalTimer;

class ITimer {
 public:
  virtual void OnTick() = 0;
  virtual void OnAddTime(int sec) = 0;

 protected:
  ITimer() = default;
  // A copy is a new subscriber: it starts unsubscribed.
  ITimer(const ITimer&) {}
  ITimer& operator=(const ITimer&) { return *this; }
  virtual ~ITimer();

 private:
  friend class GlobalTimer;
  std::vector<GlobalTimer*> clocks_;  // the clocks that list this subscriber
};

}  // namespace lumidell
