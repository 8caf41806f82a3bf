/*
 * Applies each widget's settings to the object it sits on. The click filter and the adjusters work
 * once, in Start, so settings changed later have no effect; the spinner works every frame and the
 * slider switch when called. The scaling adjusters multiply the scale an object already has, so a
 * second run would compound it.
 */
#include "shell/uikit/screen_widgets.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Image;

void CustomZoneClick::Start() {
  if (Image* image = gameObject().GetComponent<Image>())
    image->SetAlphaHitTestMinimumThreshold(alphaHitTestMinimumThreshold);
}

void Rotate::Update() {
  // About (0, 0, -1): clockwise on the screen.
  GameObject& go = gameObject();
  go.SetLocalRotation(go.localRotation() - world().time().deltaTime() * kDegreesPerSecond);
}

void SliderController::SetSlideValue(int value) {
  if (auto* slider = gameObject().GetComponent<platform::Slider>()) slider->SetValue(static_cast<float>(value));
}

void SliderController::OnValueChanged(float value) {
  // Exactly 0.5 counts as on.
  const std::size_t shown = value < 0.5f ? 0 : 1;
  if (Image* image = handle.get(); image && shown < handleSprites.size()) image->SetSprite(handleSprites[shown]);
  for (std::size_t i = 0; i < statusTexts.size() && i < 2; ++i) {
    if (GameObject* text = statusTexts[i].get()) text->SetActive(i == shown);
  }
}

// 4:3 gives 0, 19:9 gives 1 and 16:9 about 0.57; the result is not clamped.
float CanvasDynamicAdjust::MatchFor(float aspectRatio) { return (aspectRatio - 1.3333334f) / 0.7777778f; }

void CanvasDynamicAdjust::Start() {
  if (auto* scaler = gameObject().GetComponent<platform::CanvasScaler>())
    scaler->SetMatchWidthOrHeight(MatchFor(MeasuredRatio(world(), shell::ScreenRotation::Landscape)));
}

float AutoSizeObjects::FactorFor(const std::vector<KeyValue>& table, float ratio) {
  for (const KeyValue& entry : table) {
    const auto key = entry.GetKeyToFloat();
    // A key that is no number is skipped. With a ratio of 1.78, a key of 1.7 placed before 1.8
    // wins, though 1.8 is nearer.
    if (!key || !(std::abs(*key - ratio) < 0.1f)) continue;
    const auto value = entry.GetValueToFloat();
    // A factor that does not read as a number leaves the objects as they are.
    return value ? *value : 1.0f;
  }
  return 1.0f;
}

namespace {

void ScaleAll(const std::vector<platform::WeakRef<GameObject>>& objects, float factor) {
  // An object listed twice is scaled twice; one that is gone is passed over.
  for (const auto& ref : objects) {
    if (GameObject* go = ref.get()) go->SetLocalScale(go->localScale() * factor);
  }
}

}  // namespace

void AutoSizeObjects::Start() {
  Raito = MeasuredRatio(world(), ScreenRotation);
  ScaleAll(ListObjects, FactorFor(SizeAlongRaito, Raito));
  ScaleAll(ListOverLayObjects, FactorFor(OverLaySizeAlongRaito, Raito));
}

void AutoResizeObject::Start() {
  Raito = MeasuredRatio(world(), ScreenRotation);
  // With the defaults a 4:3 screen (1.333) is 0.033 from 1.3 and scales by 0.8; 16:10 (1.6) is
  // left alone.
  if (std::abs(targetRaito - Raito) < 0.1f) gameObject().SetLocalScale(gameObject().localScale() * targetSize);
}

}  // namespace lumidell::shell
