#pragma once
// The home display on a canvas of its own: a World on a manual clock at 60 frames a second with
// tweens, sounds, a seeded random source, the pool and the catalogue with the icon and flyer
// templates, and a data controller with a few level rows. The display is built as the scene
// builds it, and started.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/ports/main_board.h"
#include "core/tools/smart_pool.h"
#include "decoration/fly_templates.h"
#include "decoration/item_done_task_controller.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/asset_store.h"
#include "platform/base/random.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/render/null_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/hud/main_hud_builder.h"
#include "shell/hud/ui_main_controller.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::hudtest {

using platform::GameObject;
using platform::Vec3;

// Counts the queue-button refreshes the display asks of the board.
class QueueBoard final : public IMainBoard {
 public:
  bool IsBuilt() const override { return true; }
  void DestroyItem(const ItemRef&) override {}
  void RemoveIngameItemData(const ItemRef&) override {}
  void CheckItemOnBoardTask() override {}
  void InitInQueueItem() override { ++queueRefreshes; }
  void EnableAllChestCanOpen(bool) override {}
  int queueRefreshes = 0;
};

class HudRig {
 public:
  // With `assets` the catalogue takes its pictures from their icon table; with `drawing` the
  // world draws with that renderer.
  explicit HudRig(std::uint64_t seed = 5, UIMainController::Slot slot = UIMainController::Slot::Main,
                  platform::IAssetSource* assets = nullptr, platform::IRenderer* drawing = nullptr)
      : random(seed) {
    world.services().Set<platform::IRenderer>(drawing ? drawing : &renderer);
    world.services().Set<platform::IRandom>(&random);
    if (assets) world.services().Set<platform::IAssetSource>(assets);
    data = &world.CreateGameObject("DataController")
                .AddComponent<DataController>(dir.path(), dataRig.Services(dataRig.taskEngine, nullptr, nullptr,
                                                                           &world.parts()));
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
    hud = &shell::BuildMainHud(*canvas,
                               {.data = *data,
                                .resources = *catalogue,
                                .pool = *pool,
                                .random = random,
                                .guids = dataRig.guids,
                                .audio = audio,
                                .checkLevelUpTutorial = [this] { ++levelUpTutorialChecks; }},
                               slot);
    boardPlug = world.parts().Plug<IMainBoard>(board);
    loop.RunFrame();
  }
  ~HudRig() {
    world.services().Remove<platform::IRandom>();
    world.services().Remove<platform::IRenderer>();
    world.services().Remove<platform::IAssetSource>();
  }

  GameData& game() { return data->GetGameData(); }
  std::string Shown(const platform::WeakRef<platform::Text>& text) const { return text ? text->text() : "<none>"; }
  // Pop-and-fly icons still popping or drifting.
  int IconsOut() {
    int out = 0;
    for (ItemDoneTaskController* icon : world.FindObjectsOfType<ItemDoneTaskController>()) {
      if (icon->gameObject().activeInHierarchy()) ++out;
    }
    return out;
  }
  int Count(const std::string& clip) const {
    int n = 0;
    for (const std::string& played : sounds.effects()) n += played == clip ? 1 : 0;
    return n;
  }
  // Long enough for every icon of a burst to pop, drift, wait and fly in.
  void LetEverythingLand() { loop.RunFor(3.0); }

  testkit::TempDir dir;
  testing::DataControllerRig dataRig{dir.path()};
  platform::SeededRandom random;
  platform::RecordingAudioBackend sounds;
  platform::NullRenderer renderer;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  platform::WorldAudio worldAudio{world, sounds};
  QueueBoard board;
  platform::PartPlug boardPlug;
  DataController* data = nullptr;
  AudioController* audio = nullptr;
  hollern::tools::SmartPool* pool = nullptr;
  ResourceHelper* catalogue = nullptr;
  GameObject* canvas = nullptr;
  GameObject* source = nullptr;
  UIMainController* hud = nullptr;
  int levelUpTutorialChecks = 0;
};

}  // namespace lumidell::hudtest
