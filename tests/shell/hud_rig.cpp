/*
 * Puts together a world with the main display, its data, sounds, pool and flyer templates, and
 * gives tests ways to read labels, icons and played clips. The constructor works in order:
 * services, data, the parts the display refers to, the display, the board plug, and one frame to
 * start it.
 */
#include "tests/shell/hud_rig.h"

#include <optional>

namespace lumidell::hudtest {

bool QueueBoard::IsBuilt() const { return true; }
void QueueBoard::DestroyItem(const ItemRef&) {}
void QueueBoard::RemoveIngameItemData(const ItemRef&) {}
void QueueBoard::CheckItemOnBoardTask() {}
// The one board call that leaves a trace; the others are accepted and forgotten.
void QueueBoard::InitInQueueItem() { ++queueRefreshes; }
void QueueBoard::EnableAllChestCanOpen(bool) {}

HudRig::HudRig(std::uint64_t seed, UIMainController::Slot slot, platform::IAssetSource* assets,
               platform::IRenderer* drawing)
    : random(seed) {
  // A renderer is set in either case, while assets are set only when given.
  world.services().Set<platform::IRenderer>(drawing ? drawing : &renderer);
  world.services().Set<platform::IRandom>(&random);
  if (assets) world.services().Set<platform::IAssetSource>(assets);
  data = &world.CreateGameObject("DataController")
              .AddComponent<DataController>(dir.path(),
                                            dataRig.Services(dataRig.taskEngine, nullptr, nullptr, &world.parts()));
  // Level n needs n * 10 experience, so level 1 needs 10 and level 4 needs 40.
  for (int level = 1; level <= 5; ++level) {
    PlayerLevelData row;
    row.Level = level;
    row.Exp = level * 10;
    data->PlayerLevelDatas.push_back(row);
  }
  GameData& game = data->GetGameData();
  game.Level = 1;
  game.EXP = 0;
  game.Gold = game.Gem = game.Energy = 100;
  audio = &world.CreateGameObject("AudioController").AddComponent<AudioController>(dataRig.preferences);
  pool = &world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();
  catalogue = &world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>();
  catalogue->pfItemDoneTask = ItemDoneTaskTemplate();
  catalogue->pfFlyItem = FlyerTemplate("pfFlyItem", IconSprite{"sparkle", std::nullopt, "\xE2\x9C\xA8"});
  catalogue->pfFlyGamePlayCoin = FlyerTemplate("pfFlyGamePlayCoin", catalogue->IconCoin);
  catalogue->pfFlyGamePlayGem = FlyerTemplate("pfFlyGamePlayGem", catalogue->IconGem);
  catalogue->pfFlyGamePlayEnergy = FlyerTemplate("pfFlyGamePlayEnergy", catalogue->IconEnergy);
  catalogue->pfFlyGamePlayEXP = FlyerTemplate("pfFlyGamePlayEXP", catalogue->IconEXP);
  canvas = &platform::CreateCanvasRoot(world, "Canvas");
  source = &canvas->CreateChild("RewardSource");
  source->SetPosition({540.0, 700.0, 0.0});
  // The tutorial callback captures this rig, so the rig must stay where it is while the display
  // lives.
  hud = &shell::BuildMainHud(*canvas,
                             {.data = *data,
                              .resources = *catalogue,
                              .pool = *pool,
                              .random = random,
                              .guids = dataRig.guids,
                              .audio = audio,
                              .checkLevelUpTutorial = [this] { ++levelUpTutorialChecks; }},
                             slot);
  // Plugged after the build, so the display finds the board from its first frame on but not while
  // being built.
  boardPlug = world.parts().Plug<IMainBoard>(board);
  loop.RunFrame();
}

// This body runs before the members are destroyed, so the world lets go of the random source and
// the renderer while they still exist.
HudRig::~HudRig() {
  world.services().Remove<platform::IRandom>();
  world.services().Remove<platform::IRenderer>();
  world.services().Remove<platform::IAssetSource>();
}

GameData& HudRig::game() { return data->GetGameData(); }
std::string HudRig::Shown(const platform::WeakRef<platform::Text>& text) const {
  return text ? text->text() : "<none>";
}
int HudRig::IconsOut() {
  int out = 0;
  for (ItemDoneTaskController* icon : world.FindObjectsOfType<ItemDoneTaskController>()) {
    if (icon->gameObject().activeInHierarchy()) ++out;
  }
  return out;
}
int HudRig::Count(const std::string& clip) const {
  int n = 0;
  for (const std::string& played : sounds.effects()) n += played == clip ? 1 : 0;
  return n;
}
// Three seconds are 180 frames of this loop.
void HudRig::LetEverythingLand() { loop.RunFor(3.0); }

}  // namespace lumidell::hudtest
