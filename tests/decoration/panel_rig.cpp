/*
 * Sets up a world for panel tests: services first, then the data controller and catalogue as
 * components, then the canvas, and one frame before a test gets the rig. The destructor takes the
 * two services out again while the world still exists.
 */
#include "tests/decoration/panel_rig.h"

#include <gtest/gtest.h>

#include <utility>

namespace lumidell::testing {

PanelRig::PanelRig() {
  world.services().Set<platform::IGuidSource>(&guids);
  world.services().Set<platform::IPreferences>(&tasks.preferences);
  data = &world.CreateGameObject("DataController")
              .AddComponent<DataController>(dir.path(), tasks.Services(tasks.engine, &world.parts()));
  catalogue = &world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>();
  canvas = &platform::CreateCanvasRoot(world, "Canvas");
  loop.RunFrame();
}

PanelRig::~PanelRig() {
  world.services().Remove<platform::IGuidSource>();
  world.services().Remove<platform::IPreferences>();
}

void PanelRig::SetTasks(std::vector<std::shared_ptr<GameTask>> definitions, std::vector<std::string> current) {
  data->ListGameTasksData = std::move(definitions);
  data->GetGameData().CurrentTasks = std::move(current);
  // The reset works on both lists, so they are assigned first. A failed reset marks the test
  // failed but lets it run on.
  EXPECT_TRUE(data->ReSetListGameCurrentTasks().ok());
}
void PanelRig::Put(const std::string& id, int count) {
  for (int i = 0; i < count; ++i) tasktest::PutOnBoard(*data, guids, id);
}
GameData& PanelRig::game() { return data->GetGameData(); }

}  // namespace lumidell::testing
