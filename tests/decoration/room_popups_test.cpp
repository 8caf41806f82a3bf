// The new-room and new-house pop-ups and the gift box they open.

#include <gtest/gtest.h>

#include "board/display_item.h"
#include "decoration/houses/room_popups.h"
#include "platform/base/log.h"
#include "platform/ui/text.h"
#include "tests/decoration/panel_rig.h"

namespace lumidell {
namespace {

// Room 1 of house 0 mixes two good gifts with two bad ones, a negative amount and a key whose last
// part is not a number, so one gift list covers both the queued and the refused entries.
constexpr const char* kConfig = R"([
  {"HouseID": "CH0", "ID": 0, "Rooms": [
    {"RoomID": "CH0_ROOM0", "Furniture": [], "Gift1": [{"Key": "9_1_1", "Value": "1"}], "LinkDownloadAsset": "None"},
    {"RoomID": "CH0_ROOM1", "Furniture": [],
     "Gift1": [{"Key": "3_1_2", "Value": "2"}, {"Key": "5_1_1", "Value": "1"}, {"Key": "6_1_1", "Value": "-4"},
               {"Key": "6_1_x", "Value": "1"}],
     "LinkDownloadAsset": "room_0_1"}]},
  {"HouseID": "CH1", "ID": 1, "Rooms": [
    {"RoomID": "CH1_ROOM0", "Furniture": [], "Gift1": [{"Key": "7_1_3", "Value": "3"}], "LinkDownloadAsset": "room_1_0"}]}
])";

// The base rig is complete before this constructor body runs, so the configuration text arrives
// after the data controller exists and after its first frame. It therefore has to be read later
// than that.
struct PopupRig : testing::PanelRig {
  PopupRig() { tasks.texts.texts["DecorateConfig"] = kConfig; }
  // Writes the selection straight into the player's data without loading a room. The box compares
  // its room with this selection, so a test that expects gifts must call this first.
  void Enter(int house, int room) {
    game().CurrentSelectedHouse = house;
    game().CurrentSelectedRoom = room;
  }
  // Null means that no box exists, which the tests also use to see that a box has closed.
  CompleteRoomGiftPanel* Box() {
    auto boxes = world.FindObjectsOfType<CompleteRoomGiftPanel>();
    return boxes.empty() ? nullptr : boxes.front();
  }
  std::vector<std::string> Queue() {
    std::vector<std::string> ids;
    for (const ItemRef& item : game().ListItemInQueue) ids.push_back(item->ID.value_or(""));
    return ids;
  }
};

TEST(RoomPopupsTest, NewRoomOpensTheBoxWhichQueuesEachGiftValueTimesOnceThenSaves) {
  // Each answer of the tutorial hook gets a fresh rig, because it decides the ending: the rating
  // prompt is expected once after false and not at all after true.
  for (bool tutorialStep : {false, true}) {
    PopupRig rig;
    rig.Enter(0, 1);
    rig.hooks.tutorialStep = tutorialStep;
    platform::GameObject& popup = NewRoomTemplate()->Instantiate(rig.world, rig.canvas, "pfNewRoom");
    auto* room = popup.GetComponent<NewRoomPanel>();
    room->SetUpData("CH0_ROOM1");
    EXPECT_EQ(room->txtRoomName->text(), "NAME_CH0_ROOM1");
    EXPECT_FALSE(room->Effect->activeSelf());
    rig.loop.RunFor(0.25);
    EXPECT_TRUE(room->Effect->activeSelf()) << "the effect comes 0.2 s after opening";

    room->OnHide();
    CompleteRoomGiftPanel* box = rig.Box();
    ASSERT_NE(box, nullptr);
    // One entry per configured gift, the two bad ones included. They are refused on receiving, not
    // on showing, which is why the log capture starts after this check.
    ASSERT_EQ(box->containt->childCount(), 4);
    EXPECT_EQ(box->containt->GetChild(0)->GetComponent<DisplayItem>()->txtText->text(), "2");
    rig.loop.RunFor(0.4);
    EXPECT_EQ(rig.world.FindObjectsOfType<NewRoomPanel>().size(), 0u) << "the pop-up goes after its close";

    platform::LogCapture log;
    box->OnRecieveGift();
    // A second click must add nothing: the queue stays at 2 + 1 = 3 items instead of growing to 6.
    box->OnRecieveGift();
    EXPECT_EQ(rig.Queue(), (std::vector<std::string>{"3_1_2", "3_1_2", "5_1_1"}));
    EXPECT_EQ(rig.hooks.Count("FlyReward 3_1_2 from Gift#0"), 2);
    EXPECT_EQ(rig.hooks.Count("FlyReward 5_1_1 from Gift#1"), 1);
    EXPECT_TRUE(log.ContainsFragment("refused the amount \"-4\""));
    EXPECT_TRUE(log.ContainsFragment("refused the malformed reward id \"6_1_x\""));
    rig.loop.RunFor(0.3);
    EXPECT_EQ(rig.Box(), nullptr);
    EXPECT_EQ(rig.hooks.Count("CheckFirstMergeTutorial"), 1);
    EXPECT_EQ(rig.hooks.Count("OnOpenRateUs"), tutorialStep ? 0 : 1);
    EXPECT_EQ(rig.hooks.Count("ShowAllMainMenuUI"), 1);
    // A second controller loads the data for itself, so the three items must come from the save
    // and not from the first controller's memory.
    std::unique_ptr<DataController> reread = rig.tasks.Make();
    reread->LoadLocalData();
    EXPECT_EQ(reread->GetGameData().ListItemInQueue.size(), 3u) << "the gifts were saved";
  }
}

TEST(RoomPopupsTest, NewHouseShowsItsPictureAndNameAndTheGiftsOfItsFirstRoom) {
  PopupRig rig;
  rig.Enter(1, 0);
  platform::GameObject& popup = NewApartmentTemplate()->Instantiate(rig.world, rig.canvas, "pfNewApartment");
  auto* house = popup.GetComponent<NewApartment>();
  house->ShowNewApartment(1);
  EXPECT_EQ(house->txtAparmentName->text(), "NAME_CH1");
  house->OnHide();
  CompleteRoomGiftPanel* box = rig.Box();
  ASSERT_NE(box, nullptr);
  box->OnRecieveGift();
  EXPECT_EQ(rig.Queue(), (std::vector<std::string>{"7_1_3", "7_1_3", "7_1_3"}));
}

TEST(RoomPopupsTest, TheBoxShowsNothingForARoomThatWasNotEntered) {
  struct Case {
    const char* room;
    int house, entered;
  };
  // The three ways to be refused: a configured room while another one is entered, an entered room
  // that the configuration lacks, and an id that is no room id.
  for (const Case& c : {Case{"CH0_ROOM1", 0, 0}, Case{"CH0_ROOM7", 0, 7}, Case{"nonsense", 0, 0}}) {
    PopupRig rig;
    rig.Enter(c.house, c.entered);
    platform::GameObject& go = CompleteRoomGiftTemplate()->Instantiate(rig.world, rig.canvas, "Box");
    platform::LogCapture log;
    EXPECT_FALSE(go.GetComponent<CompleteRoomGiftPanel>()->OnShow(1, c.room)) << c.room;
    // The refused box is looked for after a frame, which gives its removal time to happen.
    rig.loop.RunFrame();
    EXPECT_EQ(rig.Box(), nullptr) << c.room;
    EXPECT_TRUE(rig.Queue().empty());
    EXPECT_TRUE(log.ContainsFragment("CompleteRoomGiftPanel")) << c.room;
  }
}

}  // namespace
}  // namespace lumidell
