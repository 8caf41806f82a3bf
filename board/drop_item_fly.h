#pragma once
// A small flying icon: it carries itself along a curve from where it stands to a target point,
// reports the landing and goes back to the object pool. The pop-and-fly icons of tasks and
// rewards use it.
//
// Every flight lands and reports once, within a bounded time: the curve parameter stops at the
// target, a speed that is not a positive number flies at the normal speed, a followed target
// that goes away leaves the icon flying to where it was last seen, and a flight that is still
// out after kMaxFlightSeconds of real time lands where it is aimed.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
}

class DropItemFly final : public platform::Component {
 public:
  static constexpr double kArrivalDistance = 1.0;
  static constexpr double kArrivalDelay = 0.05;
  static constexpr double kMaxFlightSeconds = 3.0;

  // Starts a flight to `pos` when the icon is active; an inactive icon never calls back.
  void DOMove(platform::Vec3 pos, float speed, std::function<void()> callback);
  // The same to a target object, followed while it lives.
  void DOMove(platform::GameObject& target, float speed, std::function<void()> callback);

  static platform::Vec3 CalculateQuadraticBezierPoint(float t, platform::Vec3 p0, platform::Vec3 p1,
                                                      platform::Vec3 p2);

 private:
  platform::Routine IMove(platform::Vec3 pos, platform::WeakRef<platform::GameObject> target, bool follow,
                          float speed, std::function<void()> callback);
};

}  // namespace lumidell
