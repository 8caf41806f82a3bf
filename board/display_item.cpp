/*
 * Fills an icon widget from a sprite and a text, skipping the image or label when it is not there.
 */
#include "board/display_item.h"

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

void DisplayItem::SetUpData(const IconSprite& icon, const std::string& text, bool setNativeImage) {
  if (platform::Image* picture = image.get()) {
    icon.ShowIn(*picture);
    // The native size comes from the sprite being shown, so the icon has to be set first.
    if (setNativeImage) picture->SetNativeSize();
    picture->SetMaterial(platform::UiMaterial::Default);
  }
  if (platform::Text* label = txtText.get()) label->SetText(text);
}

void DisplayItem::SetUpData(const IconSprite& icon, const std::string& text, bool ActiveSub, bool ActiveText,
                            bool setNativeImage) {
  SetUpData(icon, text, setNativeImage);
  if (platform::Text* label = txtText.get()) {
    // The label's parent is switched, so anything else under that parent appears and disappears
    // with the text.
    if (platform::GameObject* holder = label->gameObject().parent()) holder->SetActive(ActiveText);
  }
  if (platform::GameObject* sub = SubObject.get()) sub->SetActive(ActiveSub);
}

void DisplayItem::SetMaterial(platform::UiMaterial m) {
  if (platform::Image* picture = image.get()) picture->SetMaterial(m);
}

}  // namespace lumidell
