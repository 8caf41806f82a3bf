/*
 * Polls the world's touch input on every update, logs taps and turns a finished drag into at most
 * one of four swipes. Touch phases carry the gesture: the start sets both end points, moves push
 * the last point along and refresh the per-axis distances, and the end classifies the result.
 * Right and left change only the stored heading, while up and down shift the player object if it
 * still exists.
 */
#include "core/tools/hl_easy_controller.h"

#include <cmath>
#include <numbers>

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/input.h"

namespace lumidell::hollern::tools {

using platform::Log;
using platform::TouchPhase;

namespace {
// Must be exceeded, not just met: a swipe of exactly 40 does nothing.
constexpr float kMinSwipe = 40.0f;
}  // namespace

void HLEasyController::Update() {
  const platform::Input* input = world().services().Get<platform::Input>();
  if (!input) return;
  for (const platform::Touch& touch : input->touches()) {
    if (touch.phase != TouchPhase::Began) continue;
    if (touch.tapCount == 2) Log::Info("Double tap..");
    if (touch.tapCount == 1) Log::Info("Single tap..");
  }
  for (const platform::Touch& touch : input->touches()) {
    switch (touch.phase) {
      case TouchPhase::Began: fp = lp = touch.position; break;
      case TouchPhase::Moved:
        lp = touch.position;
        swipeDistanceX = static_cast<float>(std::abs(lp.x - fp.x));
        swipeDistanceY = static_cast<float>(std::abs(lp.y - fp.y));
        break;
      case TouchPhase::Ended: OnSwipeEnd(); break;
      default: break;
    }
  }
}

void HLEasyController::OnSwipeEnd() {
  // Touch positions have y downwards; the angle is measured from straight up toward the right.
  const double dx = lp.x - fp.x;
  const double dy = fp.y - lp.y;
  // Passing dx first puts 0 at straight up: a drag from (100, 300) to (200, 300) has dx 100 and dy
  // 0, giving 90, a right swipe. Angles between the sectors, such as 45, match no branch.
  angle = static_cast<float>(std::atan2(dx, dy) * 180.0 / std::numbers::pi);
  platform::GameObject* target = player.get();
  if (angle > 60.0f && angle < 120.0f && swipeDistanceX > kMinSwipe) {
    Log::Info("right swipe...");
    playerYaw += 45.0;
  } else if ((angle > 150.0f || angle < -150.0f) && swipeDistanceY > kMinSwipe) {
    // The down sector spans both sides of ±180, and the distance counts on both.
    Log::Info("down  swipe...");
    if (target) target->SetPosition(target->position() + platform::Vec3{0.0, -2.0, 0.0});
  } else if (angle > -120.0f && angle < -60.0f && swipeDistanceX > kMinSwipe) {
    Log::Info("left  swipe...");
    playerYaw -= 45.0;
  } else if (angle > -30.0f && angle < 30.0f && swipeDistanceY > kMinSwipe) {
    Log::Info("up  swipe...");
    if (target) target->SetPosition(target->position() + platform::Vec3{0.0, 2.0, 0.0});
  }
}

}  // namespace lumidell::hollern::tools
