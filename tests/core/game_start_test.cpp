// The game's start as a run makes it, on the manual clock with the shipped content: "Start" and
// its kept managers, the cloud start-up, the hand-over to the data load, and the chosen scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/app/game_start.h"
#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/global_timer.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

// Holds what a GameStart borrows from the machine: directory, assets, preferences, clocks, ids and
// world. Each test keeps its game in a local variable, so the game is destroyed before these
// members.
class GameStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* resources = std::getenv("LUMIDELL_RESOURCES");
    // Unset and empty count alike. The skip returns from SetUp before assets is filled, and
    // GoogleTest then does not run the test body.
    if (!resources || !*resources) GTEST_SKIP() << "LUMIDELL_RESOURCES is not set";
    assets.emplace(resources);
  }

  // Dereferences assets, so it may only be called once SetUp has filled it.
  std::unique_ptr<GameStart> Make(RemoteFetchBehaviour fetch) {
    return std::make_unique<GameStart>(GameMachine{world, dir.path(), *assets, preferences, deviceClock, guids},
                                       GameStartOptions{false, fetch});
  }

  const std::string& ActiveScene() const { return world.scenes().GetActiveScene().name(); }

  testkit::TempDir dir;
  std::optional<platform::AssetStore> assets;
  platform::MemoryPreferences preferences;
  platform::ManualCalendarClock deviceClock{{2026, 5, 6, 10, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  platform::ManualClock clock;
  // Declared after clock because the world is constructed with it; members are destroyed in
  // reverse order, so the clock also outlives the world.
  platform::World world{clock};
};

TEST_F(GameStartTest, ANewPlayerIsMadeFromTheShippedContentAndTheTitleSceneShows) {
  auto game = Make({RemoteFetchBehaviour::Fetch::Succeed, 0.3});
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  // Capturing starts after Begin and covers the whole run of the loop, which is where the
  // missing-text message is looked for below.
  platform::LogCapture log;
  platform::MainLoop(world, clock).RunFor(1.0);

  EXPECT_EQ(ActiveScene(), "Login");
  DataController* data = game->dataController();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(DataController::Instance(), data);
  ASSERT_NE(CloudServiceController::Instance(), nullptr);
  EXPECT_TRUE(CloudServiceController::Instance()->isPreparedBundle);
  ASSERT_NE(GlobalTimer::Instance(), nullptr);
  EXPECT_TRUE(data->HasLoadedData());
  EXPECT_GT(data->ListGameTasksData.size(), 50u);
  EXPECT_FALSE(data->PlayerLevelDatas.empty());
  EXPECT_FALSE(data->GetGameData().IIDOnBoard.empty());
  EXPECT_EQ(data->GetGameData().CurrentTasks, std::vector<std::string>{"0_1_1"});
  // The device clock is not advanced here; the extra second comes from the game clock, whose first
  // pass runs at once on start and adds 1 to its stamp.
  EXPECT_EQ(data->GetGameData().BeginningTime, deviceClock.SecondsSince2000Now() + 1) << "the game clock's now";
  EXPECT_TRUE(std::filesystem::exists(dir / "data.dat"));
  EXPECT_FALSE(log.ContainsFragment("PrepareGameData: no text")) << "every shipped text is there";
}

TEST_F(GameStartTest, AQuitBeforeTheDataIsLoadedLeavesTheSaveAlone) {
  // Text that is no valid save: the exact bytes can be compared after the quit, and the later load
  // has to cope with a file it cannot read.
  testkit::WriteFile(dir / "data.dat", "an earlier player's save");
  auto game = Make({RemoteFetchBehaviour::Fetch::Never, 0});
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  platform::MainLoop loop(world, clock);
  loop.RunFor(3.0);  // the fetch never ends; the 7-s wait has not either
  ASSERT_NE(game->dataController(), nullptr);
  EXPECT_FALSE(game->dataController()->HasLoadedData());
  // With nothing loaded yet, saving would replace the player's file with empty data, so the quit
  // must not write at all.
  game->SaveOnQuit();
  EXPECT_EQ(testkit::ReadFile(dir / "data.dat"), "an earlier player's save");

  // Together with the 3 seconds above this makes 8, which is past the 7-second wait, so loading
  // goes ahead although the fetch never answers.
  loop.RunFor(5.0);  // the wait starts the game; the unreadable save is moved aside
  EXPECT_TRUE(game->dataController()->HasLoadedData());
  EXPECT_EQ(ActiveScene(), "Login");
}

}  // namespace
}  // namespace lumidell
