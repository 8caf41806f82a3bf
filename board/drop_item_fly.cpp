/*
 * Moves an icon along a quadratic Bezier curve, one step a frame, computing in scene units and
 * placing it in world units. Both DOMove forms replace any running flight with a new IMove, which
 * re-reads a live target on each pass, then waits, reports and gives the icon back.
 */
#include "board/drop_item_fly.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/tools/smart_pool.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

using platform::Vec2;

Vec2 DropItemFly::CalculateQuadraticBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2) {
  const double u = 1.0 - t;
  return p0 * (u * u) + p1 * (2.0 * u * t) + p2 * (static_cast<double>(t) * t);
}

void DropItemFly::DOMove(double x, double y, float speed, std::function<void()> callback) {
  if (!gameObject().activeInHierarchy()) return;
  // A flight replaced here never reaches its callback; only the newest one can report.
  StopAllCoroutines();
  StartCoroutine(IMove(fly_space::ToScene({x, y}), {}, speed, std::move(callback)));
}

void DropItemFly::DOMove(platform::GameObject& target, float speed, std::function<void()> callback) {
  if (!gameObject().activeInHierarchy()) return;
  StopAllCoroutines();
  StartCoroutine(IMove(fly_space::ToScene(target.position().xy()), platform::WeakRef<platform::GameObject>(target),
                       speed, std::move(callback)));
}

platform::Routine DropItemFly::IMove(Vec2 pos, platform::WeakRef<platform::GameObject> target, float speed,
                                     std::function<void()> callback) {
  flying_ = true;
  platform::GameObject& icon = gameObject();
  const Vec2 start = fly_space::ToScene(icon.position().xy());
  platform::IRandom* random = world().services().Get<platform::IRandom>();
  // The bend is drawn once, so the control point stays fixed even when the target moves. From (0,
  // 0) to (4, 6) with a bend of -3 it is (-1, 2).
  const double bend = random ? random->Range(-6.0f, 0.0f) : -3.0;
  // Two thirds of the midpoint's height, pulled to the left: the arc the flights are known by.
  const Vec2 control{(start.x + pos.x) * 0.5 + bend, (start.y + pos.y) / 3.0};
  const float pace = speed > 0.0f && std::isfinite(speed) ? speed : 1.0f;
  const double startedAt = world().time().unscaledTime();
  float t = 0.0f;
  for (;;) {
    // When the target is gone or hidden, pos keeps its last value and the flight goes on towards
    // it.
    if (const platform::GameObject* aim = target.get(); aim && aim->activeInHierarchy()) {
      pos = fly_space::ToScene(aim->position().xy());
    }
    const Vec2 gap = fly_space::ToScene(icon.position().xy()) - pos;
    if (std::hypot(gap.x, gap.y) <= 1.0) break;
    // The limit runs on unscaled time while t grows with frame time, so a flight still ends when
    // the game clock is slowed or stopped.
    if (t >= 1.0f || world().time().unscaledTime() - startedAt >= kMaxFlightSeconds) {
      // The end of the curve is the point itself: a last step that would carry the icon past
      // it without coming close lands it there instead.
      const Vec2 end = fly_space::ToWorld(pos);
      icon.SetPosition({end.x, end.y, 0.0});
      break;
    }
    const Vec2 next = fly_space::ToWorld(CalculateQuadraticBezierPoint(t, start, control, pos));
    icon.SetPosition({next.x, next.y, 0.0});
    // At speed 1 and 60 frames a second t grows by about 0.033 a frame, so it reaches 1 after some
    // 30 frames.
    t = std::min(1.0f, t + static_cast<float>(world().time().deltaTime()) * pace * 2.0f);
    co_await platform::NextFrame{};
  }
  co_await platform::WaitForSecondsRealtime{0.05};
  // Cleared before the callback, which therefore sees the icon as landed. The icon goes back to
  // the pool last, so it is still in place while the callback runs.
  flying_ = false;
  if (callback) callback();
  hollern::tools::DespawnThroughPool(icon);
}

}  // namespace lumidell
