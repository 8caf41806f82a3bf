/*
 * Sets up a small scene in which pooled icons can pop and fly, and takes its services out again at
 * the end. The constructor registers the services first, then makes the pool and the catalogue,
 * fills in the templates, places the target, and runs one frame so that a test starts on a scene
 * already running.
 */
#include "tests/decoration/fly_rig.h"

#include <optional>

namespace lumidell::testing {

FlyRig::FlyRig(std::uint64_t seed, platform::IAssetSource* assets) : random(seed) {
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

FlyRig::~FlyRig() {
  // Members are destroyed in reverse order, so `random` goes before `world`; its pointer must
  // leave the services first.
  world.services().Remove<platform::IRandom>();
  world.services().Remove<platform::IAssetSource>();
}

ItemDoneTaskController& FlyRig::Spawn(platform::Vec3 from) {
  platform::GameObject* icon = pool->Spawn(catalogue->pfItemDoneTask, *canvas);
  icon->SetPosition(from);
  return *icon->GetComponent<ItemDoneTaskController>();
}
int FlyRig::Made(const TemplateRef& prefab) const {
  const hollern::tools::Pool* made = pool->FindPool(prefab);
  // A template without a pool counts as 0 copies.
  return made ? made->nextId : 0;
}

}  // namespace lumidell::testing
