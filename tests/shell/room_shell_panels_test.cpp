/*
 * Opens and closes a room's item picker and its change-furniture mode, checking through the
 * world's panel stack that both are listed while open and gone afterwards.
 */
#include "shell/panels/room_shell_panels.h"

#include <gtest/gtest.h>

#include "shell/panels/base_panel.h"
#include "tests/decoration/room_rig.h"

namespace lumidell::shell {
namespace {

class RoomShellPanelsTest : public roomtest::RoomRig {};

TEST_F(RoomShellPanelsTest, TheRoomsPickerAndChangeModeTakeTheirPlaceOnThePanelStack) {
  world.CreateGameObject("RoomShell").AddComponent<RoomShellPanels>();
  DecoController& deco = MakeView();
  ASSERT_TRUE(deco.dcr);
  ItemDecoController& slot = Slot("CH0_ROOM0_1");
  slot.UnlockStyle(0);
  // The slot gets a second of frames between the unlock and the click.
  Seconds(1.0);
  slot.OnItemCLick();
  EXPECT_TRUE(BasePanel::IsShowing(world, PanelType::ItemDecoController));
  slot.OnCancelPanelSelectItemClick();
  Seconds(1.0);
  EXPECT_EQ(BasePanel::GetCurrentBasePanel(world), nullptr);

  deco.ShowChangeFurniture(true);
  EXPECT_TRUE(BasePanel::IsShowing(world, PanelType::ChangeFurniture));
  deco.HideChangeFurniture();
  EXPECT_EQ(BasePanel::GetCurrentBasePanel(world), nullptr);
  // The rig's own shell recorder must stay untouched, which shows that RoomShellPanels took the
  // requests.
  EXPECT_TRUE(shell.calls.empty()) << "the newest shell side answers";
}

}  // namespace
}  // namespace lumidell::shell
