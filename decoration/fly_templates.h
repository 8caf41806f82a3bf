#pragma once
// The templates of the pop-and-fly icon and its flyers, for the scenes to put into their
// resource catalogue (pfItemDoneTask, pfFlyItem, pfFlyGamePlayCoin...).

#include <string>

#include "core/app/icon_sprite.h"
#include "core/tools/template.h"

namespace lumidell {

// The icon: its picture, sized to the picture when there is a renderer to measure it, and its
// ItemDoneTaskController.
TemplateRef ItemDoneTaskTemplate();
// A flyer showing `picture`, with its DropItemFly.
TemplateRef FlyerTemplate(std::string name, IconSprite picture);

}  // namespace lumidell
