// Coins, gems, energy, experience and the level, and what the displays are told.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/data/data_controller.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

// The order of the members matters: the rig needs the folder's path and the controller needs the
// rig. Destruction runs the other way, so the plugs go before the displays and the parts they
// connect, and the controller goes before the rig whose services it uses.
class CurrenciesTest : public ::testing::Test {
 protected:
  CurrenciesTest() : rig(dir.path()), controller(rig.Make()) {
    data().EnergyTimeStamp = kOldStamp;
    // Two displays of one type are plugged in under different interfaces, so each has its own list
    // of calls and a test can see which of them was told.
    mainPlug = rig.parts.Plug<IMainDisplay>(mainDisplay);
    eventPlug = rig.parts.Plug<IEventDisplay>(eventDisplay);
  }
  GameData& data() { return controller->GetGameData(); }

  static constexpr double kOldStamp = 1000.0;
  testkit::TempDir dir;
  testing::DataControllerRig rig;
  std::unique_ptr<DataController> controller;
  testing::RecordingDisplay mainDisplay;
  testing::RecordingDisplay eventDisplay;
  platform::PartPlug mainPlug;
  platform::PartPlug eventPlug;
};

struct EnergyCase {
  int energy;
  int added;
  int expected;
  bool stamped;
};

// In these cases the stamp moves only when energy stood at 100 and ends below it: 100 - 1 = 99 and
// 100 - 100 = 0. It stays for 150 - 1 = 149, which is still above the cap, and for 99 - 1 = 98,
// where the drop began earlier.
TEST_F(CurrenciesTest, EnergyStampsOnlyWhenLeavingTheFullMark) {
  const EnergyCase cases[] = {
      {100, -1, 99, true},    // a tap from full starts regeneration
      {150, -1, 149, false},  // above the cap from rewards: still nothing to regenerate
      {99, -1, 98, false},    // already regenerating: the period runs on
      {100, 5, 105, false},  {100, -100, 0, true},
  };
  for (const EnergyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.energy) + " + " + std::to_string(c.added));
    data().Energy = c.energy;
    // Set again for each case, since a case that stamps leaves the game clock's time behind and
    // the next one would start from it.
    data().EnergyTimeStamp = kOldStamp;
    controller->AddEnergy(c.added, false);
    EXPECT_EQ(controller->Energy(), c.expected);
    EXPECT_EQ(data().EnergyTimeStamp, c.stamped ? rig.gameClock.now : kOldStamp);
  }
}

// The add and the field are functions, so one loop can run different methods and read back the
// number each should change.
struct AddCase {
  const char* name;
  std::function<void(DataController&, bool)> add;
  std::function<int(const GameData&)> field;
  int start;
  int expected;
  std::string refresh;  // the call each display gets with UpdateUI
};

TEST_F(CurrenciesTest, AddsChangeTheRecordAndRedrawTheCountersWhenAsked) {
  // Starting at the maximum less 3 and adding 10 would overflow an int; the expected result is the
  // maximum itself. At the lower end the rules differ: gold may go to 20 - 30 = -10, while 20 - 50
  // experience stops at 0.
  constexpr int kMax = std::numeric_limits<int>::max();
  const AddCase cases[] = {
      {"AddGold spends below zero", [](DataController& d, bool ui) { d.AddGold(-30, ui); },
       [](const GameData& g) { return g.Gold; }, 20, -10, "SetTextGold"},
      {"AddGem", [](DataController& d, bool ui) { d.AddGem(5, ui); }, [](const GameData& g) { return g.Gem; }, 100, 105,
       "SetTextGem"},
      {"AddGold past the int range stops there", [](DataController& d, bool ui) { d.AddGold(10, ui); },
       [](const GameData& g) { return g.Gold; }, kMax - 3, kMax, "SetTextGold"},
      {"AddEXP never below zero", [](DataController& d, bool ui) { d.AddEXP(-50, ui); },
       [](const GameData& g) { return g.EXP; }, 20, 0, "UpdateEXP(true)"},
      {"AddEXP", [](DataController& d, bool ui) { d.AddEXP(7, ui); }, [](const GameData& g) { return g.EXP; }, 20, 27,
       "UpdateEXP(true)"},
      {"AddEnergy", [](DataController& d, bool ui) { d.AddEnergy(-1, ui); }, [](const GameData& g) { return g.Energy; },
       50, 49, "SetTextEnergy"},
  };
  for (const AddCase& c : cases) {
    for (bool updateUI : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (updateUI ? " with UpdateUI" : ""));
      // The numbers are written straight into the record, which tells no display, and the call
      // lists are then emptied. What they hold afterwards comes from the one add under test.
      data().Gold = data().Gem = data().EXP = data().Energy = c.start;
      mainDisplay.calls.clear();
      eventDisplay.calls.clear();
      c.add(*controller, updateUI);
      EXPECT_EQ(c.field(data()), c.expected);
      // The lists are compared whole, so a second redraw fails the test just as a missing one
      // does. Without the flag both must stay empty.
      const std::vector<std::string> told = updateUI ? std::vector<std::string>{c.refresh} : std::vector<std::string>{};
      EXPECT_EQ(mainDisplay.calls, told);
      EXPECT_EQ(eventDisplay.calls, told);
    }
  }
  // Checked once after the six cases have run both with and without the redraw, so it covers all
  // twelve adds.
  EXPECT_TRUE(rig.analytics.calls.empty()) << "callers report earning and spending themselves";
}

TEST_F(CurrenciesTest, OnlyDisplaysThatExistAreRedrawn) {
  eventPlug.Reset();  // no event scene loaded
  controller->AddGold(1, true);
  EXPECT_EQ(mainDisplay.calls, std::vector<std::string>{"SetTextGold"});
  mainPlug.Reset();
  controller->AddGem(1, true);  // neither: nothing to tell, nothing fails
  // The one call is still the gold redraw from before the plug was taken out; adding the gem
  // reached nobody.
  EXPECT_EQ(mainDisplay.calls.size(), 1u);
  EXPECT_TRUE(eventDisplay.calls.empty());
}

TEST_F(CurrenciesTest, LevelRowsAndLevelUp) {
  // Level n needs n x 10 experience, and the rows end at 6, so that 7 can stand for a level
  // without a row.
  for (int level = 1; level <= 6; ++level) {
    PlayerLevelData row;
    row.Level = level;
    row.Exp = level * 10;
    controller->PlayerLevelDatas.push_back(row);
  }
  EXPECT_EQ(controller->GetPlayerLevelData(7), nullptr);
  ASSERT_NE(controller->GetPlayerLevelData(3), nullptr);
  EXPECT_EQ(controller->GetPlayerLevelData(3)->Exp, 30);

  struct LevelCase {
    int level;
    int exp;
    bool canLevelUp;
  };
  // Reaching the row's number exactly is enough: at level 3, 29 isn't and 30 is. Level 7 has no
  // row to compare with, so even 1000 doesn't allow a level-up.
  const LevelCase cases[] = {{3, 29, false}, {3, 30, true}, {3, 31, true}, {7, 1000, false}};
  for (const LevelCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", EXP " + std::to_string(c.exp));
    controller->SetLevel(c.level);
    controller->SetEXP(c.exp);
    EXPECT_EQ(controller->CanLevelUp(), c.canLevelUp);
  }
}

}  // namespace
}  // namespace lumidell
