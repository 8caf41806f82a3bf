/*
 * Drives the data controller directly and reads the game data back, covering items on the board,
 * the inventory, the reward queue, chests, tutorial steps, version checks and unlock lists. The
 * fixture gives every test a fresh temporary folder, a rig working in it and a controller made by
 * that rig, so no saved state passes between tests. Where the board has to react, a recording
 * board is plugged into the rig's parts and its calls are compared in order. The version test
 * builds further controllers on the same folder, each with its own device.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/core/tasks/task_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::tasktest {
namespace {

class BoardDataTest : public ::testing::Test {
 protected:
  // Declaration order matters: the rig needs the folder's path and the controller comes from the
  // rig. Destruction runs the other way, so the controller goes first and the folder last.
  testkit::TempDir dir;
  TaskRig rig{dir.path()};
  std::unique_ptr<DataController> data = rig.Make();
};

TEST_F(BoardDataTest, OnlyFreeItemsCountAndArePicked) {
  using S = ITEM_STATUS;
  struct Case {
    const char* name;
    std::vector<S> statuses;  // three items of one id
    int count;
  };
  const Case cases[] = {
      {"one bubbled", {S::NONE, S::DOUBLE_BUBBLE, S::NONE}, 2},
      {"all bubbled", {S::DOUBLE_BUBBLE, S::DOUBLE_BUBBLE, S::DOUBLE_BUBBLE}, 0},
      {"cobweb and carton", {S::COBWEBBED, S::SEAL_CARTON, S::NONE}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The controller is shared by all rows. Without this, the two free items of the first row
    // would still be counted in the second, which expects 0.
    data->GetGameData().IIDOnBoard.clear();
    std::set<ItemRef> free;
    for (S status : c.statuses) {
      ItemRef item = PutOnBoard(*data, rig.guids, "3_1_2", status);
      if (status == S::NONE) free.insert(item);
    }
    // A neighbouring id on the same board, which must not be counted or picked.
    PutOnBoard(*data, rig.guids, "3_1_3");
    EXPECT_EQ(data->CountItem("3_1_2"), c.count);
    EXPECT_EQ(data->CountItemOnBoard("3_1_2"), c.count);
    EXPECT_EQ(data->HasItem("3_1_2"), c.count > 0);

    std::set<ItemRef> picked;
    // The set drops repeats. With two free items and even picks, the chance that 50 draws miss one
    // of them is about 2 in 2^50, so the comparison below is stable in practice.
    for (int i = 0; i < 50; ++i) picked.insert(data->GetRandomIngameItemData("3_1_2"));
    if (c.count == 0) {
      // With nothing free the pick is a null reference, so the set holds exactly that one entry.
      EXPECT_EQ(picked, std::set<ItemRef>{nullptr});
    } else {
      EXPECT_EQ(picked, free);  // every free one, and nothing else
    }
  }
}

TEST_F(BoardDataTest, InventoryStaysInChainAndLevelOrder) {
  platform::SequentialGuidSource guids;
  auto item = [&](const char* id) { return std::make_shared<IngameItemData>(id, nullptr, guids); };
  ItemRef c7l1 = item("7_1_1"), c3l5 = item("3_1_5"), c7l2 = item("7_1_2"), c3l5b = item("3_1_5"),
          c12l1 = item("12_1_1");
  // Five slots: the four items of the loop always find room, and the fifth item fills the last
  // slot.
  data->GetGameData().InventorySlot = 5;
  for (const ItemRef& i : {c7l1, c3l5, c7l2, c3l5b}) {
    EXPECT_TRUE(data->CanPutItemInInventory());
    data->AddItemInventory(i);
  }
  data->AddItemInventory(c12l1);
  // Chains are ordered as numbers, since as text "12_1_1" would come before "3_1_5". The two equal
  // 3_1_5 items keep the order in which they were added.
  EXPECT_EQ(data->GetGameData().IIDInInventory, (std::vector<ItemRef>{c3l5, c3l5b, c7l1, c7l2, c12l1}));
  EXPECT_FALSE(data->CanPutItemInInventory());

  // Both 3_1_5 items share an id, so this shows that removal goes by the object itself: the first
  // one stays.
  data->RemoveItemInventory(c3l5b);
  EXPECT_EQ(data->GetGameData().IIDInInventory, (std::vector<ItemRef>{c3l5, c7l1, c7l2, c12l1}));
}

TEST_F(BoardDataTest, QueueAndChestChangesReachTheBoard) {
  RecordingBoard board(data->GetGameData(), true);
  platform::SequentialGuidSource guids;
  ItemRef reward = std::make_shared<IngameItemData>("2_2_1", nullptr, guids);

  data->AddItemInQueue(reward, false);  // the reward flyer refreshes the button when it lands
  data->AddItemInQueue(reward, true);   // no board yet: only the record changes
  platform::PartPlug plugged = rig.parts.Plug<IMainBoard>(board);
  ItemRef second = std::make_shared<IngameItemData>("2_2_2", nullptr, guids);
  data->AddItemInQueue(second, true);
  data->RemoveItemInQueue(reward);
  EXPECT_EQ(data->GetGameData().ListItemInQueue, (std::vector<ItemRef>{reward, second}));

  data->SetCurrentUnlockChest("chest1");
  data->CheckCurrentUnlockChest("chest2");  // another chest left the board
  EXPECT_EQ(data->GetGameData().CurrentUnlockChest, "chest1");
  data->CheckCurrentUnlockChest("chest1");
  EXPECT_EQ(data->GetGameData().CurrentUnlockChest, "");
  // The two queue refreshes come from adding the second item and removing the reward. Choosing
  // chest1 gives the call with false and clearing it the call with true; the check for chest2 adds
  // nothing.
  EXPECT_EQ(board.calls, (std::vector<std::string>{"InitInQueueItem", "InitInQueueItem", "EnableAllChestCanOpen(false)",
                                                   "EnableAllChestCanOpen(true)"}));
}

TEST_F(BoardDataTest, NewTutorialStepIsSavedAtOnce) {
  const auto save = rig.dataFolder / "data.dat";
  EXPECT_FALSE(data->IsDoneTutorial("0007"));
  data->AddDoneTutorial("0007");
  EXPECT_TRUE(data->IsDoneTutorial("0007"));
  ASSERT_TRUE(std::filesystem::exists(save));
  // With the save deleted, a file that stays absent after the second call proves that a known step
  // is not written again.
  std::filesystem::remove(save);
  data->AddDoneTutorial("0007");
  EXPECT_FALSE(std::filesystem::exists(save));
  EXPECT_EQ(data->GetGameData().Tutorials, std::vector<std::string>{"0007"});
}

TEST_F(BoardDataTest, VersionAndCheatChecks) {
  struct Case {
    const char* required;
    const char* running;
    bool upToDate;
  };
  // Parts compare as numbers from the left: 1.2.9 is behind 1.2.10 because 9 < 10, though as text
  // it would be ahead. A running 1.2 is behind 1.2.1, while 1.2.7 satisfies a required 1.2.
  const Case cases[] = {
      {"1.2.10", "1.2.9", false}, {"1.2.10", "1.3.0", true}, {"1.2.10", "1.2.10", true},
      {"1.2.1", "1.2", false},    {"1.2", "1.2.7", true},    {"2.0", "10.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.required) + " vs " + c.running);
    platform::FakeDeviceInfo device("0123456789abcdef0123456789abcdef", "PC", "Linux", c.running);
    // The lambda is called on the spot, so the device with this row's running version is in the
    // services before the controller is constructed.
    auto checked = std::make_unique<DataController>(rig.dataFolder, [&] {
      DataControllerServices s = rig.Services(rig.engine);
      s.device = &device;
      return s;
    }());
    checked->version.androidVersion = c.required;
    EXPECT_EQ(checked->CheckVersion(), c.upToDate);
  }

  EXPECT_FALSE(data->CheckCheat());
  // The device's own id stands second, so a check of the first entry alone would miss it.
  data->version.CheatIDs = std::vector<std::string>{"ffff", rig.device.UniqueId()};
  EXPECT_TRUE(data->CheckCheat());
}

TEST_F(BoardDataTest, OpenedRoomsAndHouses) {
  // Both kinds of unlock are added twice, and the lists below must still hold one entry each.
  data->AddUnlockApartment("CH3");
  data->AddUnlockApartment("CH3");
  data->AddUnlockRoom("CH3_ROOM1");
  data->AddUnlockRoom("CH3_ROOM1");
  EXPECT_TRUE(data->IsUnlockHouse(3));
  EXPECT_FALSE(data->IsUnlockHouse(1));
  EXPECT_TRUE(data->IsUnlockRoom("CH3_ROOM1"));
  EXPECT_EQ(data->GetGameData().ListUnlockApartment, std::vector<std::string>{"CH3"});
  EXPECT_EQ(data->GetGameData().ListUnlockRoom, std::vector<std::string>{"CH3_ROOM1"});
}

}  // namespace
}  // namespace lumidell::tasktest
