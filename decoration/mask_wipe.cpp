/*
 * Runs the wipe as a coroutine whose progress is the mask's width itself, with no separate
 * counter. Prepare must come before DoAnimation, because it activates the object and brings the
 * width back to zero.
 */
#include "decoration/mask_wipe.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace lumidell {

using platform::GameObject;

double MovingMaskTransactionEffect::MaskWidth() const {
  const GameObject* mask = RectTransformMask.get();
  return mask ? mask->sizeDelta().x : 0.0;
}

void MovingMaskTransactionEffect::SetMaskWidth(double width) {
  if (GameObject* mask = RectTransformMask.get()) mask->SetSizeDelta({width, mask->sizeDelta().y});
}

void MovingMaskTransactionEffect::Prepare(std::optional<platform::Sprite> oldImage) {
  if (platform::Image* image = OldImage.get()) image->SetSprite(std::move(oldImage));
  gameObject().SetActive(true);
  SetMaskWidth(0.0);
}

void MovingMaskTransactionEffect::DoAnimation(std::function<void()> callback) {
  if (isDoiongAnimation) return;
  platform::Log::Debug("MovingMaskTransactionEffect: wipe on " + gameObject().name());
  (void)StartCoroutine(Wipe(std::move(callback)));
}

void MovingMaskTransactionEffect::StartAnimation(std::optional<platform::Sprite> oldImage,
                                                 std::function<void()> callback) {
  // Tested before Prepare as well as in DoAnimation: otherwise a second request would swap the
  // picture and reset the mask of the wipe under way.
  if (isDoiongAnimation) return;
  Prepare(std::move(oldImage));
  DoAnimation(std::move(callback));
}

platform::Routine MovingMaskTransactionEffect::Wipe(std::function<void()> callback) {
  isDoiongAnimation = true;
  // Without a mask there is nothing to widen; the wipe ends at once.
  while (RectTransformMask && MaskWidth() < EndPos) {
    // The last step may overshoot: with Speed 60 and EndPos 200 the widths are 60, 120, 180 and
    // 240.
    SetMaskWidth(MaskWidth() + Speed);
    co_await platform::NextFrame{};
  }
  // The flag is still set while the callback runs, so a wipe requested from inside it is dropped.
  if (callback) callback();
  SetMaskWidth(0.0);
  isDoiongAnimation = false;
  gameObject().SetActive(false);
}

}  // namespace lumidell
