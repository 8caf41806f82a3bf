#pragma once
// The headless board rig with the main board in place of the plain one, a recording heads-up
// display plugged into the world's parts, and helpers to open the board and tap items.

#include <string>
#include <vector>

#include "board/base_item_controller.h"
#include "board/effect_item_controller.h"
#include "board/game_play_controller.h"
#include "board/ports/board_display.h"
#include "platform/ui/pointer_event_data.h"
#include "tests/board/board_rig.h"

namespace lumidell::boardtest {

class RecordingDisplay final : public IBoardDisplay {
 public:
  explicit RecordingDisplay(DataController& data) : data_(data) {}
  void SpawnRewardCoin(int value, GameObject&, bool) override {
    data_.AddGold(value, false);
    paid.push_back("gold " + std::to_string(value));
  }
  void SpawnRewardGem(int value, GameObject&, bool) override {
    data_.AddGem(value, false);
    paid.push_back("gem " + std::to_string(value));
  }
  void SpawnRewardEnergy(int value, GameObject&, bool) override {
    data_.AddEnergy(value, false);
    paid.push_back("energy " + std::to_string(value));
  }
  void SpawnRewardEXP(int value, GameObject&, bool) override {
    data_.AddEXP(value, false);
    paid.push_back("exp " + std::to_string(value));
  }
  void ShowBuyEnergy() override { ++energyOffers; }
  void UpdateTextEnergyCountTime(bool active, const std::string& text) override {
    countdown = active ? text : "hidden";
  }
  void CheckShopNotification() override { ++shopChecks; }
  GameObject* QueueAnchor() override { return anchor; }

  std::vector<std::string> paid;
  int energyOffers = 0;
  int shopChecks = 0;
  std::string countdown;
  GameObject* anchor = nullptr;

 private:
  DataController& data_;
};

class MainBoardRig : public BasicBoardRig<GamePlayController> {
 protected:
  MainBoardRig();

  // Puts the records in the save and opens the board the way the play button does.
  void Open(const std::vector<Placed>& placed = {});
  // Takes every item off and forgets the build, for the next case of a table.
  void Reset();
  // The data's own clock is the rig's manual one: it is kept at the game clock's time, so energy
  // stamps and board stamps agree as they do in the game.
  void SyncDataClock() { dataRig.gameClock.now = timer->GetUnixTimeStampNow(); }
  void SetEnergy(int value) {
    SyncDataClock();
    data->SetEnergy(value);
    data->GetGameData().EnergyTimeStamp = timer->GetUnixTimeStampNow();
  }
  BaseItemController* Item(int x, int y) { return dynamic_cast<BaseItemController*>(ItemAt(x, y)); }
  // A tap through the item's click handler; the first selects, the second acts.
  void Tap(int x, int y);
  void TapTwice(int x, int y) {
    Tap(x, y);
    Tap(x, y);
  }
  // Every cell but those listed holds an ordinary item that nothing merges with.
  void FillAllBut(const std::vector<Point>& keep);
  int Energy() { return data->Energy(); }

  RecordingDisplay display{*data};
  platform::PartPlug displayPlug;
};

}  // namespace lumidell::boardtest
