// The cheat panel: shown on listed devices only, and only well-formed, known item ids reach the board.

#include <gtest/gtest.h>

#include "board/cheat_controller.h"
#include "platform/base/device_info.h"
#include "platform/ui/input_field.h"
#include "tests/board/panel_rig.h"

namespace lumidell::boardtest {
namespace {

// Make builds a cheat panel over a second data controller that knows the fake device, with that
// device listed or not.
class CheatControllerTest : public PanelRig {
 protected:
  CheatController& Make(bool listed) {
    // The list is never empty: the unlisted case tests a list without a match, not a missing one.
    data->version.CheatIDs = std::vector<std::string>{"someone else"};
    if (listed) data->version.CheatIDs->push_back(device.UniqueId());
    // A data controller that knows the device; the board's own was made without one.
    auto& withDevice =
        world.CreateGameObject("DeviceData")
            .AddComponent<DataController>(dir.path() / "device",
                                          dataRig.Services(dataRig.taskEngine, nullptr, &device, &world.parts()));
    // The device list and item definitions are copied over before the panel is built, because the
    // panel is given this controller and not the rig's.
    withDevice.version = data->version;
    withDevice.ItemDataBases = data->ItemDataBases;
    CheatController& cheat = board_panels_look::BuildCheatPanel(*canvas, withDevice, *catalogue, {200.0, 1800.0});
    Frames();
    return cheat;
  }
  platform::FakeDeviceInfo device;
};

TEST_F(CheatControllerTest, ShownOnListedDevicesOnly) {
  CheatController& hidden = Make(false);
  EXPECT_FALSE(hidden.CanShowCheat);
  EXPECT_FALSE(hidden.CheatSetting->activeSelf());
  // The hidden panel is destroyed and a frame run before the second is made, so the Instance check
  // below has one live panel to find.
  world.Destroy(hidden.gameObject());
  Frames();

  CheatController& shown = Make(true);
  EXPECT_TRUE(shown.CanShowCheat);
  EXPECT_TRUE(shown.CheatSetting->activeSelf());
  EXPECT_FALSE(shown.BtnHideCheatIngame->activeSelf());
  EXPECT_EQ(CheatController::Instance(world), &shown);

  shown.OnBtnShowCheatIngameClick();
  EXPECT_TRUE(shown.CheatIngame->activeSelf());
  EXPECT_TRUE(shown.BtnHideCheatIngame->activeSelf());
  EXPECT_FALSE(shown.BtnShowCheatIngame->activeSelf());
  shown.OnBtnHideCheatIngameClick();
  EXPECT_FALSE(shown.CheatIngame->activeSelf());
  EXPECT_TRUE(shown.BtnShowCheatIngame->activeSelf()) << "it can be shown again";
}

TEST_F(CheatControllerTest, OnlyKnownWellFormedIdsReachTheBoard) {
  Build({});
  CheatController& cheat = Make(true);
  // Covers empty text, no numbers, too few and too many parts, a minus sign, a space at either
  // end, an empty middle part, and 99_9_9, which has the right form but names no known item.
  for (const char* text : {"", "abc", "3_1", "3_1_2_4", "-3_1_2", " 3_1_2", "3_1_2 ", "3__2", "99_9_9"}) {
    SCOPED_TRACE(text);
    cheat.inputField->SetText(text);
    cheat.OnBtnAddClick();
    // The board is checked after each text, so a failure is reported under the id that caused it.
    EXPECT_TRUE(OnBoard().empty());
  }
  // The bar writes the shown item's id into the field; add puts another of it on the board.
  bar->SetUpData(Loose("3_1_2"));
  EXPECT_EQ(cheat.inputField->text(), "3_1_2");
  cheat.OnBtnAddClick();
  // Stops the test here if nothing was added, as the lines below read element 0.
  ASSERT_EQ(OnBoard().size(), 1u);
  EXPECT_EQ(OnBoard()[0]->ID, "3_1_2");
  EXPECT_EQ(OnBoard()[0]->ITEM_STATUS, ITEM_STATUS::NONE);
}

TEST_F(CheatControllerTest, AFullBoardTakesNothing) {
  std::vector<Placed> all;
  // One record per cell index, from 0 to kBoardCells - 1, leaves no slot free.
  for (int i = 0; i < rules::kBoardCells; ++i) all.push_back({"3_1_1", Point(i)});
  Build(all);
  CheatController& cheat = Make(true);
  // The test above shows this id is accepted when there is room, so here only the full board can
  // turn it away.
  cheat.inputField->SetText("3_1_2");
  cheat.OnBtnAddClick();
  EXPECT_EQ(OnBoard().size(), static_cast<std::size_t>(rules::kBoardCells));
}

}  // namespace
}  // namespace lumidell::boardtest
