/*
 * Wires a world by hand in the order its parts need: services first, then the data controller,
 * whose game data the event manager is built on, then a canvas and one frame before a test gets
 * control. The destructor takes the three services out again, and StartRun shifts the game clock
 * to backdate a run.
 */
#include "tests/events/event_ui_rig.h"

#include <optional>

namespace lumidell::eventtest {

EventUiRig::EventUiRig(platform::IRenderer* drawing) {
  // Without a renderer from the caller the rig's own null renderer is registered, so the service
  // is there either way.
  world.services().Set<platform::IRenderer>(drawing ? drawing : &renderer);
  world.services().Set<platform::IRandom>(&random);
  world.services().Set<platform::IGuidSource>(&dataRig.guids);
  data = &world.CreateGameObject("DataController")
              .AddComponent<DataController>(dir.path(),
                                            dataRig.Services(dataRig.taskEngine, nullptr, nullptr, &world.parts()));
  GameData& game = data->GetGameData();
  game.Level = 1;
  game.EXP = 0;
  game.Gold = game.Gem = game.Energy = 100;
  pool = &world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();
  catalogue = &world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>();
  catalogue->pfItemDoneTask = ItemDoneTaskTemplate();
  catalogue->pfFlyItem = FlyerTemplate("pfFlyItem", IconSprite{"sparkle", std::nullopt, "\xE2\x9C\xA8"});
  manager =
      &world.CreateGameObject("EventDataManager")
           .AddComponent<EventDataManager>(
               EventDataServices{game, *data, texts, clock, analytics, tracking, random, dataRig.guids}, translations);
  canvas = &platform::CreateCanvasRoot(world, "Canvas");
  loop.RunFrame();
}
EventUiRig::~EventUiRig() {
  world.services().Remove<platform::IGuidSource>();
  world.services().Remove<platform::IRandom>();
  world.services().Remove<platform::IRenderer>();
}

GameData& EventUiRig::game() { return data->GetGameData(); }
GameEventDataController& EventUiRig::event() { return manager->GameEvent(); }
void EventUiRig::StartRun(double ago) {
  // The run starts while the clock is set back, then the time is restored: with `ago` at 3600 the
  // run already has an hour behind it.
  clock.now -= ago;
  ASSERT_TRUE(event().StartNewEvent(1).ok());
  clock.now += ago;
  manager->SetCurrentEventDataController(&event());
}
HudServices EventUiRig::Hud() {
  return HudServices{.data = *data, .resources = *catalogue, .pool = *pool, .random = random, .guids = dataRig.guids};
}

}  // namespace lumidell::eventtest
