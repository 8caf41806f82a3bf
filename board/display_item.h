#pragma once
// The small icon widget of the panels: an item, a reward or a currency with an optional count
// or label and an optional extra object (a task row shows it once the player has enough).

#include <string>

#include "core/app/icon_sprite.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/graphic.h"

namespace lumidell {

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

class DisplayItem final : public platform::Component {
 public:
  platform::WeakRef<platform::Image> image;
  platform::WeakRef<platform::Text> txtText;          // may be absent
  platform::WeakRef<platform::GameObject> SubObject;  // may be absent

  // Every set-up puts the default material back: a caller that wants the grey icon sets it after.
  void SetUpData(const IconSprite& icon, const std::string& text, bool setNativeImage);
  void SetUpData(const IconSprite& icon, const std::string& text, bool ActiveSub, bool ActiveText, bool setNativeImage);
  void SetMaterial(platform::UiMaterial m);
};

}  // namespace lumidell
