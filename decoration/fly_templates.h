#pragma once
// The templates of the pop-and-fly icon and its flyers, for the scenes to put into their
// resource catalogue (pfItemDoneTask, pfFlyItem, pfFlyGamePlayCoin...).

#include <string>

#include "core/app/icon_sprite.h"
#include "core/tools/template.h"

namespace lumidell {

class ResourceHelper;

// The icon: its picture, sized to the picture when there is a renderer to measure it, and its
// ItemDoneTaskController.
TemplateRef ItemDoneTaskTemplate();
// A flyer showing `picture`, with its DropItemFly.
TemplateRef FlyerTemplate(std::string name, IconSprite picture);

// Fills the catalogue's empty slots of the flying pictures: the pop-and-fly icon, the generic
// flyer (a sparkle) and the four currency flyers. A currency flyer shows the catalogue's counter
// icon as it is when the copy is made, since a scene's catalogue reads its icon table only when
// it wakes, after the scene was built.
void InstallFlyTemplates(ResourceHelper& catalogue);

}  // namespace lumidell
