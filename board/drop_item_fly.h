#pragma once
// The small flying icon of drops and rewards: it flies from where it stands to a point (or a
// target it follows) along a curve bent to the left, then reports its arrival and goes back to
// the object pool.
//
// The curve's numbers (the bend, the arrival distance) are in scene units: the canvas seen by
// the game's camera, centred on the screen and 19.2 units high, so one scene unit is 100 canvas
// units. Positions given and taken are world (canvas) positions.

#include <functional>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
}

namespace fly_space {
inline constexpr double kCanvasUnitsPerSceneUnit = 100.0;
inline constexpr platform::Vec2 kSceneOrigin{540.0, 960.0};  // the centre of the reference canvas

inline platform::Vec2 ToScene(platform::Vec2 world) {
  return (world - kSceneOrigin) * (1.0 / kCanvasUnitsPerSceneUnit);
}
inline platform::Vec2 ToWorld(platform::Vec2 scene) { return scene * kCanvasUnitsPerSceneUnit + kSceneOrigin; }
}  // namespace fly_space

class DropItemFly final : public platform::Component {
 public:
  // A flight still out after this much real time lands where it is aimed.
  static constexpr double kMaxFlightSeconds = 3.0;

  // Flies to (x, y) in world space; the curve parameter advances by frame time x speed x 2, so at
  // speed 1 the flight takes half a second of game time (a speed that is not a positive number
  // flies at speed 1). Within 1 scene unit of the point it waits 0.05 s of real time, calls
  // `callback` (when given) and returns its object to the pool. An inactive icon does not fly and
  // never calls back; neither does one returned to the pool while it flies. The last step lands
  // on the point itself, and a crawl is cut short after kMaxFlightSeconds, so every flight that
  // runs reports once within bounded time.
  void DOMove(double x, double y, float speed, std::function<void()> callback);
  void DOMove(platform::Vec3 pos, float speed, std::function<void()> callback) {
    DOMove(pos.x, pos.y, speed, std::move(callback));
  }
  // The same to a target object, followed while it lives and is shown; once it is gone the icon
  // flies on to where it was last seen.
  void DOMove(platform::GameObject& target, float speed, std::function<void()> callback);

  // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
  static platform::Vec2 CalculateQuadraticBezierPoint(float t, platform::Vec2 p0, platform::Vec2 p1, platform::Vec2 p2);

  // Flying or waiting to report its arrival.
  bool isFlying() const { return flying_; }

 protected:
  // Returned to the pool or switched off mid-flight: that flight is over.
  void OnDisable() override { flying_ = false; }

 private:
  platform::Routine IMove(platform::Vec2 pos, platform::WeakRef<platform::GameObject> target, float speed,
                          std::function<void()> callback);

  bool flying_ = false;
};

}  // namespace lumidell
