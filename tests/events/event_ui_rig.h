#pragma once
// The event display and panels on a canvas of their own, without the event board: a World on a
// manual clock at 60 frames a second with tweens, the pool and the catalogue with the icon and
// flyer templates, a data controller, and the kept event manager reading event 1's packaged
// texts on a manual game clock. A run of event 1 can be started at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/ports/translations.h"
#include "core/tools/smart_pool.h"
#include "decoration/fly_templates.h"
#include "events/event_data/event_data_manager.h"
#include "platform/base/asset_store.h"
#include "platform/base/random.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/null_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "shell/hud/ui_main_controller.h"
#include "tests/core/core_fakes.h"
#include "tests/events/event_rig.h"
#include "tests/events/packaged_run.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::eventtest {

class EventUiRig {
 public:
  explicit EventUiRig(platform::IRenderer* drawing = nullptr);
  ~EventUiRig();

  GameData& game();
  GameEventDataController& event();
  // A run of event 1 started `ago` seconds before now, entered.
  void StartRun(double ago = 0);
  HudServices Hud();

  testkit::TempDir dir;
  testing::DataControllerRig dataRig{dir.path()};
  platform::SeededRandom random{29};
  platform::NullRenderer renderer;
  platform::ManualClock frames;
  platform::World world{frames};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, frames, 1.0 / 60.0};
  PackagedTexts texts;
  testing::ManualGameClock clock;
  testing::RecordingGameAnalytics analytics;
  RecordingTracking tracking;
  KeyTranslations translations;
  DataController* data = nullptr;
  hollern::tools::SmartPool* pool = nullptr;
  ResourceHelper* catalogue = nullptr;
  EventDataManager* manager = nullptr;
  platform::GameObject* canvas = nullptr;
};

}  // namespace lumidell::eventtest
