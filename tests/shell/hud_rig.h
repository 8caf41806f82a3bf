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
  bool IsBuilt() const override;
  void DestroyItem(const ItemRef&) override;
  void RemoveIngameItemData(const ItemRef&) override;
  void CheckItemOnBoardTask() override;
  void InitInQueueItem() override;
  void EnableAllChestCanOpen(bool) override;
  int queueRefreshes = 0;
};

class HudRig {
 public:
  // With `assets` the catalogue takes its pictures from their icon table; with `drawing` the
  // world draws with that renderer.
  explicit HudRig(std::uint64_t seed = 5, UIMainController::Slot slot = UIMainController::Slot::Main,
                  platform::IAssetSource* assets = nullptr, platform::IRenderer* drawing = nullptr);
  ~HudRig();

  GameData& game();
  std::string Shown(const platform::WeakRef<platform::Text>& text) const;
  // Pop-and-fly icons still popping or drifting.
  int IconsOut();
  int Count(const std::string& clip) const;
  // Long enough for every icon of a burst to pop, drift, wait and fly in.
  void LetEverythingLand();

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
