/*
 * Builds the templates for icons that pop up and fly across the screen, and puts them into a
 * resource catalogue. Each template holds a function that sets the size, adds the picture and adds
 * the controller to a fresh object. InstallFlyTemplates chooses a template for every slot that is
 * still empty.
 */
#include "decoration/fly_templates.h"

#include <utility>

#include "board/drop_item_fly.h"
#include "core/app/resource_helper.h"
#include "decoration/item_done_task_controller.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace lumidell {
namespace {

// Until a picture is set (and measured), an icon is the size of a board item's picture.
constexpr double kIconUnits = 120.0;
constexpr double kFlyerUnits = 96.0;

const IconSprite kSparkle{"sparkle", std::nullopt, "\xE2\x9C\xA8"};

// What flies is only shown: it crosses the board and the display on their top layer, and a tap
// there belongs to what lies under it.
platform::Image& FlyingPicture(platform::GameObject& go) {
  auto& image = go.AddComponent<platform::Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

// `icon` says which member of the catalogue to show, so one function serves all the currencies.
// The lambda keeps this member pointer and looks up the catalogue of the copy's own world. Without
// a catalogue the flyer has no picture set but still gets its DropItemFly.
TemplateRef CurrencyFlyerTemplate(std::string name, IconSprite ResourceHelper::*icon) {
  return MakeTemplate(std::move(name), [icon](platform::GameObject& go) {
    go.SetSizeDelta({kFlyerUnits, kFlyerUnits});
    auto& image = FlyingPicture(go);
    if (const ResourceHelper* catalogue = ResourceHelper::Instance(go.world())) (catalogue->*icon).ShowIn(image);
    go.AddComponent<DropItemFly>();
  });
}

}  // namespace

TemplateRef ItemDoneTaskTemplate() {
  return MakeTemplate("pfItemDoneTask", [](platform::GameObject& go) {
    go.SetSizeDelta({kIconUnits, kIconUnits});
    // The right side of an assignment is evaluated first, so the Image is on the object before the
    // controller is added.
    go.AddComponent<ItemDoneTaskController>().image = FlyingPicture(go);
  });
}

TemplateRef FlyerTemplate(std::string name, IconSprite picture) {
  // The picture is moved into the lambda, so the template owns it and each copy shows the same
  // one.
  return MakeTemplate(std::move(name), [picture = std::move(picture)](platform::GameObject& go) {
    go.SetSizeDelta({kFlyerUnits, kFlyerUnits});
    picture.ShowIn(FlyingPicture(go));
    go.AddComponent<DropItemFly>();
  });
}

// Slots that are already filled keep their template, so a scene can set its own beforehand, and a
// second call changes nothing.
void InstallFlyTemplates(ResourceHelper& catalogue) {
  if (!catalogue.pfItemDoneTask) catalogue.pfItemDoneTask = ItemDoneTaskTemplate();
  if (!catalogue.pfFlyItem) catalogue.pfFlyItem = FlyerTemplate("pfFlyItem", kSparkle);
  if (!catalogue.pfFlyGamePlayCoin) {
    catalogue.pfFlyGamePlayCoin = CurrencyFlyerTemplate("pfFlyGamePlayCoin", &ResourceHelper::IconCoin);
  }
  if (!catalogue.pfFlyGamePlayGem) {
    catalogue.pfFlyGamePlayGem = CurrencyFlyerTemplate("pfFlyGamePlayGem", &ResourceHelper::IconGem);
  }
  if (!catalogue.pfFlyGamePlayEnergy) {
    catalogue.pfFlyGamePlayEnergy = CurrencyFlyerTemplate("pfFlyGamePlayEnergy", &ResourceHelper::IconEnergy);
  }
  if (!catalogue.pfFlyGamePlayEXP) {
    catalogue.pfFlyGamePlayEXP = CurrencyFlyerTemplate("pfFlyGamePlayEXP", &ResourceHelper::IconEXP);
  }
}

}  // namespace lumidell
