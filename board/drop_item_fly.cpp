#include "board/drop_item_fly.h"

#include <algorithm>
#include <cmath>

#include "core/tools/smart_pool.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

using platform::GameObject;
using platform::Vec3;

Vec3 DropItemFly::CalculateQuadraticBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
  const double u = 1.0 - t;
  const double a = u * u;
  const double b = 2.0 * u * t;
  const double c = static_cast<double>(t) * t;
  return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y, 0.0};
}

void DropItemFly::DOMove(Vec3 pos, float speed, std::function<void()> callback) {
  if (!gameObject().activeInHierarchy()) return;
  StopAllCoroutines();
  StartCoroutine(IMove(pos, {}, false, speed, std::move(callback)));
}

void DropItemFly::DOMove(GameObject& target, float speed, std::function<void()> callback) {
  if (!gameObject().activeInHierarchy()) return;
  StopAllCoroutines();
  StartCoroutine(IMove(target.position(), platform::WeakRef<GameObject>(target), true, speed, std::move(callback)));
}

platform::Routine DropItemFly::IMove(Vec3 pos, platform::WeakRef<GameObject> target, bool follow, float speed,
                                     std::function<void()> callback) {
  GameObject& go = gameObject();
  const Vec3 start = go.position();
  double bend = 0.0;
  if (auto* random = world().services().Get<platform::IRandom>()) bend = -6.0 * random->Value();
  // Two thirds of the midpoint's height and a little to the left: the icon swings up and over.
  const Vec3 control{(start.x + pos.x) * 0.5 + bend, (start.y + pos.y) / 3.0, 0.0};
  const float pace = std::isfinite(speed) && speed > 0.0f ? speed : 1.0f;
  const double startedAt = world().time().unscaledTime();
  float t = 0.0f;
  for (;;) {
    if (follow) {
      if (const GameObject* aim = target.get(); aim && aim->activeInHierarchy()) pos = aim->position();
    }
    const Vec3 here = go.position();
    const double distance = std::hypot(here.x - pos.x, here.y - pos.y);
    if (distance <= kArrivalDistance || !std::isfinite(distance)) break;
    if (world().time().unscaledTime() - startedAt >= kMaxFlightSeconds) {
      go.SetPosition({pos.x, pos.y, 0.0});
      break;
    }
    go.SetPosition(CalculateQuadraticBezierPoint(t, start, control, pos));
    // Held at the target: a frame that would carry the icon past it lands it there instead.
    t = std::min(1.0f, t + static_cast<float>(world().time().deltaTime()) * pace * 2.0f);
    co_await platform::NextFrame{};
  }
  co_await platform::WaitForSecondsRealtime{kArrivalDelay};
  if (callback) callback();
  hollern::tools::DespawnThroughPool(go);
}

}  // namespace lumidell
