// The save file: a new player written and read back, the exact text and bytes, the reading
// fallbacks, and the unreadable file kept aside.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/data/config_readers.h"
#include "core/data/data_controller.h"
#include "core/data/save_file.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/json/nrbf.h"
#include "platform/json/writer.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using testing::DataControllerRig;
using testing::FieldDifferences;
using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;

// A new player is expected to start with "0_1_1" and "0_1_3", the two tasks that have a
// requirement of key "0" and value "0". "0_1_2" waits for "0_1_1", and "0_1_4" shows that an empty
// requirement list does not make a task current.
constexpr const char* kTaskData = R"([
  {"TaskID":"0_1_1","TaskType":1,"UnlockRequirements":[{"Key":"0","Value":"0"}],"CompleteCondition":[{"Key":"1_1_2","Value":"1"}]},
  {"TaskID":"0_1_2","TaskType":1,"UnlockRequirements":[{"Key":"1","Value":"0_1_1"}]},
  {"TaskID":"0_1_3","TaskType":1,"UnlockRequirements":[{"Key":"0","Value":"0"},{"Key":"2","Value":"2"}]},
  {"TaskID":"0_1_4","TaskType":4,"UnlockRequirements":[]}
])";
// The first item leaves out its status, the second has status 2, which reads as COBWEBBED, and the
// third lies away from the corner, so that a swap of X and Y would show.
constexpr const char* kFirstBoardData = R"([
  {"ID":"1_1_1","Point":{"X":0,"Y":0}},
  {"ID":"1_1_1","Point":{"X":0,"Y":1},"ITEM_STATUS":2},
  {"ID":"2_2_1","Point":{"X":3,"Y":4},"ITEM_STATUS":3,"CurrentItemCandrop":12}
])";
constexpr const char* kFirstDropsData = R"([{"ItemIDRoots":"2_2","DropIDs":["1_1_1","1_1_2"]}])";

// Wraps a text in the binary stream that the save file consists of, so a test can put any JSON on
// disk as if the game had saved it.
std::string Stream(std::string_view text) { return platform::nrbf::EncodeString(text); }

class SaveTest : public ::testing::Test {
 protected:
  // The rig is built on the folder's path, so `dir` has to be declared before `rig`: members are
  // initialised in the order of their declaration. The texts set here are what a new player is
  // made from.
  SaveTest() : rig(dir.path()) {
    rig.texts.texts = {{"First_Board_Data", kFirstBoardData}, {"First_Drops_Data", kFirstDropsData}};
  }

  // Each call gives a fresh controller over the same folder, so a second call acts like a restart
  // of the game. The task list is read in here because a new player's current tasks are picked
  // from it.
  std::unique_ptr<DataController> Controller() {
    auto controller = rig.Make();
    EXPECT_TRUE(ReadTaskData(kTaskData, controller->ListGameTasksData).ok());
    return controller;
  }

  fs::path DataFile() const { return dir / "data.dat"; }

  // A directory is listed in no particular order, so the paths are sorted. A plain name sorts
  // before the same name with "-2" behind it, which puts the first copy made in a given second at
  // index 0.
  std::vector<fs::path> BrokenCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().starts_with("data.dat.broken-")) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // The record the file holds, read the way the game reads it.
  GameData FileRecord() const {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed decode the test goes on with whatever the record holds.
    GameData record;
    EXPECT_TRUE(SaveFile::Decode(ReadFile(DataFile()), record).ok());
    return record;
  }

  TempDir dir;
  DataControllerRig rig;
};

// A new player with every part of the record filled in, so that a field the reader or the
// writer dropped would show.
void FillEveryPart(GameData& data, platform::IGuidSource& guids) {
  // The caller must have put at least one item on the board first, because the unlocking chest
  // takes its id from the first of them. The tests call ResetData() for that, which deals three
  // items.
  auto inventoryItem = std::make_shared<IngameItemData>("3_1_2", std::make_shared<Point>(999, 999), guids);
  inventoryItem->DropItemPoint = std::vector<KeyValue>{{"1_1_1", "3"}};
  inventoryItem->InInventoryTimeStamp = 820540801.5;
  inventoryItem->Type8SlotIDs = FixedArray<std::string>{"a", "b"};
  data.IIDInInventory.push_back(inventoryItem);
  // An item without a point, so that a null in this place is written and read back as well.
  data.ListItemInQueue.push_back(std::make_shared<IngameItemData>("20_4_2", nullptr, guids));
  data.DoneTasks = {"0_0_1"};
  data.CheckFADoneTasks = {"0_1_1"};
  data.CurrentUnlockItemLevel = {{"1", "3"}};
  data.Tutorials = {"0001", "0007_1"};
  data.Energy = 87;
  data.EXP = 12;
  data.Level = 3;
  data.Gold = 250;
  data.Gem = 9;
  // The quotes force the writer to escape and the reader to undo it.
  data.userID = "user-\"7\"";
  data.CurrentUnlockChest = data.IIDOnBoard.front()->InstanceID;
  data.PreDownLoadBundleQueue = {"room_0_1"};
  data.user_iap_value = 4.99f;
  data.hasClaimLoginReward = 1;

  ShopItemData slot;
  slot.ID = "1_1_3";
  slot.Slot = 2;
  slot.Cost = KeyValue("Coin", "40");
  slot.Current = 5;
  data.IAPData->ShopItemDatas.push_back(slot);
  // An optional list that is present here; a new player has none. Filling it makes the round trip
  // cover the state that a fresh record cannot show.
  data.IAPData->ShopBoxBuyTime = std::vector<int>{0, 2, 0, 1};
  data.IAPData->BuyedDailyOfferPack = FixedArray<bool>{true, false};

  auto event = std::make_shared<GameDataEvent>();
  event->EventStatus = 1;
  event->EventID = 100;
  event->EventTimeStartStamp = 820540000.25;
  event->IIDOnBoard.push_back(std::make_shared<IngameItemData>("101_1_1", std::make_shared<Point>(6, 8), guids));
  event->TasksRandomCondition.emplace_back("101_1_1");
  event->TasksRandomCondition.back().CompleteCondition = {{"101_1_2", "2"}};
  event->IAPShopSlot = {1, 0, 3};
  event->BattlePassData->IsUnlockVIP = true;
  event->BattlePassData->ClaimedDatas.emplace_back(2, true, false);
  data.CurrentGameSeasonEvent = event;

  auto furniture = std::make_shared<FurnitureData>("CH0_ROOM0_1");
  // Of the room's two pieces only this one gets a status, so the room is written with
  // NumberFurnitureUnlock 1 and IsFinish false.
  furniture->Status = 1;
  furniture->UnlockItem = std::vector<int>{0, 1, 2};
  auto room = std::make_shared<InGameDecoRoom>();
  room->ID = 0;
  room->RoomID = "CH0_ROOM0";
  room->Furniture =
      std::vector<std::shared_ptr<FurnitureData>>{furniture, std::make_shared<FurnitureData>("CH0_ROOM0_2")};
  auto house = std::make_shared<InGameDecoHouse>();
  house->HouseID = "CH0";
  house->Rooms = std::vector<std::shared_ptr<InGameDecoRoom>>{room};
  data.GameDecoHouses.push_back(house);
}

// Covers each source a new player is put together from: the task list, the two starting texts, the
// constructor's values and the two clocks.
TEST_F(SaveTest, NewPlayerIsMadeFromTheStartingTexts) {
  auto controller = Controller();
  controller->LoadLocalData();  // no file yet

  const GameData& data = controller->GetGameData();
  EXPECT_EQ(data.CurrentTasks, (std::vector<std::string>{"0_1_1", "0_1_3"}));
  ASSERT_EQ(data.IIDOnBoard.size(), 3u);
  // Index 1 is the item whose text has status 2. The order on the board follows the order in the
  // text.
  EXPECT_EQ(data.IIDOnBoard[1]->ITEM_STATUS, ITEM_STATUS::COBWEBBED);
  EXPECT_EQ(*data.IIDOnBoard[2]->Point, Point(3, 4));
  for (const ItemRef& item : data.IIDOnBoard) EXPECT_TRUE(platform::IsGuid(item->InstanceID));
  EXPECT_NE(data.IIDOnBoard[0]->InstanceID, data.IIDOnBoard[1]->InstanceID);
  ASSERT_EQ(data.ListInitItemIDs.size(), 1u);
  EXPECT_EQ(data.ListInitItemIDs[0].DropIDs, (std::vector<std::string>{"1_1_1", "1_1_2"}));
  EXPECT_EQ(data.Energy, 100);
  EXPECT_EQ(data.Level, 1);
  EXPECT_EQ(data.InventorySlot, 5);
  EXPECT_EQ(data.Gold, 100);
  EXPECT_EQ(data.Gem, 100);
  EXPECT_EQ(data.EnergyTimeStamp, rig.gameClock.now);
  EXPECT_EQ(data.BeginningTime, rig.gameClock.now);
  ASSERT_TRUE(data.IAPData);
  EXPECT_EQ(*data.IAPData->SaleOfTheDayPack, (std::vector<std::string>{"starter_pack_1", "item_pack_2"}));
  // The shop's refresh time comes from the device clock, while the energy and beginning times
  // above come from the game clock.
  EXPECT_EQ(data.IAPData->RefreshTimeStamp, rig.deviceClock.SecondsSince2000Now());
  // Absent is not the same as empty: a new player's record holds no list here at all.
  EXPECT_FALSE(data.IAPData->ShopBoxBuyTime.has_value());
  EXPECT_EQ(rig.shop.setUps, 1);
  // The first save of a new player stays on the device and must not reach the cloud.
  EXPECT_TRUE(rig.cloud.posted.empty());
  EXPECT_EQ(FieldDifferences(FileRecord(), data), std::vector<std::string>{}) << "the new player was saved";
}

TEST_F(SaveTest, SavedRecordReadsBackFieldByField) {
  auto controller = Controller();
  ASSERT_TRUE(controller->ResetData().ok());
  FillEveryPart(controller->GetGameData(), rig.guids);
  // ResetData() has already saved once. Moving the clock gives the second save another SaveTime,
  // so a file left over from the first would show up as a difference.
  rig.gameClock.now += 5;
  ASSERT_TRUE(controller->SaveData(false).ok());

  // A second controller with nothing in memory, so all it knows comes from the file.
  auto reader = Controller();
  platform::LogCapture log;
  // Counted after both controllers are made, so the difference of one below belongs to this load
  // alone.
  const int rebuildsBefore = rig.taskEngine.rebuilds;
  reader->LoadLocalData();
  EXPECT_EQ(FieldDifferences(reader->GetGameData(), controller->GetGameData()), std::vector<std::string>{});
  EXPECT_TRUE(BrokenCopies().empty());
  EXPECT_EQ(rig.taskEngine.rebuilds, rebuildsBefore + 1);
}

// Keys and their order are part of the format, so a field that is added, renamed or moved must
// change these lists too.
TEST_F(SaveTest, TextKeysFollowTheFieldTables) {
  auto controller = Controller();
  ASSERT_TRUE(controller->ResetData().ok());
  FillEveryPart(controller->GetGameData(), rig.guids);
  const std::string text = platform::json::Write(controller->GetGameData());

  // ordered_json keeps the keys as they stand in the text. The plain json type sorts them by name,
  // and a changed order would go unnoticed.
  auto keysOf = [](const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
  };
  const auto root = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(keysOf(root), (std::vector<std::string>{"CurrentSelectedHouse",
                                                    "CurrentSelectedRoom",
                                                    "IIDOnBoard",
                                                    "IIDInInventory",
                                                    "ListInitItemIDs",
                                                    "ListItemInQueue",
                                                    "CurrentTasks",
                                                    "DoneTasks",
                                                    "CheckFADoneTasks",
                                                    "CurrentUnlockItemLevel",
                                                    "GameDecoHouses",
                                                    "Tutorials",
                                                    "Energy",
                                                    "EnergyTimeStamp",
                                                    "EXP",
                                                    "Level",
                                                    "InventorySlot",
                                                    "Gold",
                                                    "Gem",
                                                    "SaveTime",
                                                    "BeginningTime",
                                                    "DayStartGameTime",
                                                    "DaysPlayed",
                                                    "userID",
                                                    "CurrentUnlockChest",
                                                    "PlayerTier",
                                                    "PreDownLoadBundleQueue",
                                                    "IAPData",
                                                    "AdsSpeedUpTimeStamp",
                                                    "ListUnlockRoom",
                                                    "ListUnlockApartment",
                                                    "user_iap_value",
                                                    "TutCanDropItem",
                                                    "hasClaimLoginReward",
                                                    "CanDropBubble",
                                                    "CurrentGameEvent",
                                                    "CurrentGameSeasonEvent",
                                                    "EventRecieveRewardTimeStamp",
                                                    "LastGameSeasonEvent"}));
  // Pins the compact form as well: no blanks or line breaks between keys and values.
  EXPECT_TRUE(text.starts_with(R"({"CurrentSelectedHouse":0,"CurrentSelectedRoom":0,"IIDOnBoard":[{"ID":"1_1_1",)"));
  // The record's energy limit is not part of the save and must not slip into the text.
  EXPECT_EQ(text.find("MAX_ENERGY"), std::string::npos);

  // The starting text gave this item only an id and a point, yet all sixteen keys are written:
  // fields at their default are not left out.
  EXPECT_EQ(keysOf(root["IIDOnBoard"][0]),
            (std::vector<std::string>{"ID", "Point", "InstanceID", "ITEM_STATUS", "DropItemPoint", "Stack",
                                      "CurrentItemCandrop", "DropItemTimeStamp", "SubTypeDropPoint", "StackSubType",
                                      "SubTypeDropTimeStamp", "CurrentSubTypeItemCandrop", "BubbleTimeStamp",
                                      "InInventoryTimeStamp", "UnlockStart", "Type8SlotIDs"}));
  EXPECT_EQ(keysOf(root["IIDOnBoard"][0]["Point"]), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(
      keysOf(root["IAPData"]),
      (std::vector<std::string>{"BuyedStarterPack", "StarterPackTimeStamp", "RefreshTimeStamp", "BuyedSaleOfTheDayPack",
                                "ClaimPiggyTimeStamp", "SaleOfTheDayPack", "BuyedDailyOfferPack", "ShopItemDatas",
                                "ShopTabItem_Slot0AdsTimeStamp", "ShopCoinAdsTimeStamp", "ShopItemRefreshTimeStamp",
                                "ShopGemAdsTimeStamp", "ShopBoxBuyTime", "BuyEnergyByGem", "GrantedPurchases"}));
  EXPECT_EQ(keysOf(root["IAPData"]["ShopItemDatas"][0]),
            (std::vector<std::string>{"ID", "Slot", "Cost", "Ads", "Type_ID", "Current"}));
  const auto& event = root["CurrentGameSeasonEvent"];
  EXPECT_EQ(keysOf(event),
            (std::vector<std::string>{"EventStatus", "EventID", "EventTimeStartStamp", "IIDOnBoard", "IIDInInventory",
                                      "ListInitItemIDs", "ListItemInQueue", "CurrentTasks", "DoneTasks",
                                      "CheckFADoneTasks", "TasksRandomCondition", "EXP", "Level", "IAPShopSlot",
                                      "BattlePassData", "SeasonTimeStampUTCStart"}));
  EXPECT_EQ(keysOf(event["TasksRandomCondition"][0]), (std::vector<std::string>{"TaskID", "CompleteCondition"}));
  EXPECT_EQ(keysOf(event["BattlePassData"]),
            (std::vector<std::string>{"BPLevel", "BPEXP", "IsUnlockVIP", "ClaimedDatas"}));
  EXPECT_EQ(keysOf(event["BattlePassData"]["ClaimedDatas"][0]),
            (std::vector<std::string>{"BPLevel", "IsClaimedVIP", "IsClaimedFree"}));
  const auto& house = root["GameDecoHouses"][0];
  EXPECT_EQ(keysOf(house), (std::vector<std::string>{"ID", "HouseID", "Rooms", "IsFinish"}));
  EXPECT_EQ(keysOf(house["Rooms"][0]), (std::vector<std::string>{"ID", "Furniture", "IsRecieveGift1", "IsRecieveGift2",
                                                                 "RoomID", "IsFinish", "NumberFurnitureUnlock"}));
  EXPECT_EQ(keysOf(house["Rooms"][0]["Furniture"][0]), (std::vector<std::string>{"ID", "Status", "UnlockItem"}));
  // Worked out from the furniture: one of the two pieces has status 1, which also leaves the room
  // unfinished.
  EXPECT_EQ(house["Rooms"][0]["NumberFurnitureUnlock"], 1);
  EXPECT_EQ(house["Rooms"][0]["IsFinish"], false);
}

// Each value is picked for one writing rule, and the fragments below carry their commas so that a
// longer number could not match by its beginning.
TEST_F(SaveTest, NumbersAndStringsOfTheRecordAreWrittenExactly) {
  GameData data(0.0, std::make_shared<IAPData>());
  // A whole number held in a double keeps its ".0", as in 86400.0.
  data.SaveTime = 86400.0;
  data.BeginningTime = 820540800.12345684;  // 15 digits would not read back to this double
  // Needs all 17 digits, 0.33333333333333331, to read back as the same double.
  data.DayStartGameTime = 1.0 / 3.0;
  // Written as the shortest text that gives back the same float, 0.1. Widened to a double first,
  // it would come out with a long tail of digits.
  data.user_iap_value = 0.1f;
  data.userID = "tab\there \"q\" back\\slash\nline\x01 \xC2\x85 \xE2\x80\xA8 \xF0\x9F\x8D\xB5";
  const std::string text = platform::json::Write(data);

  for (const char* fragment : {
           R"("EnergyTimeStamp":0.0,)",
           R"("SaveTime":86400.0,)",
           R"("BeginningTime":820540800.12345684,)",
           R"("DayStartGameTime":0.33333333333333331,)",
           R"("user_iap_value":0.1,)",
           R"("AdsSpeedUpTimeStamp":0.0,)",
           R"("userID":"tab\there \"q\" back\\slash\nline\u0001 \u0085 \u2028 🍵",)",
           R"("CurrentUnlockChest":"",)",
           R"("CanDropBubble":false,)",
           R"("CurrentGameEvent":null,"CurrentGameSeasonEvent":null,"EventRecieveRewardTimeStamp":0.0,)",
           R"("LastGameSeasonEvent":null})",
       }) {
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n in " << text;
  }
  GameData back;
  ASSERT_TRUE(SaveFile::Decode(SaveFile::Encode(data), back).ok());
  EXPECT_EQ(back.BeginningTime, data.BeginningTime);
  EXPECT_EQ(back.userID, data.userID);
}

TEST_F(SaveTest, FileIsExactlyOneStringStream) {
  // The length 27 has to be given because the bytes contain zeros, at which a plain C string would
  // end. It adds up as 22 bytes before the length, one length byte, three letters and one closing
  // byte. The literal is split before "abc" because those letters are hex digits and would be
  // drawn into the \x03 escape.
  EXPECT_EQ(Stream("abc"), std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
                                       "\x06\x01\x00\x00\x00\x03"
                                       "abc\x0B",
                                       27));
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // The length is written seven bits at a time, lowest first, with the high bit set while more
  // bytes follow. 127 still fits in one byte. 300 is 2 * 128 + 44, so the first byte is 44 with
  // the high bit, 0xAC, and the second is 2.
  const Case cases[] = {{127, "\x7F"}, {128, std::string("\x80\x01", 2)}, {300, std::string("\xAC\x02", 2)}};
  for (const Case& c : cases) {
    const std::string stream = Stream(std::string(c.length, 'x'));
    EXPECT_EQ(stream.substr(22, c.prefix.size()), c.prefix) << c.length;
    // For 300 letters this makes 22 + 2 + 300 + 1 = 325 bytes.
    EXPECT_EQ(stream.size(), 22 + c.prefix.size() + c.length + 1) << c.length;
  }

  auto controller = Controller();
  ASSERT_TRUE(controller->ResetData().ok());
  const std::string file = ReadFile(DataFile());
  const std::string text = platform::json::Write(controller->GetGameData());
  EXPECT_EQ(file, Stream(text)) << "the file holds the stream and nothing after it";
  // These 18 bytes come before anything that depends on the text, so the start of a real save
  // equals that of an empty string.
  EXPECT_EQ(file.substr(0, 18), Stream("").substr(0, 18));
}

TEST_F(SaveTest, SavesStampAndUploadOnlyWhenAsked) {
  auto controller = Controller();
  ASSERT_TRUE(controller->ResetData().ok());
  // The fraction .5 is exact in binary, so the stamp can be compared with plain equality after its
  // trip through text.
  rig.gameClock.now = 820541000.5;
  ASSERT_TRUE(controller->SaveData(true).ok());
  EXPECT_EQ(controller->GetGameData().SaveTime, 820541000.5);
  // The upload carries the same stamp as the record, and only one was sent, since ResetData()
  // uploads nothing.
  EXPECT_EQ(rig.cloud.posted, (std::vector<double>{820541000.5}));
  EXPECT_EQ(FileRecord().SaveTime, 820541000.5);

  // The cloud copy taking over: written as it is, not stamped, not sent back up.
  GameData cloud(100.0, std::make_shared<IAPData>());
  cloud.SaveTime = 123.25;
  cloud.Gold = 4242;
  // Moves the clock on, so that a save which did stamp the record would no longer show 123.25.
  rig.gameClock.now += 60;
  ASSERT_TRUE(controller->SaveData(std::move(cloud)).ok());
  EXPECT_EQ(controller->GetGameData().Gold, 4242);
  EXPECT_EQ(FileRecord().SaveTime, 123.25);
  EXPECT_EQ(FileRecord().Gold, 4242);
  // Still the single upload from before: taking over the cloud's record does not post it back.
  EXPECT_EQ(rig.cloud.posted.size(), 1u);
}

TEST_F(SaveTest, FailedWriteIsReportedAndNotUploaded) {
  auto controller = Controller();
  ASSERT_TRUE(controller->ResetData().ok());
  fs::remove_all(dir / "data.dat");
  // The folder has something in it, so a rename onto its name cannot replace it as it might an
  // empty one.
  fs::create_directories(dir / "data.dat" / "in-the-way");  // a folder where the file belongs
  platform::LogCapture log;
  const platform::Status saved = controller->SaveData(true);
  EXPECT_FALSE(saved.ok());
  EXPECT_TRUE(log.ContainsFragment("SaveData: the save was not written"));
  // The upload was asked for, but the cloud must not hold a save that the device failed to write.
  EXPECT_TRUE(rig.cloud.posted.empty());
}

struct FallbackCase {
  const char* name;
  // A std::string and not a C string, because the streams contain zero bytes.
  std::string bytes;
  const char* reason;  // a fragment of the logged failure
};

// Each case damages another layer: the stream, the JSON inside it, or the types of its values. All
// must end the same way, with the old bytes kept under a new name and a new player saved in their
// place.
TEST_F(SaveTest, UnreadableFileIsKeptAsideAndANewPlayerStarts) {
  // The first 17 bytes come before the string record, so a file of these alone stops before any
  // text.
  const std::string header = Stream("").substr(0, 17);
  const std::string aSave = Stream(R"({"Gold":7,"Level":4})");
  // "cut short" loses the closing byte and the last five letters, so the length written in the
  // stream runs past the end of the file. The last two cases expect the log to name the field at
  // fault, down to the index in the list.
  const FallbackCase cases[] = {
      {"empty file", "", "stream"},
      {"header only", header, "stream"},
      {"cut short", aSave.substr(0, aSave.size() - 6), "stream"},
      {"root is no object", Stream("[1,2]"), "expected an object"},
      {"invalid JSON", Stream(R"({"Gold":)"), "invalid JSON"},
      {"value of the wrong type", Stream(R"({"Gold":"many"})"), "Gold"},
      {"item of the wrong shape", Stream(R"({"IIDOnBoard":[{"Point":7}]})"), "IIDOnBoard[0].Point"},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the copies kept by the case before, so that exactly one must be found below.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    WriteFile(DataFile(), c.bytes);
    // This time becomes the ending of the kept copy's name: 2026-02-03 04:05:06 gives
    // "20260203-040506".
    rig.deviceClock.Set({2026, 2, 3, 4, 5, 6, 0});
    rig.gameClock.now = rig.deviceClock.SecondsSince2000Now();

    platform::LogCapture log;
    auto controller = Controller();
    controller->LoadLocalData();

    EXPECT_TRUE(log.ContainsFragment("LoadLocalData: the save file cannot be read")) << c.reason;
    EXPECT_TRUE(log.ContainsFragment(c.reason));
    const auto broken = BrokenCopies();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].filename(), "data.dat.broken-20260203-040506");
    EXPECT_TRUE(log.ContainsFragment("moved the unreadable save file to " + broken[0].string()));
    EXPECT_EQ(ReadFile(broken[0]), c.bytes) << "kept as it was";
    EXPECT_EQ(controller->GetGameData().Gold, 100) << "a new player";
    EXPECT_EQ(controller->GetGameData().IIDOnBoard.size(), 3u);
    // The file now holds the new player, so the next start does not meet the damaged bytes again.
    EXPECT_EQ(FieldDifferences(FileRecord(), controller->GetGameData()), std::vector<std::string>{}) << "and saved";
  }
}

TEST_F(SaveTest, SecondBrokenFileInTheSameSecondDoesNotReplaceTheFirst) {
  // The first round leaves a readable new player behind, which the second overwrites with bytes
  // that cannot be read. The rig's clock stands still, so both copies would get the same name.
  for (const char* bytes : {"first", "second"}) {
    WriteFile(DataFile(), bytes);
    Controller()->LoadLocalData();
  }
  const auto broken = BrokenCopies();
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_EQ(ReadFile(broken[0]), "first");
  // The name is already taken, so a "-2" is added to it. Renaming over the first copy would lose
  // it.
  EXPECT_EQ(broken[1].filename(), "data.dat.broken-20260101-120000-2");
  EXPECT_EQ(ReadFile(broken[1]), "second");
}

// Root reads any file whatever its mode, so a folder of that name stands for every file that
// cannot be read: it is no damaged save, and starting over would bury the player's.
TEST_F(SaveTest, AFileThatCannotBeReadChangesNothing) {
  // Opening a folder as a file fails for every user, so the test does not depend on who runs it.
  fs::create_directory(DataFile());
  WriteFile(DataFile() / "inside", "x");
  platform::LogCapture log;
  auto controller = Controller();
  // LoadData() and not LoadLocalData(), since the test also checks that the steps after reading,
  // such as choosing a scene, do not happen.
  controller->LoadData();
  EXPECT_TRUE(log.ContainsFragment("could not be read")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.ContainsFragment("The game stops and changes nothing"));
  EXPECT_FALSE(controller->HasLoadedData());
  EXPECT_TRUE(rig.scenes.requests.empty()) << "no scene chosen";
  // The refusal outlasts the load: later saves fail too, so play cannot overwrite a file whose
  // content is unknown.
  EXPECT_FALSE(controller->SaveData(false));
  EXPECT_TRUE(BrokenCopies().empty());
  // The folder was neither moved aside nor emptied.
  EXPECT_EQ(ReadFile(DataFile() / "inside"), "x");
}

TEST_F(SaveTest, ALinkInPlaceOfTheSaveStopsTheLoadAndChangesNothing) {
  // A player who keeps the save on another disk through a link must not find a new game.
  WriteFile(dir / "elsewhere", Stream(R"({"Gold":7})"));
  // The link leads to a save that could be read, so the load stops because of the link itself and
  // not because of its content.
  fs::create_symlink(dir / "elsewhere", DataFile());
  platform::LogCapture log;
  auto controller = Controller();
  controller->LoadLocalData();
  EXPECT_FALSE(controller->HasLoadedData());
  EXPECT_TRUE(log.ContainsFragment("is a symbolic link"));
  EXPECT_FALSE(controller->SaveData(false).ok()) << "nothing is saved over it";
  EXPECT_TRUE(BrokenCopies().empty());
  // A rename onto this name would replace the link with a plain file and leave the real save
  // behind, out of date.
  EXPECT_TRUE(fs::is_symlink(DataFile()));
  EXPECT_EQ(ReadFile(dir / "elsewhere"), Stream(R"({"Gold":7})"));
}

// The one rename failure root cannot get around: a folder path so long that "data.dat" and its
// temporary file fit in it and the kept-aside name does not.
TEST_F(SaveTest, ADamagedFileThatCannotBeMovedAsideIsNotSavedOver) {
  // A path may take 4096 bytes with its closing zero. The kept-aside name has 31 characters, so
  // the folder gets 4096 - 1 - 31 = 4064. With a slash and that name the path is 4096 characters,
  // one too many once the zero is added, while "data.dat" ends at 4073 and fits.
  constexpr std::size_t kFolderLength = 4096 - 1 - std::string_view("data.dat.broken-20260101-120000").size();
  fs::path folder = dir.path();
  while (folder.string().size() + 201 < kFolderLength) folder /= std::string(200, 'd');
  // The loop stops once another slash and 200 letters would reach the target. This last part fills
  // the rest: it takes one character for the slash and has at most 200 letters, below the usual
  // limit of 255 for one name.
  folder /= std::string(kFolderLength - folder.string().size() - 1, 'e');
  ASSERT_EQ(folder.string().size(), kFolderLength);
  fs::create_directories(folder);
  // The fixture's rig is bound to the short folder, so a second one is needed. It borrows the
  // starting texts, so its new player also gets three items.
  DataControllerRig longRig(folder);
  longRig.texts.texts = rig.texts.texts;
  WriteFile(folder / "data.dat", "damaged");

  platform::LogCapture log;
  auto controller = longRig.Make();
  controller->LoadLocalData();
  EXPECT_TRUE(log.ContainsFragment("could not move the unreadable save file aside"));
  EXPECT_TRUE(log.ContainsFragment("the new player of this run is not saved"));
  EXPECT_EQ(controller->GetGameData().IIDOnBoard.size(), 3u) << "the new player plays";
  // The damaged file is still the only copy, so every save of this run has to be refused.
  EXPECT_FALSE(controller->SaveData(false));
  EXPECT_EQ(ReadFile(folder / "data.dat"), "damaged");
  // Only "data.dat" is left in the folder: no kept copy, and no temporary file from the refused
  // saves.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

TEST_F(SaveTest, ReadableOddFilesAreTakenAsTheyAre) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each of these departs from what the game writes, yet still reads. Energy 100 is the
  // constructor's value where the key is absent, the bytes behind the stream's end are ignored,
  // and keys match in any letter case.
  const Case cases[] = {
      {"no Energy key", Stream(R"({"Gold":7})")},
      {"IAPData null", Stream(R"({"Gold":7,"IAPData":null,"Energy":100})")},
      {"old save left bytes behind the end", Stream(R"({"Gold":7})") + std::string("\x45\x6E\x65\x72\x67\x79\x0B", 7)},
      {"keys in another letter case", Stream(R"({"gold":7,"ENERGY":100})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(DataFile(), c.bytes);
    platform::LogCapture log;
    auto controller = Controller();
    controller->LoadLocalData();
    const GameData& data = controller->GetGameData();
    EXPECT_EQ(data.Gold, 7);
    EXPECT_EQ(data.Energy, 100);
    EXPECT_EQ(data.Level, 1);
    ASSERT_TRUE(data.IAPData) << "a missing shop state is made new";
    EXPECT_EQ(*data.IAPData->SaleOfTheDayPack, (std::vector<std::string>{"starter_pack_1", "item_pack_2"}));
    // The file has no beginning time, so loading fills it in from the game clock.
    EXPECT_EQ(data.BeginningTime, rig.gameClock.now);
    // A new player would have three items here, so an empty board shows that the file was used and
    // not replaced.
    EXPECT_TRUE(data.IIDOnBoard.empty()) << "not a new player";
    EXPECT_TRUE(BrokenCopies().empty());
    // What was filled in stays in memory until the next save.
    EXPECT_EQ(ReadFile(DataFile()), c.bytes) << "reading writes nothing";
  }
}

TEST_F(SaveTest, ItemsWithoutIdentityGetOneAndNullItemsAreDropped) {
  // The null stands between two items, so dropping it moves the third to index 1. The id there
  // must survive, since only items without one are given a new one. The event's queue is included
  // because events hold item lists of their own.
  WriteFile(
      DataFile(),
      Stream(R"({"IIDOnBoard":[{"ID":"1_1_1"},null,{"ID":"1_1_2","InstanceID":"0123456789abcdef0123456789abcdef"}],
                                   "CurrentGameEvent":{"EventID":1,"ListItemInQueue":[{"ID":"5_1_1"}]}})"));
  auto controller = Controller();
  controller->LoadLocalData();
  const GameData& data = controller->GetGameData();
  ASSERT_EQ(data.IIDOnBoard.size(), 2u);
  EXPECT_TRUE(platform::IsGuid(data.IIDOnBoard[0]->InstanceID));
  EXPECT_EQ(data.IIDOnBoard[1]->InstanceID, "0123456789abcdef0123456789abcdef");
  ASSERT_TRUE(data.CurrentGameEvent);
  ASSERT_EQ(data.CurrentGameEvent->ListItemInQueue.size(), 1u);
  EXPECT_TRUE(platform::IsGuid(data.CurrentGameEvent->ListItemInQueue[0]->InstanceID));
  EXPECT_EQ(data.CurrentGameEvent->BattlePassData->BPLevel, 1) << "absent keys keep constructor values";
}

TEST_F(SaveTest, FailureToBringTheSaveUpToDateCountsAsUnreadable) {
  WriteFile(DataFile(), Stream(R"({"Gold":7})"));
  // The file itself decodes well here; the step after it, rebuilding the tasks, is what fails.
  rig.taskEngine.failWith = "the task list cannot be rebuilt";
  platform::LogCapture log;
  auto controller = Controller();
  controller->LoadLocalData();
  EXPECT_TRUE(log.ContainsFragment("the task list cannot be rebuilt"));
  // 100 and not 7: the half-prepared record is thrown away for a new player, and its file is kept
  // aside like a damaged one.
  EXPECT_EQ(controller->GetGameData().Gold, 100);
  EXPECT_EQ(BrokenCopies().size(), 1u);
}

TEST_F(SaveTest, BrokenStartingTextsStillGiveAPlayer) {
  // One text is cut off and the other is absent. Each leaves its own list empty and is logged, and
  // neither stops the new player from being made and saved.
  rig.texts.texts = {{"First_Board_Data", "[{\"ID\":"}};  // and no First_Drops_Data
  platform::LogCapture log;
  auto controller = Controller();
  EXPECT_TRUE(controller->ResetData().ok());
  EXPECT_TRUE(controller->GetGameData().IIDOnBoard.empty());
  EXPECT_TRUE(controller->GetGameData().ListInitItemIDs.empty());
  EXPECT_TRUE(log.ContainsFragment("First_Board_Data"));
  EXPECT_TRUE(log.ContainsFragment("ResetData: no First_Drops_Data"));
  // The current tasks come from the task list that Controller() read in, so they do not suffer
  // from the broken texts.
  EXPECT_EQ(FileRecord().CurrentTasks, (std::vector<std::string>{"0_1_1", "0_1_3"}));
}

TEST(DataControllerLifeTest, FirstControllerIsTheInstanceUntilItGoes) {
  TempDir dir;
  DataControllerRig rig(dir.path());
  platform::ManualClock clock;
  platform::World world(clock);
  auto services = rig.Services();
  DataController& first = world.CreateGameObject("Data").AddComponent<DataController>(dir.path(), services);
  world.CreateGameObject("Data copy").AddComponent<DataController>(dir.path(), services);
  // One frame lets both components start. The second finds the place taken and must not replace
  // the first.
  platform::MainLoop(world, clock).RunFrames(1);
  EXPECT_EQ(DataController::Instance(world), &first);
  world.DestroyImmediate(first.gameObject());
  // The place is cleared when its holder goes, so Instance() gives null and not a pointer to a
  // destroyed controller.
  EXPECT_EQ(DataController::Instance(world), nullptr);
}

// The instance is kept per world and not per process. A single shared one would make the second
// controller here count as a copy of the first.
TEST(DataControllerLifeTest, TwoWorldsEachKeepTheirOwnController) {
  TempDir dirA, dirB;
  DataControllerRig rigA(dirA.path()), rigB(dirB.path());
  platform::ManualClock clock;
  platform::World worldA(clock), worldB(clock);
  DataController& a = worldA.CreateGameObject("Data").AddComponent<DataController>(dirA.path(), rigA.Services());
  // Only world A runs a frame, so a controller that turned up in world B at this point could only
  // have leaked across.
  platform::MainLoop(worldA, clock).RunFrames(1);
  EXPECT_EQ(DataController::Instance(worldB), nullptr) << "the other world has none yet";

  // Started second, but in a world of its own: it is kept there, and the first stays kept in its.
  DataController& b = worldB.CreateGameObject("Data").AddComponent<DataController>(dirB.path(), rigB.Services());
  platform::MainLoop(worldB, clock).RunFrames(1);
  EXPECT_EQ(DataController::Instance(worldA), &a);
  EXPECT_EQ(DataController::Instance(worldB), &b);

  // Different amounts in each, so that a shared record or a mixed-up lookup would show as a wrong
  // number below.
  a.SetGold(11);
  b.SetGold(22);
  ASSERT_TRUE(a.SaveData(false).ok());
  ASSERT_TRUE(b.SaveData(false).ok());
  EXPECT_EQ(DataController::Instance(worldA)->Gold(), 11);
  EXPECT_EQ(DataController::Instance(worldB)->Gold(), 22);
  EXPECT_TRUE(std::filesystem::exists(dirA.path() / "data.dat"));
  EXPECT_TRUE(std::filesystem::exists(dirB.path() / "data.dat"));

  // Only the world that lost its controller may forget it, so clearing the place must not touch
  // the other world's entry.
  worldA.DestroyImmediate(a.gameObject());
  EXPECT_EQ(DataController::Instance(worldA), nullptr);
  EXPECT_EQ(DataController::Instance(worldB), &b) << "one world's controller going leaves the other's";
}

}  // namespace
}  // namespace lumidell
