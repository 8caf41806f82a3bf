#pragma once
// Easing curves of the tweens: progress 0..1 in, eased progress out. Every curve starts at
// exactly 0 and ends at exactly 1; Back and Elastic overshoot in between.

namespace lumidell::platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuint,
  OutQuint,
  InOutQuint,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Progress outside 0..1 is held at the ends.
double Evaluate(Ease ease, double t);
const char* ToString(Ease ease);

}  // namespace lumidell::platform
