/*
 * Switches the images of a control between the grey and the default material.
 */
#include "core/ui/gray_all_image.h"

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace lumidell::ui {

using platform::Image;

void GrayAllImage::DoGray() {
  if (Status == kGrey) return;
  for (Image* image : gameObject().GetComponentsInChildren<Image>()) image->SetMaterial(matGray);
  Status = kGrey;
}

void GrayAllImage::UndoGray() {
  // Earlier materials are not remembered, so an image with its own returns to Default.
  for (Image* image : gameObject().GetComponentsInChildren<Image>()) image->SetMaterial(platform::UiMaterial::Default);
  Status = kNormal;
}

}  // namespace lumidell::ui
