/*
 * Drives the room view through RoomRig: a test prepares the save, the network state or the cached
 * files, builds the view with MakeView, calls the view or a slot, then lets time pass and reads
 * the result. State lives in two places, the saved furniture records and the slot controllers that
 * show them, so a test that edits a record by hand resets the controllers before checking. Room
 * switches finish over later frames, which is why those tests run until a condition holds, while
 * animations are waited out with fixed spans of time. The shell, the network and the log record
 * what reached them, so a test can count effects such as curtain openings, advertisements and
 * downloads.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "tests/decoration/room_rig.h"

namespace lumidell::roomtest {
namespace {

using platform::GameObject;

// A reference whose object is gone counts as inactive. The hierarchy is asked, not the object's
// own flag, so a button under a hidden parent counts as inactive too.
bool Active(const platform::WeakRef<GameObject>& object) { return object && object->activeInHierarchy(); }

// Finds the record by walking the save itself, past the view, so a test can see what the view
// really wrote. The pointer returned shares ownership with the save's own entry, and it is null
// when the house, its room list or the room is absent.
std::shared_ptr<InGameDecoRoom> RoomRecord(GameData& game, int h, int r) {
  for (const auto& house : game.GameDecoHouses) {
    if (!house || house->ID != h || !house->Rooms) continue;
    for (const auto& room : *house->Rooms) {
      if (room && room->ID == r) return room;
    }
  }
  return nullptr;
}

// A room without a furniture list gives an empty result, and a record without an ID gives an empty
// string, so the size still equals the number of records. The entries themselves must not be null.
std::vector<std::string> RecordIds(const InGameDecoRoom& room) {
  std::vector<std::string> ids;
  for (const auto& f : room.Furniture.value_or(std::vector<std::shared_ptr<FurnitureData>>{}))
    ids.push_back(f->ID.value_or(""));
  return ids;
}

class RoomViewTest : public RoomRig {
 protected:
  // Gives the slot `id` of the shown room the styles `unlocked` and the status `status`.
  void SetSlot(const std::string& id, int status, std::vector<int> unlocked) {
    // The id must belong to the shown room, because the record is used unchecked. Only the saved
    // record changes here; the slot's controller shows it after ReSetItemDecoController, which
    // callers run once all their slots are set.
    auto record = view->InGameDecoRoom->GetFurniture(id);
    record->Status = status;
    record->UnlockItem = std::move(unlocked);
  }
};

TEST_F(RoomViewTest, ANewPlayerSeesTheFirstRoomFromTheBuiltInBundleWithoutNetwork) {
  // Taken offline before the view is built, so the first load already has to manage without the
  // network.
  SetOnline(false);
  DecoController& deco = MakeView();
  ASSERT_TRUE(deco.dcr);
  EXPECT_EQ(deco.dcr->RoomID, "CH0_ROOM0");
  EXPECT_TRUE(deco.IsFinishLoadRoom);
  EXPECT_EQ(shell.Count("ShowRideau"), 1);
  EXPECT_EQ(shell.opened, 1) << "the curtain opens once the room is shown";
  EXPECT_EQ(deco.dcr->itemDecoControllers.size(), 3u);
  EXPECT_EQ(deco.dcr->gameObject().GetSiblingIndex(), 0) << "everything else on the canvas is drawn over the room";
  EXPECT_EQ(world.parts().Get<IRoomView>(), &deco);
  GameObject* flyers = world.parts().Get<IFlyerLayer>()->FlyerParent();
  ASSERT_TRUE(flyers && deco.FlyerLayer);
  EXPECT_EQ(flyers, deco.FlyerLayer.get());
  EXPECT_EQ(flyers->parent(), deco.Canvas.get());
  EXPECT_EQ(deco.Canvas->name(), "Canvas");
  EXPECT_EQ(Game().ListUnlockRoom, std::vector<std::string>{"CH0_ROOM0"});
  EXPECT_EQ(Game().ListUnlockApartment, std::vector<std::string>{"CH0"});
  EXPECT_TRUE(fake.requests.empty()) << "the first room needs no download";
}

TEST_F(RoomViewTest, EverySlotIsSetUpFromItsSavedStatusAndConfiguration) {
  DecoController& deco = MakeView();
  struct Case {
    const char* what;
    // A negative status is a locked slot, 0 to 2 are styles and 9999 is the video style. The three
    // values are given together because one slot's state can depend on another's: slot 3 opens
    // once slot 1 is furnished.
    std::vector<int> statuses;  // slots 1 to 3
    const char* slot;
    ItemDecoControllerState state;
    const char* picture;  // "" when the picture is hidden
    bool selectShown, selectEnabled, coin, gem;
    const char* cost;
    int highlight;  // -1 none, 3 the ad highlight
  };
  // Picture names run one ahead of the style: status 1 on CH0_ROOM0_2 shows CH0_ROOM0_2_2, since
  // the suffix _0 is kept for the default picture of a locked slot. The video style has no picture
  // of its own, so 9999 on slot 1 shows CH0_ROOM0_1_3, the same as style 2.
  const Case cases[] = {
      {"locked, shows its default picture, coin price",
       {-1, -1, -1},
       "CH0_ROOM0_1",
       ItemDecoControllerState::llock,
       "CH0_ROOM0_1_0",
       false,
       true,
       true,
       false,
       "50",
       -1},
      {"locked without a default picture, gem price",
       {-1, -1, -1},
       "CH0_ROOM0_2",
       ItemDecoControllerState::llock,
       "",
       false,
       true,
       false,
       true,
       "30",
       -1},
      {"locked behind a locked prerequisite; the price is shown whole",
       {-1, -1, -1},
       "CH0_ROOM0_3",
       ItemDecoControllerState::ignore,
       "",
       false,
       false,
       true,
       false,
       "120",
       -1},
      {"locked, prerequisite furnished",
       {0, -1, -1},
       "CH0_ROOM0_3",
       ItemDecoControllerState::llock,
       "",
       false,
       true,
       true,
       false,
       "120",
       -1},
      {"style 0",
       {0, -1, -1},
       "CH0_ROOM0_1",
       ItemDecoControllerState::ignore,
       "CH0_ROOM0_1_1",
       true,
       true,
       false,
       false,
       "",
       0},
      {"style 1",
       {-1, 1, -1},
       "CH0_ROOM0_2",
       ItemDecoControllerState::ignore,
       "CH0_ROOM0_2_2",
       true,
       true,
       false,
       false,
       "",
       1},
      {"style 2",
       {-1, 2, -1},
       "CH0_ROOM0_2",
       ItemDecoControllerState::ignore,
       "CH0_ROOM0_2_3",
       true,
       true,
       false,
       false,
       "",
       2},
      {"the video style shows style 2's picture",
       {9999, -1, -1},
       "CH0_ROOM0_1",
       ItemDecoControllerState::ignore,
       "CH0_ROOM0_1_3",
       true,
       true,
       false,
       false,
       "",
       3},
  };
  // All cases share one view, so each of them writes all three slots; otherwise a status left by
  // the case before would decide the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 0; n < 3; ++n) {
      const int status = c.statuses[static_cast<std::size_t>(n)];
      // A locked slot gets an empty unlock list, and a furnished one owns just the style it shows,
      // so status 2 comes with the list {2}.
      SetSlot("CH0_ROOM0_" + std::to_string(n + 1), status, status < 0 ? std::vector<int>{} : std::vector<int>{status});
    }
    deco.dcr->ReSetItemDecoController();
    ItemDecoController& slot = Slot(c.slot);
    EXPECT_EQ(slot.idcState, c.state);
    // The picture's name is read only while the image is active. A hidden image counts as "",
    // whatever sprite it may still hold.
    EXPECT_EQ(slot.ImgItem->gameObject().activeSelf() ? Picture(c.slot) : "", c.picture);
    EXPECT_EQ(slot.BtnSelect->activeSelf(), c.selectShown);
    EXPECT_EQ(slot.BtnSelect->GetComponent<platform::Selectable>()->interactable(), c.selectEnabled);
    // The ignore state covers both a furnished slot and one behind a locked prerequisite, so the
    // state alone can't tell whether a price applies. A slot that is not unlocked has its price
    // checked even in that state; for a furnished one the three price columns of the table are not
    // used.
    if (slot.idcState != ItemDecoControllerState::ignore || !slot.isUnlock) {
      EXPECT_EQ(slot.goCoin->activeSelf(), c.coin);
      EXPECT_EQ(slot.goGem->activeSelf(), c.gem);
      EXPECT_EQ(slot.txtCost->text(), c.cost);
    }
    // Comparing with k covers all three highlights at once: 1 expects only the second lit, while
    // -1 and 3 expect none of them.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(slot.goSelectHL[static_cast<std::size_t>(k)]->activeSelf(), k == c.highlight);
    EXPECT_EQ(slot.goSelectHLItemAds->activeSelf(), c.highlight == 3);
    EXPECT_TRUE(slot.gameObject().activeSelf()) << "every slot stays visible";
  }
}

TEST_F(RoomViewTest, ATaskUnlocksAStyleOnceSavesItAndShowsIt) {
  DecoController& deco = MakeView();
  ItemDecoController& slot = Slot("CH0_ROOM0_2");
  ASSERT_EQ(slot.idcState, ItemDecoControllerState::llock);
  slot.UnlockStyle(1);
  // The record is fetched once and read again after the later calls, which works because the view
  // hands out the live record, not a copy. Unlocking style 1 also selects it, so both the status
  // and the unlock list change.
  const auto record = deco.InGameDecoRoom->GetFurniture("CH0_ROOM0_2");
  EXPECT_EQ(record->Status, 1);
  EXPECT_EQ(*record->UnlockItem, std::vector<int>{1});
  EXPECT_EQ(Picture("CH0_ROOM0_2"), "CH0_ROOM0_2_2");
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "data.dat")) << "the unlock is saved at once";
  EXPECT_TRUE(slot.mmte->gameObject().activeSelf()) << "the slot wipes from its old picture";
  // The wipe is over within this second, and the return step is counted only after it.
  Seconds(1.0);
  EXPECT_FALSE(slot.mmte->gameObject().activeSelf());
  EXPECT_EQ(slot.returnSteps, 1);
  EXPECT_TRUE(slot.BtnSelect->activeSelf());

  slot.UnlockStyle(1);
  Seconds(1.0);
  EXPECT_EQ(*record->UnlockItem, std::vector<int>{1}) << "a repeated unlock counts once";
  EXPECT_FALSE(record->IsFinish());
  // Style 7 is not among the slot's styles. The list must stay {1}, since an entry without a
  // picture would be saved with the rest.
  slot.UnlockStyle(7);
  EXPECT_EQ(*record->UnlockItem, std::vector<int>{1}) << "a style the slot lacks is refused";
}

TEST_F(RoomViewTest, PickingPreviewsAndSavesAtOnceAndConfirmReturnsAndWipesOnce) {
  DecoController& deco = MakeView();
  // Style 1 is left out between two unlocked ones, so the same picker can show a grey icon, refuse
  // one tap and accept another.
  SetSlot("CH0_ROOM0_2", 0, {0, 2});
  // The second slot is furnished too, so the only thing that keeps its picker from opening below
  // is the one already open.
  SetSlot("CH0_ROOM0_1", 0, {0});
  deco.dcr->ReSetItemDecoController();
  ItemDecoController& slot = Slot("CH0_ROOM0_2");

  slot.OnItemCLick();
  EXPECT_TRUE(deco.IsSelect1);
  EXPECT_TRUE(slot.goPanelSelectItem->activeSelf());
  EXPECT_EQ(slot.idcState, ItemDecoControllerState::confirmPanel);
  EXPECT_TRUE(slot.pulsing());
  EXPECT_EQ(shell.Count("ShowPanel 7"), 1);
  EXPECT_EQ(slot.imgSelectIcon[1]->material(), platform::UiMaterial::Grey) << "style 1 is still locked";
  EXPECT_EQ(slot.imgSelectIcon[2]->sprite()->name, "CH0_ROOM0_2_3_ICON");

  Slot("CH0_ROOM0_1").OnItemCLick();
  EXPECT_FALSE(Slot("CH0_ROOM0_1").goPanelSelectItem->activeSelf()) << "one picker at a time";

  // A tap on a locked style only raises a toast; the status stays at 0, the style set up above.
  slot.OnPSIItemCLick(1);
  EXPECT_EQ(shell.toasts, std::vector<std::string>{"txt_item_decor_not_unlock"});
  EXPECT_EQ(deco.GetFurnitureStatus("CH0_ROOM0_2"), 0);

  slot.OnPSIItemCLick(2);
  EXPECT_EQ(deco.GetFurnitureStatus("CH0_ROOM0_2"), 2) << "saved at the tap";
  EXPECT_EQ(Picture("CH0_ROOM0_2"), "CH0_ROOM0_2_3");
  EXPECT_TRUE(slot.goSelectHL[2]->activeSelf());

  // The style was already saved by the tap, so confirming adds the closing steps: the panel hides,
  // the return step runs and the advertisement is shown.
  slot.OnBtnConfirmClick();
  Seconds(2.0);
  EXPECT_FALSE(slot.goPanelSelectItem->activeSelf());
  EXPECT_EQ(slot.returnSteps, 1) << "the return step runs once";
  EXPECT_EQ(shell.interstitials, std::vector<int>{kInterstitialDecorPlaced});
  EXPECT_FALSE(deco.IsSelect1);
  EXPECT_FALSE(slot.pulsing());
  EXPECT_EQ(shell.Count("HidePanel"), 1);

  // Picking and closing keeps the pick.
  slot.OnItemCLick();
  slot.OnPSIItemCLick(0);
  // Cancelling does not restore style 2. The status stays 0 with picture CH0_ROOM0_2_1, and the
  // return step runs a second time, after the one from the confirm above.
  slot.OnCancelPanelSelectItemClick();
  Seconds(2.0);
  EXPECT_EQ(deco.GetFurnitureStatus("CH0_ROOM0_2"), 0);
  EXPECT_EQ(Picture("CH0_ROOM0_2"), "CH0_ROOM0_2_1");
  EXPECT_EQ(slot.returnSteps, 2);
  EXPECT_EQ(shell.interstitials.size(), 1u) << "closing places nothing";
}

// Name cards of locked slots: one at a time, closed by a touch anywhere else, and never under
// the display's side menus.
TEST_F(RoomViewTest, OneNameCardAtATimeClosedByATouchElsewhere) {
  // The source is declared before the input that reads it, so it is destroyed after it.
  platform::ScriptedInputSource source;
  platform::Input input{world, source};
  DecoController& deco = MakeView();
  // Slot 3 stays closed until slot 1 is furnished; without this line its tap could not be tested
  // as that of a purchasable slot.
  SetSlot("CH0_ROOM0_1", 0, {0, 1});
  deco.dcr->ReSetItemDecoController();
  ItemDecoController& second = Slot("CH0_ROOM0_2");
  ItemDecoController& third = Slot("CH0_ROOM0_3");
  second.OnItemCLick();
  ASSERT_TRUE(second.goPanelUnlock->activeSelf());
  third.OnItemCLick();
  Seconds(0.5);
  EXPECT_FALSE(second.goPanelUnlock->activeSelf()) << "the earlier card closed";
  ASSERT_TRUE(third.goPanelUnlock->activeSelf());
  for (ItemDecoController* slot : {&second, &third}) {
    const platform::Rect card = slot->goPanelUnlock->WorldRect();
    // A closed card is skipped, so the limits are measured on the open card only, which here is
    // the third slot's.
    if (!slot->goPanelUnlock->activeSelf()) continue;
    EXPECT_GE(card.x, 230.0) << "clear of the left menus";
    EXPECT_LE(card.x + card.width, 850.0) << "clear of the right menus";
  }
  // A touch on the card keeps it; one elsewhere closes it.
  source.PressAt(input.CanvasToScreen(third.goPanelUnlock->WorldRect().centre()));
  // The press and the release are given separate frames, so the input sees them as two events. The
  // card's rectangle is in canvas units and has to be converted to a screen point for each of
  // them.
  Seconds(0.1);
  source.ReleaseAt(input.CanvasToScreen(third.goPanelUnlock->WorldRect().centre()));
  Seconds(0.1);
  EXPECT_TRUE(third.goPanelUnlock->activeSelf());
  // The point lies midway between the side limits checked above, as (230 + 850) / 2 = 540, but off
  // the card. There is no release afterwards, so the press alone must close the card.
  source.PressAt(input.CanvasToScreen({540.0, 40.0}));
  Seconds(0.5);
  EXPECT_FALSE(third.goPanelUnlock->activeSelf());
}

TEST_F(RoomViewTest, ALockedSlotTapOpensItsPriceCardAndChangeModeComesBackAfterThePicker) {
  DecoController& deco = MakeView();
  SetSlot("CH0_ROOM0_1", 0, {0, 1});
  deco.dcr->ReSetItemDecoController();
  ItemDecoController& locked = Slot("CH0_ROOM0_2");
  locked.OnItemCLick();
  EXPECT_TRUE(locked.goPanelUnlock->activeSelf());
  EXPECT_EQ(locked.txtNmae->text(), "NAME_CH0_ROOM0_2");
  EXPECT_FALSE(deco.IsSelect1);
  locked.OnItemCLick();
  Seconds(0.5);
  EXPECT_FALSE(locked.goPanelUnlock->activeSelf()) << "a second tap closes it";

  deco.ShowChangeFurniture(true);
  Seconds(0.5);
  EXPECT_TRUE(deco.isChangingFurniture);
  EXPECT_TRUE(deco.goPanelChangeFurniture->activeSelf());
  ItemDecoController& slot = Slot("CH0_ROOM0_1");
  // The mode marks slots by kind: a furnished slot gets the change button and a locked one the
  // lock button.
  EXPECT_TRUE(Active(slot.btnChange));
  EXPECT_TRUE(Active(locked.btnLock));
  // The picker is opened from inside change-furniture mode here, not by a tap on the slot, and
  // that is what makes the mode come back after the confirm.
  slot.OnChangeItemChangeFurnitureUI();
  slot.OnPSIItemCLick(1);
  slot.OnBtnConfirmClick();
  Seconds(1.5);
  EXPECT_TRUE(deco.isChangingFurniture) << "the picker returns to change-furniture mode";
  EXPECT_TRUE(Active(slot.btnChange));
  deco.HideChangeFurniture();
  Seconds(1.0);
  EXPECT_FALSE(deco.isChangingFurniture);
  EXPECT_FALSE(deco.goPanelChangeFurniture->activeSelf());
  EXPECT_FALSE(Active(slot.btnChange));
  EXPECT_EQ(Picture("CH0_ROOM0_1"), "CH0_ROOM0_1_2");
}

TEST_F(RoomViewTest, SwitchingRoomsDownloadsReleasesAndReadsTheCacheOnTheWayBack) {
  DecoController& deco = MakeView();
  deco.InitRoom(0, 1);
  // InitRoom returns before the new room is there, so frames are run until the view carries the
  // new room's ID.
  ASSERT_TRUE(RunUntil([&] { return deco.dcr && deco.dcr->RoomID == "CH0_ROOM1"; }));
  EXPECT_EQ(Game().CurrentSelectedRoom, 1);
  EXPECT_EQ(fake.requests["https://rooms.test/Android/room_0_1"], 1);
  EXPECT_EQ(deco.oldBundleName, "room_0_0");
  // The old bundle is let go a little after the new room appears, not in the same step.
  Frames(2);
  EXPECT_EQ(bundles->FindBundle("room_0_0"), nullptr) << "the old room's bundle is released";
  EXPECT_EQ(Slot("CH0_ROOM1_1").idcState, ItemDecoControllerState::llock);

  // Going back to the built-in room makes room 1 leave the screen, so the next InitRoom has to
  // load it again. The request count staying at 1 then shows that the cached file was used.
  deco.InitRoom(0, 0);
  ASSERT_TRUE(RunUntil([&] { return deco.dcr && deco.dcr->RoomID == "CH0_ROOM0"; }));
  deco.InitRoom(0, 1);
  ASSERT_TRUE(RunUntil([&] { return deco.dcr && deco.dcr->RoomID == "CH0_ROOM1"; }));
  EXPECT_EQ(fake.requests["https://rooms.test/Android/room_0_1"], 1) << "the way back reads the cache";

  const int opened = shell.opened;
  GameObject* shown = &deco.dcr->gameObject();
  // Hides the room object without unloading it. InitRoom for that same room must then reuse the
  // object, make it active again and still open the curtain once more.
  deco.ActiveRoom(false);
  deco.InitRoom(0, 1);
  EXPECT_EQ(&deco.dcr->gameObject(), shown) << "the room on screen is not built again";
  EXPECT_TRUE(shown->activeSelf()) << "a switch from the board view ends in the room view";
  EXPECT_EQ(shell.opened, opened + 1);
}

TEST_F(RoomViewTest, ARoomThatCannotBeHadFallsBackToTheFirstRoomAndDropsItsFollowUp) {
  DecoController& deco = MakeView();
  // The network goes away only after the first room is on screen, so just the switch to room 2
  // fails.
  SetOnline(false);
  deco.CallbackAction = "FinishTask";
  // The capture has to exist before the switch starts, or the message about the dropped follow-up
  // would be missed.
  platform::LogCapture log;
  deco.InitRoom(0, 2);
  // The room's ID alone would prove nothing, because CH0_ROOM0 is the room on screen before the
  // switch. Waiting for the release as well shows that the failed switch has run to its end.
  ASSERT_TRUE(RunUntil([&] { return deco.dcr && deco.dcr->RoomID == "CH0_ROOM0" && shell.released > 0; }));
  EXPECT_EQ(Game().CurrentSelectedHouse, 0);
  EXPECT_EQ(Game().CurrentSelectedRoom, 2) << "the save keeps the room chosen, for the next start to try again";
  EXPECT_EQ(deco.CallbackAction, "");
  EXPECT_EQ(shell.released, 1);
  EXPECT_TRUE(log.ContainsFragment("dropped the follow-up \"FinishTask\""));
  EXPECT_NE(std::find(Game().ListUnlockRoom.begin(), Game().ListUnlockRoom.end(), "CH0_ROOM2"),
            Game().ListUnlockRoom.end());
  EXPECT_FALSE(fs::exists(Cache("room_0_2")));

  // A cached file that cannot be read is deleted, and the first room shown.
  fs::create_directories(Cache("room_0_3").parent_path());
  // The rig is still offline, so this file is the only source for room 3 and no download can
  // replace it.
  testkit::WriteFile(Cache("room_0_3"), "not a bundle");
  deco.InitRoom(0, 3);
  // The file's removal is the sign to wait for, because the room ID reads CH0_ROOM0 both before
  // and after the failure.
  ASSERT_TRUE(RunUntil([&] { return !fs::exists(Cache("room_0_3")); }));
  EXPECT_EQ(deco.dcr->RoomID, "CH0_ROOM0");

  // Looking up another room's slot leaves no record in the shown room.
  EXPECT_EQ(deco.GetFurnitureStatus("CH0_ROOM1_1"), FurnitureData::kLocked);
  deco.GetFurnitureData("CH0_ROOM2_1");
  // The three ids are those of the room's own slots. A lookup that created missing records would
  // add CH0_ROOM1_1 or CH0_ROOM2_1 to this list.
  EXPECT_EQ(RecordIds(*RoomRecord(Game(), 0, 0)),
            (std::vector<std::string>{"CH0_ROOM0_1", "CH0_ROOM0_2", "CH0_ROOM0_3"}));
  // The owning room is worked out from the slot's id, so the write lands in house 0, room 1
  // although room 0 is shown.
  deco.SetFurnitureStatus("CH0_ROOM1_1", 1);
  EXPECT_EQ(RoomRecord(Game(), 0, 1)->GetFurnitureStatus("CH0_ROOM1_1"), 1) << "it is written into its own room";
  EXPECT_EQ(deco.GetFurnitureStatus("CH0_ROOM1_1"), 1);
  EXPECT_EQ(RecordIds(*RoomRecord(Game(), 0, 0)).size(), 3u);
}

TEST_F(RoomViewTest, ARoomLayoutCannotBindAHandlerTheRolesDoNotOffer) {
  // A layout that names the ad style's handler on every slot: the builder ignores it.
  testkit::WriteFile(dir.path() / "app" / "room_0_0",
                     RoomBundle(0, 0, 3, R"(,"onClick":"OnUseGemUnlock","buttons":[{"handler":"OnEarnReward"}])"));
  DecoController& deco = MakeView();
  ASSERT_TRUE(deco.dcr);
  // One furnished slot beside two locked ones brings controls of both kinds into the sweep below.
  SetSlot("CH0_ROOM0_1", 0, {0, 1});
  deco.dcr->ReSetItemDecoController();
  deco.ShowChangeFurniture(true);
  Seconds(0.5);
  // Every control of the room, pressed in turn, twice over.
  for (int round = 0; round < 2; ++round) {
    for (auto* button : deco.Canvas->GetComponentsInChildren<platform::Button>(true)) {
      // The click event is raised directly, without a pointer, so covered controls are pressed as
      // well. The pause after each press lets timed steps finish before the next one.
      button->onClick.Emit();
      Seconds(0.5);
    }
  }
  for (const char* id : {"CH0_ROOM0_1", "CH0_ROOM0_2", "CH0_ROOM0_3"}) {
    const int status = deco.GetFurnitureStatus(id);
    // Only locked or styles 0 to 2 may result; the video style's 9999 would fall outside the
    // range. The unlock list is checked separately, because a style can be owned without being the
    // one shown.
    EXPECT_TRUE(status >= -1 && status <= 2) << id << " reached status " << status;
    EXPECT_FALSE(deco.GetFurnitureData(id)->IsUnlockStyle(ItemDecoController::kAdStyle)) << id;
  }
}

}  // namespace
}  // namespace lumidell::roomtest
