#pragma once
// The home scene without the board: the room view on its packed first room, the real task
// engine under the player's data, and the home display built as the scene builds it, on a
// manual clock. The first task asks two A and a B for the first slot's first style and pays a
// coin reward; the board holds A, B, A and C.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/resource_helper.h"
#include "core/tools/smart_pool.h"
#include "decoration/fly_templates.h"
#include "decoration/item_done_task_controller.h"
#include "platform/base/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/home/home_hud_builder.h"
#include "shell/home/ui_controller.h"
#include "tests/core/tasks/task_rig.h"
#include "tests/decoration/room_rig.h"

namespace lumidell::hometest {

using platform::GameObject;
using shell::UIController;
using tasktest::MakeTask;
using tasktest::PutOnBoard;

class RecordingPanels final : public shell::ITaskFinishPanels {
 public:
  void SetUpData() override;
  void ShowNewRoom(const std::string& roomID) override;
  void ShowNewApartment(int house) override;
  std::vector<std::string> calls;
};

// The real task engine must exist before the room rig makes the player's data with it.
struct EngineFirst {
  testkit::TempDir engineDir;
  tasktest::TaskRig tasks{engineDir.path()};
};

class UIControllerTest : public EngineFirst, public roomtest::RoomRig {
 protected:
  // With `assets` the icons take their pictures; with `drawing` the world draws with it.
  explicit UIControllerTest(platform::IAssetSource* assets = nullptr, platform::IRenderer* drawing = nullptr);
  ~UIControllerTest() override;

  const GameTask& Task();
  int Status();
  bool Done();
  int IconsOut();
  // Frames until the chain is over (or 5 s); `each` runs after every frame.
  void RunChain(const std::function<void()>& each = [] {});

  ResourceHelper* catalogue = nullptr;
  hollern::tools::SmartPool* pool = nullptr;
  GameObject* canvas = nullptr;
  UIController* hud = nullptr;
  RecordingPanels panels;
  platform::PartPlug panelsPlug;
};

}  // namespace lumidell::hometest
