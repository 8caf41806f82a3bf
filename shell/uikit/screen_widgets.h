#pragma once
// The small components the screens carry: the greying switch of buttons, the click-shape
// filter, the spinner, the two-state slider, and the three adjusters that fit a layout to the
// screen's shape. Each is configured where its object is built; the adjusters act once, when
// their object starts.

#include <string>
#include <vector>

#include "core/data/key_value.h"
#include "core/ui/gray_all_image.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "shell/uikit/screen_shape.h"

namespace lumidell::platform {
class GameObject;
class Image;
}  // namespace lumidell::platform

namespace lumidell::shell {

// The greying switch lives in core/ui, where the board's panels reach it too.
using ::lumidell::ui::GrayAllImage;

// Taps on the transparent parts of its image's sprite miss the image.
class CustomZoneClick final : public platform::Component {
 public:
  float alphaHitTestMinimumThreshold = 0.1f;

 protected:
  void Start() override;
};

// Spins its object clockwise, 100 degrees a second of game time.
class Rotate final : public platform::Component {
 public:
  static constexpr double kDegreesPerSecond = 100.0;

 protected:
  void Update() override;
};

// A slider used as an off/on switch: below half it shows the first handle sprite and the
// first status text, otherwise the second of each.
class SliderController final : public platform::Component {
 public:
  platform::WeakRef<platform::Image> handle;
  std::vector<platform::Sprite> handleSprites;                       // off, on
  std::vector<platform::WeakRef<platform::GameObject>> statusTexts;  // off, on

  // The slider of this object takes the value.
  void SetSlideValue(int value);
  // Bound to the slider's value change where the switch is built.
  void OnValueChanged(float value);
};

// Fits the canvas scaler of its object between matching the width (4:3 screens) and the height
// (19:9), linearly by the screen's width / height, and beyond at either end.
class CanvasDynamicAdjust final : public platform::Component {
 public:
  static float MatchFor(float aspectRatio);

 protected:
  void Start() override;
};

// Scales lists of objects by a factor picked from tables of screen ratios.
class AutoSizeObjects final : public platform::Component {
 public:
  std::vector<platform::WeakRef<platform::GameObject>> ListObjects;
  // Key: a ratio; Value: the scale factor for screens within 0.1 of it (the first match wins).
  std::vector<KeyValue> SizeAlongRaito;
  shell::ScreenRotation ScreenRotation = shell::ScreenRotation::Portrait;
  float Raito = 1.0f;
  std::vector<platform::WeakRef<platform::GameObject>> ListOverLayObjects;
  std::vector<KeyValue> OverLaySizeAlongRaito;

  // The factor of the first entry within 0.1 of `ratio`, else 1.
  static float FactorFor(const std::vector<KeyValue>& table, float ratio);

 protected:
  void Start() override;
};

// Shrinks its object to targetSize on screens within 0.1 of targetRaito.
class AutoResizeObject final : public platform::Component {
 public:
  shell::ScreenRotation ScreenRotation = shell::ScreenRotation::Landscape;
  float Raito = 1.0f;
  float targetRaito = 1.3f;
  float targetSize = 0.8f;

 protected:
  void Start() override;
};

}  // namespace lumidell::shell
