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
  explicit FlyRig(std::uint64_t seed = 7, platform::IAssetSource* assets = nullptr);
  ~FlyRig();

  // A fresh icon from the pool at `from`, under the canvas.
  ItemDoneTaskController& Spawn(platform::Vec3 from);
  int Made(const TemplateRef& prefab) const;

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
