#pragma once
// A scene for the pop-and-fly icons: the pool, the catalogue with the icon and flyer templates,
// a canvas to fly over and a target, on the manual clock with a seeded random source.

#include <memory>
#include <string>

#include "board/drop_item_fly.h"
#include "core/app/resource_helper.h"
#include "core/tools/smart_pool.h"
#include "decoration/fly_templates.h"
#include "decoration/item_done_task_controller.h"
#include "platform/base/asset_store.h"
#include "platform/base/random.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace lumidell::testing {

class FlyRig {
 public:
  // With `assets`, the catalogue takes its pictures from their icon table.
  explicit FlyRig(std::uint64_t seed = 7, platform::IAssetSource* assets = nullptr) : random(seed) {
    world.services().Set<platform::IRandom>(&random);
    if (assets) world.services().Set<platform::IAssetSource>(assets);
    pool = &world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();
    catalogue = &world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>();
    if (catalogue->IconCoin.name.empty()) catalogue->IconCoin = IconSprite{"icon_Coin", std::nullopt, "\xF0\x9F\xAA\x99"};
    if (catalogue->IconGem.name.empty()) catalogue->IconGem = IconSprite{"icon_Gem", std::nullopt, "\xF0\x9F\x92\x8E"};
    catalogue->pfItemDoneTask = ItemDoneTaskTemplate();
    catalogue->pfFlyItem = FlyerTemplate("pfFlyItem", IconSprite{"sparkle", std::nullopt, "\xE2\x9C\xA8"});
    catalogue->pfFlyGamePlayCoin = FlyerTemplate("pfFlyGamePlayCoin", catalogue->IconCoin);
    catalogue->pfFlyGamePlayGem = FlyerTemplate("pfFlyGamePlayGem", catalogue->IconGem);
    canvas = &platform::CreateCanvasRoot(world, "Canvas");
    target = &canvas->CreateChild("goCoin");
    target->SetPosition({900.0, 1780.0, 0.0});
    loop.RunFrame();
  }
  ~FlyRig() {
    world.services().Remove<platform::IRandom>();
    world.services().Remove<platform::IAssetSource>();
  }

  // A fresh icon from the pool at `from`, under the canvas.
  ItemDoneTaskController& Spawn(platform::Vec3 from) {
    platform::GameObject* icon = pool->Spawn(catalogue->pfItemDoneTask, *canvas);
    icon->SetPosition(from);
    return *icon->GetComponent<ItemDoneTaskController>();
  }
  int Made(const TemplateRef& prefab) const {
    const hollern::tools::Pool* made = pool->FindPool(prefab);
    return made ? made->nextId : 0;
  }

  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  platform::SeededRandom random;
  hollern::tools::SmartPool* pool = nullptr;
  ResourceHelper* catalogue = nullptr;
  platform::GameObject* canvas = nullptr;
  platform::GameObject* target = nullptr;
};

}  // namespace lumidell::testing
