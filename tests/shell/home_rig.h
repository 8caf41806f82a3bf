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
  void SetUpData() override { calls.push_back("SetUpData"); }
  void ShowNewRoom(const std::string& roomID) override { calls.push_back("NewRoom " + roomID); }
  void ShowNewApartment(int house) override { calls.push_back("NewApartment " + std::to_string(house)); }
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
  explicit UIControllerTest(platform::IAssetSource* assets = nullptr, platform::IRenderer* drawing = nullptr)
      : RoomRig(nullptr, &tasks.engine) {
    world.services().Set<platform::IRandom>(&random);
    if (assets) world.services().Set<platform::IAssetSource>(assets);
    if (drawing) world.services().Set<platform::IRenderer>(drawing);
    MakeView();
    catalogue = &world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>();
    InstallFlyTemplates(*catalogue);
    pool = &world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();
    canvas = &platform::CreateCanvasRoot(world, "Canvas");
    hud = &shell::BuildHomeHud(*canvas, HudServices{.data = *dataController,
                                                    .resources = *catalogue,
                                                    .pool = *pool,
                                                    .random = random,
                                                    .guids = data.guids});
    panelsPlug = world.parts().Plug<shell::ITaskFinishPanels>(panels);
    // The display fills itself a moment after it starts.
    Seconds(shell::UIController::kStartWait + 0.05);

    // The first task: two A and a B for the first slot's first style, paid with coins.
    auto task = MakeTask("0_1_1", {{"0", "0"}}, {{"A", "2"}, {"B", "1"}});
    task->Rewards = {KeyValue("20_1_3", "1")};
    dataController->ListGameTasksData = {task};
    Game().CurrentTasks = {"0_1_1"};
    Game().Gold = 100;
    EXPECT_TRUE(dataController->ReSetListGameCurrentTasks().ok());
    for (const char* id : {"A", "B", "A", "C"}) PutOnBoard(*dataController, data.guids, id);
  }
  ~UIControllerTest() override {
    world.services().Remove<platform::IRandom>();
    world.services().Remove<platform::IAssetSource>();
    world.services().Remove<platform::IRenderer>();
  }

  const GameTask& Task() { return *dataController->GetGameTaskData("0_1_1"); }
  int Status() { return view->GetFurnitureStatus("CH0_ROOM0_1"); }
  bool Done() { return dataController->IsDoneTask("0_1_1"); }
  int IconsOut() {
    int out = 0;
    for (ItemDoneTaskController* icon : world.FindObjectsOfType<ItemDoneTaskController>()) {
      if (icon->gameObject().activeInHierarchy()) ++out;
    }
    return out;
  }
  // Frames until the chain is over (or 5 s); `each` runs after every frame.
  void RunChain(const std::function<void()>& each = [] {}) {
    for (int i = 0; i < 300 && (hud->DoneTask || hud->IsBlocking()); ++i) {
      Frames(1);
      each();
    }
  }

  ResourceHelper* catalogue = nullptr;
  hollern::tools::SmartPool* pool = nullptr;
  GameObject* canvas = nullptr;
  UIController* hud = nullptr;
  RecordingPanels panels;
  platform::PartPlug panelsPlug;
};

}  // namespace lumidell::hometest
