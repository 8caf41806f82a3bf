#pragma once
// A value between a minimum and a maximum that controls show and set (a two-state switch, a
// volume). Setting a different value tells onValueChanged.

#include <algorithm>
#include <cmath>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace lumidell::platform {

class Slider final : public Component {
 public:
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // A maximum below the minimum is taken as the minimum.
  void SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = std::max(minValue, maxValue);
    SetValue(value_);
  }
  float value() const { return value_; }
  // Held to the range; a NaN counts as the minimum.
  void SetValue(float value) {
    const float held = std::isnan(value) ? minValue_ : std::clamp(value, minValue_, maxValue_);
    if (held == value_) return;
    value_ = held;
    onValueChanged.Emit(value_);
  }

  Signal<float> onValueChanged;

 private:
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace lumidell::platform
