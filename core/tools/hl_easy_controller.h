#pragma once
// A sample touch controller a scene may carry: it logs taps and turns or moves its player by
// swipes of more than 40 screen pixels (right and left turn it, down and up move it by 2).
//
// The object tree turns objects about z only, so the turn about the player's vertical axis is
// kept as the player's heading in `playerYaw`.

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::hollern::tools {

class HLEasyController final : public platform::Component {
 public:
  platform::WeakRef<platform::GameObject> player;
  double playerYaw = 0.0;  // degrees about the vertical axis
  platform::Vec2 fp;
  platform::Vec2 lp;
  float angle = 0.0f;
  float swipeDistanceX = 0.0f;
  float swipeDistanceY = 0.0f;

 protected:
  void Update() override;

 private:
  void OnSwipeEnd();
};

}  // namespace lumidell::hollern::tools
