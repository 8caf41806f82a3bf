/*
 * Checks that one event manager survives when a second is created in the same world, and that it
 * keeps the run it bound. The first manager starts with a saved run, a second arrives with
 * services of its own, and the world is then searched for what is left. Entering the event comes
 * last, since it makes the current controller non-null.
 */
#include <gtest/gtest.h>

#include "events/event_data/event_data_manager.h"
#include "platform/base/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "tests/events/event_rig.h"

namespace lumidell::eventtest {
namespace {

// The first manager is kept across scenes and binds the saved run; a copy brought by the
// scene loaded again goes with its object and binds nothing.
TEST(EventDataManagerTest, TheFirstIsKeptAndACopyDestroysItself) {
  EventRig rig;
  rig.texts.texts = {
      {"EV1_Item_Data", "[]"}, {"EV1_Item_Type_8_Data", "[]"}, {"EV1_Task_Data", "[]"}, {"EV1_Level_Data", "[]"}};
  auto run = std::make_shared<GameDataEvent>();
  run->EventID = 1;
  run->EventStatus = 1;
  run->EventTimeStartStamp = rig.clock.now;
  rig.gameData.CurrentGameEvent = run;

  platform::ManualClock clock;
  platform::World world(clock);
  platform::MainLoop loop(world, clock, 0.1);
  EventDataManager& first =
      world.CreateGameObject("EventDataManager").AddComponent<EventDataManager>(rig.Services(), rig.translations);
  loop.RunFrame();
  ASSERT_EQ(EventDataManager::Instance(world), &first);
  EXPECT_EQ(first.GameEvent().Record(), run.get()) << "the saved run is bound at start";
  EXPECT_EQ(first.CurrentEventDataController(), nullptr) << "no event entered yet";

  // A separate rig without a saved run, so a takeover by the copy would show as a different
  // instance.
  EventRig other;
  world.CreateGameObject("EventDataManager").AddComponent<EventDataManager>(other.Services(), other.translations);
  loop.RunFrames(2);
  EXPECT_EQ(EventDataManager::Instance(world), &first);
  // Instance() alone could hide a leftover component; the search shows that the copy is really
  // gone.
  EXPECT_EQ(world.FindObjectsOfType<EventDataManager>().size(), 1u);

  EXPECT_EQ(first.OnBtnPlayEventClick(), EventButtonAction::EnterEventScene);
  EXPECT_EQ(first.CurrentEventDataController(), &first.GameEvent());
}

}  // namespace
}  // namespace lumidell::eventtest
