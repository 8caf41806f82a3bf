#pragma once
// The one save record of a player. DataController holds the live record; every subsystem reads
// and changes it in place and asks DataController to save it. The fields are the keys of the
// save text, in this order; the main board's lists (BoardState) are among them.
//
// A plain copy of a GameData shares its item, shop, event and decoration records (they are held
// by shared pointer, one object per thing); use json::Clone for an independent copy.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/board_state.h"
#include "core/data/deco_records.h"
#include "core/data/game_data_event.h"
#include "core/data/iap_data.h"
#include "core/data/key_value.h"

namespace lumidell {

class IRoomView;

class GameData : public BoardState {
 public:
  // Energy regeneration stops here; rewards may take the player past it. Not saved.
  static constexpr int MAX_ENERGY = 100;

  // Stamps 0 and no shop state: what a cloud copy is read into.
  GameData() = default;
  // A new record as the game makes it: `now` is the game clock's time stamp, `shop` the new
  // player's shop state.
  GameData(double now, std::shared_ptr<lumidell::IAPData> shop);

  // The decoration record of house number `ID`, made on first access with a record for every
  // room that `roomView` configures for the house, in configuration order.
  std::shared_ptr<InGameDecoHouse> GetInGameDecoHouse(int ID, IRoomView& roomView);

  int CurrentSelectedHouse = 0;
  int CurrentSelectedRoom = 0;
  std::vector<KeyValue> CurrentUnlockItemLevel;  // chain id -> highest level, both as text
  std::vector<std::shared_ptr<InGameDecoHouse>> GameDecoHouses;
  std::vector<std::string> Tutorials;
  int Energy = 100;
  double EnergyTimeStamp = 0;
  int EXP = 0;
  int Level = 1;
  int InventorySlot = 5;
  int Gold = 100;
  int Gem = 100;
  double SaveTime = 0;
  double BeginningTime = 0;
  double DayStartGameTime = 0;
  int DaysPlayed = 0;
  std::optional<std::string> userID;
  std::string CurrentUnlockChest;  // InstanceID of the chest being opened, "" for none
  int PlayerTier = 0;
  std::vector<std::string> PreDownLoadBundleQueue;
  std::shared_ptr<lumidell::IAPData> IAPData;
  double AdsSpeedUpTimeStamp = 0;
  std::vector<std::string> ListUnlockRoom;
  std::vector<std::string> ListUnlockApartment;
  float user_iap_value = 0;
  int TutCanDropItem = 0;
  int hasClaimLoginReward = 0;
  bool CanDropBubble = false;
  std::shared_ptr<GameDataEvent> CurrentGameEvent;
  std::shared_ptr<GameDataEvent> CurrentGameSeasonEvent;
  double EventRecieveRewardTimeStamp = 0;
  // The finished season's record, kept while its pass rewards can still be claimed.
  std::shared_ptr<GameDataEvent> LastGameSeasonEvent;

  template <class V>
  void Fields(V& v) {
    v("CurrentSelectedHouse", CurrentSelectedHouse);
    v("CurrentSelectedRoom", CurrentSelectedRoom);
    BoardState::Fields(v);  // the board lists, flat among the record's own keys
    v("CurrentUnlockItemLevel", CurrentUnlockItemLevel);
    v("GameDecoHouses", GameDecoHouses);
    v("Tutorials", Tutorials);
    v("Energy", Energy);
    v("EnergyTimeStamp", EnergyTimeStamp);
    v("EXP", EXP);
    v("Level", Level);
    v("InventorySlot", InventorySlot);
    v("Gold", Gold);
    v("Gem", Gem);
    v("SaveTime", SaveTime);
    v("BeginningTime", BeginningTime);
    v("DayStartGameTime", DayStartGameTime);
    v("DaysPlayed", DaysPlayed);
    v("userID", userID);
    v("CurrentUnlockChest", CurrentUnlockChest);
    v("PlayerTier", PlayerTier);
    v("PreDownLoadBundleQueue", PreDownLoadBundleQueue);
    v("IAPData", IAPData);
    v("AdsSpeedUpTimeStamp", AdsSpeedUpTimeStamp);
    v("ListUnlockRoom", ListUnlockRoom);
    v("ListUnlockApartment", ListUnlockApartment);
    v("user_iap_value", user_iap_value);
    v("TutCanDropItem", TutCanDropItem);
    v("hasClaimLoginReward", hasClaimLoginReward);
    v("CanDropBubble", CanDropBubble);
    v("CurrentGameEvent", CurrentGameEvent);
    v("CurrentGameSeasonEvent", CurrentGameSeasonEvent);
    v("EventRecieveRewardTimeStamp", EventRecieveRewardTimeStamp);
    v("LastGameSeasonEvent", LastGameSeasonEvent);
  }
};

// Makes every item list of a record just read from a text safe to play with (null entries
// dropped, missing InstanceIDs given), the event records' lists included.
void CompleteLoadedItems(GameData& data, platform::IGuidSource& guids);

}  // namespace lumidell
