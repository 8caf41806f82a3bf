// The whole start-up, twice on one data folder: the first run makes and saves a new player, the
// second loads that player, credits the energy regenerated while the game was closed and takes
// the scene the login state asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

GameData ReadSave(const TempDir& dir) {
  GameData record;
  const auto decoded = SaveFile::Decode(ReadFile(dir / "data.dat"), record);
  EXPECT_TRUE(decoded.ok()) << decoded.message();
  return record;
}

std::vector<std::string> InstanceIDs(const GameData& data) {
  std::vector<std::string> ids;
  for (const auto& item : data.IIDOnBoard) ids.push_back(item->InstanceID);
  return ids;
}

// The log of one run: each run appends to the same file.
std::string RunGame(const TempDir& dir) {
  const std::size_t before = ReadFile(dir / "lumidell.log").size();
  auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--frames", "30", "--data-dir", dir.str()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return ReadFile(dir / "lumidell.log").substr(before);
}

TEST(StartUp, SecondRunLoadsThePlayerTheFirstRunMade) {
  TempDir dir;
  const std::string firstLog = RunGame(dir);
  for (const char* line :
       {"fetchTask IsCompleted: ", "Start Prepare Bundle: ", "LoadData", "LoadLocalData", "Loading scene Login"}) {
    EXPECT_NE(firstLog.find(line), std::string::npos) << line << " in\n" << firstLog;
  }
  const GameData made = ReadSave(dir);
  ASSERT_FALSE(made.IIDOnBoard.empty()) << "the new player has the starting board";
  EXPECT_FALSE(made.CurrentTasks.empty());
  EXPECT_EQ(made.Energy, 100);

  // An hour before the game was closed the player spent half the energy; and has logged in.
  GameData edited = ReadSave(dir);
  edited.Energy = 50;
  edited.EnergyTimeStamp = made.SaveTime - 3600;
  testkit::WriteFile(dir / "data.dat", SaveFile::Encode(edited));
  testkit::WriteFile(dir / "prefs.json", R"({"LOGIN_TYPE":1})");

  const std::string secondLog = RunGame(dir);
  EXPECT_NE(secondLog.find("Loading scene GamePlay"), std::string::npos) << secondLog;
  EXPECT_EQ(secondLog.find("moved the unreadable save file"), std::string::npos) << secondLog;

  const GameData loaded = ReadSave(dir);
  EXPECT_EQ(InstanceIDs(loaded), InstanceIDs(made)) << "the same player, not a new one";
  EXPECT_EQ(loaded.BeginningTime, made.BeginningTime);
  EXPECT_EQ(loaded.DaysPlayed, made.DaysPlayed) << "same day";
  EXPECT_EQ(loaded.Energy, 80) << "30 units for the hour closed";
  EXPECT_GE(loaded.EnergyTimeStamp, made.SaveTime) << "regeneration counts on from the load";
  EXPECT_GT(loaded.SaveTime, made.SaveTime);
}

}  // namespace
}  // namespace lumidell
