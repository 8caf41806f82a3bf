#pragma once
// The wipe that changes a furniture picture: the old picture shows on this effect's object and
// a mask over it widens by Speed units a frame until EndPos, uncovering what the layout puts
// beneath; then the callback runs and the effect hides. One wipe at a time: a request during a
// wipe is dropped, its callback not called.
//
// It lives beside the furniture that uses it; the shell's screen widgets name it too.

#include <functional>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/sprite.h"

namespace lumidell::platform {
class GameObject;
class Image;
}  // namespace lumidell::platform

namespace lumidell {

class MovingMaskTransactionEffect final : public platform::Component {
 public:
  float EndPos = 0.0f;
  float Speed = 60.0f;  // units per frame
  platform::WeakRef<platform::Image> OldImage;
  platform::WeakRef<platform::GameObject> RectTransformMask;
  bool isDoiongAnimation = false;

  void StartAnimation(std::optional<platform::Sprite> oldImage, std::function<void()> callback);
  void Prepare(std::optional<platform::Sprite> oldImage);
  void DoAnimation(std::function<void()> callback);

 private:
  platform::Routine Wipe(std::function<void()> callback);
  void SetMaskWidth(double width);
  double MaskWidth() const;
};

}  // namespace lumidell
