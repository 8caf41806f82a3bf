/*
 * Builds the home display over the room view and the task data, then gives tests short ways to
 * read the first task and to step its finishing chain. The constructor goes from services to view,
 * catalogue and pool, since the display is built with references to them, and writes the task and
 * the board items only after the display has started.
 */
#include "tests/shell/home_rig.h"

namespace lumidell::hometest {

void RecordingPanels::SetUpData() { calls.push_back("SetUpData"); }
void RecordingPanels::ShowNewRoom(const std::string& roomID) { calls.push_back("NewRoom " + roomID); }
void RecordingPanels::ShowNewApartment(int house) { calls.push_back("NewApartment " + std::to_string(house)); }

// EngineFirst is the first base, so the engine already exists when its address goes to RoomRig.
UIControllerTest::UIControllerTest(platform::IAssetSource* assets, platform::IRenderer* drawing)
    : RoomRig(nullptr, &tasks.engine) {
  world.services().Set<platform::IRandom>(&random);
  if (assets) world.services().Set<platform::IAssetSource>(assets);
  if (drawing) world.services().Set<platform::IRenderer>(drawing);
  MakeView();
  catalogue = &world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>();
  InstallFlyTemplates(*catalogue);
  pool = &world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();
  canvas = &platform::CreateCanvasRoot(world, "Canvas");
  hud = &shell::BuildHomeHud(
      *canvas,
      HudServices{
          .data = *dataController, .resources = *catalogue, .pool = *pool, .random = random, .guids = data.guids});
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
  // The task needs A twice and B once, which these items just cover; C is left over.
  for (const char* id : {"A", "B", "A", "C"}) PutOnBoard(*dataController, data.guids, id);
}

UIControllerTest::~UIControllerTest() {
  // Removal is unconditional, also for the assets and drawing the constructor skips when null.
  world.services().Remove<platform::IRandom>();
  world.services().Remove<platform::IAssetSource>();
  world.services().Remove<platform::IRenderer>();
}

const GameTask& UIControllerTest::Task() { return *dataController->GetGameTaskData("0_1_1"); }
int UIControllerTest::Status() { return view->GetFurnitureStatus("CH0_ROOM0_1"); }
bool UIControllerTest::Done() { return dataController->IsDoneTask("0_1_1"); }
int UIControllerTest::IconsOut() {
  int out = 0;
  for (ItemDoneTaskController* icon : world.FindObjectsOfType<ItemDoneTaskController>()) {
    if (icon->gameObject().activeInHierarchy()) ++out;
  }
  return out;
}
// A chain still running after 300 frames ends the loop without a failure, so the caller has to
// check the end state. With no chain running, `each` is not called.
void UIControllerTest::RunChain(const std::function<void()>& each) {
  for (int i = 0; i < 300 && (hud->DoneTask || hud->IsBlocking()); ++i) {
    Frames(1);
    each();
  }
}

}  // namespace lumidell::hometest
