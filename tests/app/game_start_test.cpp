// The game's start as a run makes it, on the manual clock with the shipped content: "Start" and
// its kept managers, the cloud start-up, the hand-over to the data load, and the chosen scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "app/game_start.h"
#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/ports/account_screens.h"
#include "core/ports/hud_displays.h"
#include "core/ports/room_view.h"
#include "core/services/cloud_service_controller.h"
#include "core/services/file_local_notifications.h"
#include "core/services/push_notification.h"
#include "core/time/global_timer.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

// Starts the game over a fixture-owned world and checks what the start leaves in that world, in
// the data controller and in the save directory. Each test makes a GameStart, registers its
// scenes, calls Begin() and then runs a MainLoop, because the load needs frames to finish. The
// game and the loop meet in the shared world and clock, so game time passes only as the loop runs.
// The fetch behaviour given to Make() decides whether the start goes on through a fetch that
// succeeds or through the wait that replaces one that never ends.
class GameStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* resources = std::getenv("LUMIDELL_RESOURCES");
    // An unset and an empty variable both skip. A skip in SetUp() also keeps the test body from
    // running, so Make() never dereferences an empty `assets`.
    if (!resources || !*resources) GTEST_SKIP() << "LUMIDELL_RESOURCES is not set";
    assets.emplace(resources);
  }

  std::unique_ptr<app::GameStart> Make(RemoteFetchBehaviour fetch) {
    return std::make_unique<app::GameStart>(
        app::GameMachine{world, dir.path(), *assets, preferences, deviceClock, guids},
        app::GameStartOptions{false, fetch});
  }

  const std::string& ActiveScene() const { return world.scenes().GetActiveScene().name(); }

  // GoogleTest builds a new fixture for each test, so no save or reminder file carries over from
  // one test to the next.
  testkit::TempDir dir;
  std::optional<platform::AssetStore> assets;
  platform::MemoryPreferences preferences;
  // The reminder times and BeginningTime expected below are worked out from this start, 10:00:00
  // on 6 May 2026; changing it means changing them too.
  platform::ManualCalendarClock deviceClock{{2026, 5, 6, 10, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  platform::ManualClock clock;
  // Built from `clock`, so it must stay declared after it; members are destroyed in reverse order,
  // which ends the world before its clock.
  platform::World world{clock};
};

TEST_F(GameStartTest, ANewPlayerIsMadeFromTheShippedContentAndTheTitleSceneShows) {
  auto game = Make({RemoteFetchBehaviour::Fetch::Succeed, 0.3});
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  // Capturing begins after Begin(), so the log check at the end covers the frames run below and
  // not what Begin() itself logged.
  platform::LogCapture log;
  platform::MainLoop(world, clock).RunFor(1.0);

  EXPECT_EQ(ActiveScene(), "Login");
  DataController* data = game->dataController();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(DataController::Instance(world), data);
  ASSERT_NE(CloudServiceController::Instance(world), nullptr);
  EXPECT_TRUE(CloudServiceController::Instance(world)->isPreparedBundle);
  ASSERT_NE(GlobalTimer::Instance(world), nullptr);
  EXPECT_TRUE(data->HasLoadedData());
  // A lower bound: tasks may be added to the content freely, but 50 or fewer fail.
  EXPECT_GT(data->ListGameTasksData.size(), 50u);
  EXPECT_FALSE(data->PlayerLevelDatas.empty());
  EXPECT_FALSE(data->GetGameData().IIDOnBoard.empty());
  EXPECT_EQ(data->GetGameData().CurrentTasks, std::vector<std::string>{"0_1_1"});
  // The test never moves the device clock, so the expected value is that of 10:00:01, one second
  // past its reading.
  EXPECT_EQ(data->GetGameData().BeginningTime, deviceClock.SecondsSince2000Now() + 1) << "the game clock's now";
  EXPECT_TRUE(std::filesystem::exists(dir / "data.dat"));
  EXPECT_FALSE(log.ContainsFragment("PrepareGameData: no text")) << "every shipped text is there";
}

TEST_F(GameStartTest, TheLoadSchedulesTheRemindersAndTheShippedClassificationAnswersEveryTier) {
  auto game = Make({RemoteFetchBehaviour::Fetch::Succeed, 0.3});
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  platform::LogCapture log;
  platform::MainLoop(world, clock).RunFor(1.0);

  ASSERT_NE(PushNotification::Instance(world), nullptr);
  EXPECT_TRUE(PushNotification::Instance(world)->hasInit);
  std::map<int, std::string> times;
  // A second object on the same directory, so the times are read from what the game stored there
  // and not from the game's own notifications object.
  const FileLocalNotifications file(dir.path());
  for (const auto& [id, r] : file.pending()) times[id] = r.time;
  // The whole map is compared, so a missing or an extra id fails just like a wrong time. From the
  // start at 10:00 on 6 May, id 5 falls 1 h 55 min later, id 3 the same evening, id 1 the next
  // morning, and ids 7, 8 and 9 at 20:00 after 2, 6 and 14 days.
  EXPECT_EQ(times, (std::map<int, std::string>{{1, "2026-05-07T08:30:00"},
                                               {3, "2026-05-06T20:30:00"},
                                               {5, "2026-05-06T11:55:00"},
                                               {7, "2026-05-08T20:00:00"},
                                               {8, "2026-05-12T20:00:00"},
                                               {9, "2026-05-20T20:00:00"}}));
  EXPECT_FALSE(log.ContainsFragment("Player_Classify_Data")) << "no fallback for the shipped text";
}

TEST_F(GameStartTest, AQuitBeforeTheDataIsLoadedLeavesTheSaveAlone) {
  // Written before the game is made, so the start finds a save already in place. Its text is no
  // valid save, which the second half of the test relies on.
  testkit::WriteFile(dir / "data.dat", "an earlier player's save");
  auto game = Make({RemoteFetchBehaviour::Fetch::Never, 0});
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  platform::MainLoop loop(world, clock);
  loop.RunFor(3.0);  // the fetch never ends; the 7-s wait has not either
  ASSERT_NE(game->dataController(), nullptr);
  EXPECT_FALSE(game->dataController()->HasLoadedData());
  // The controller exists by now but holds no loaded data; writing at this point would replace the
  // player's save with an empty state.
  game->SaveOnQuit();
  EXPECT_EQ(testkit::ReadFile(dir / "data.dat"), "an earlier player's save");

  // The two runs add up on the shared clock: 3.0 + 5.0 = 8.0 s, past the 7-s wait.
  loop.RunFor(5.0);  // the wait starts the game; the unreadable save is moved aside
  EXPECT_TRUE(game->dataController()->HasLoadedData());
  EXPECT_EQ(ActiveScene(), "Login");
}

// Stands in for the counters and records only how often the gold text is refreshed. The other
// calls do nothing, SpawnReward() reports success without spawning, and InQueueHolder() gives an
// empty reference.
class CountingDisplay final : public IMainDisplay {
 public:
  void SetTextEnergy() override {}
  void SetTextGold() override { ++gold; }
  void SetTextGem() override {}
  void UpdateEXP(bool) override {}
  void UpdateTextEnergyCountTime(bool, const std::string&) override {}
  platform::Status SpawnReward(const std::string&, const platform::GameObject&, bool) override {
    return platform::Status::Ok();
  }
  void SpawnRewardCoin(int, const platform::GameObject&, bool) override {}
  void SpawnRewardGem(int, const platform::GameObject&, bool) override {}
  void SpawnRewardEnergy(int, const platform::GameObject&, bool) override {}
  void SpawnRewardEXP(int, const platform::GameObject&, bool) override {}
  platform::WeakRef<platform::GameObject> InQueueHolder() const override { return {}; }
  int gold = 0;
};

TEST_F(GameStartTest, ScenePartsPlugIntoTheWorldTheControllerReads) {
  auto game = Make({RemoteFetchBehaviour::Fetch::Succeed, 0.3});
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  platform::LogCapture log;
  platform::MainLoop(world, clock).RunFor(1.0);
  DataController* data = game->dataController();
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data->RoomView(), nullptr) << "the data-only room view stands in";
  // The controller and the world's part registry must give the same object, not merely one each.
  EXPECT_EQ(data->RoomView(), world.parts().Get<IRoomView>());
  EXPECT_EQ(data->MainBoard(), nullptr) << "no board yet";

  // Declared outside the block so that it outlives the plug that refers to it.
  CountingDisplay display;
  {
    // The plug lasts until the end of this block, and its destruction takes the display out again.
    // The first AddGold() therefore raises `gold` to 1, and the same call after the block leaves
    // it there.
    platform::PartPlug plug = world.parts().Plug<IMainDisplay>(display);
    data->AddGold(5, true);
  }
  data->AddGold(5, true);
  EXPECT_EQ(display.gold, 1) << "told only while plugged";
}

// The cloud layer can ask for a name and password, and show the chooser, on the title and on the
// home scene alike; each scene plugs its own.
TEST_F(GameStartTest, TheTitleAndTheHomeSceneCarryTheLogInDialogAndTheChooser) {
  auto game = Make({RemoteFetchBehaviour::Fetch::Succeed, 0.3});
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  platform::LogCapture log;
  platform::MainLoop loop(world, clock);
  loop.RunFor(1.0);
  ASSERT_EQ(ActiveScene(), "Login");
  ILoginPrompt* titlePrompt = world.parts().Get<ILoginPrompt>();
  EXPECT_NE(titlePrompt, nullptr);
  EXPECT_NE(world.parts().Get<IAccountChooser>(), nullptr);
  // The search covers active objects only, so null here means the input is not showing, while the
  // prompt part itself is already plugged.
  EXPECT_EQ(world.FindActiveObject("loginNameInput"), nullptr) << "hidden until asked";

  ASSERT_NE(SceneController::Instance(world), nullptr);
  SceneController::Instance(world)->LoadScene("GamePlay", false);
  loop.RunFor(3.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  // Looked up again after the scene change, since the pointer taken on the title belongs to the
  // earlier scene. Only presence is checked; the two pointers are not compared.
  EXPECT_NE(world.parts().Get<ILoginPrompt>(), nullptr);
  EXPECT_NE(world.parts().Get<IAccountChooser>(), nullptr);
}

}  // namespace
}  // namespace lumidell
