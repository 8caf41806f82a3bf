#pragma once
// The season controller on recording stand-ins: a small season (items, tasks, levels, first
// board and drops, a pass of a few rows) and a two-row schedule, a season clock whose server
// answers when the test says so, and a save that writes down the season records it saw.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/event_data/game_season_event_data_controller.h"
#include "tests/events/event_rig.h"

namespace lumidell::eventtest {

class FakeSeasonClock final : public ISeasonClock {
 public:
  void RequestServerTime(std::function<void()> onSuccess, std::function<void()> onFail) override {
    ++requests;
    success_ = std::move(onSuccess);
    fail_ = std::move(onFail);
  }
  std::int64_t ServerUtcNow() const override { return server; }
  std::int64_t DeviceUtcNow() const override { return device; }
  void Answer() {
    if (success_) success_();
  }
  void Fail() {
    if (fail_) fail_();
  }

  std::int64_t server = 0;
  std::int64_t device = 0;
  int requests = 0;

 private:
  std::function<void()> success_;
  std::function<void()> fail_;
};

// What a save wrote of the season records.
struct SeasonSaved {
  bool upload = false;
  int gold = 0;
  std::size_t claims = 0;  // claimed flags of the current season's pass
  bool vip = false;
};

class SeasonSave final : public ISaveData {
 public:
  explicit SeasonSave(GameData& data) : data_(data) {}
  platform::Status SaveData(bool postData) override {
    SeasonSaved view{postData, data_.Gold, 0, false};
    if (const auto& season = data_.CurrentGameSeasonEvent; season && season->BattlePassData) {
      for (const auto& c : season->BattlePassData->ClaimedDatas)
        view.claims += (c.IsClaimedFree ? 1 : 0) + (c.IsClaimedVIP ? 1 : 0);
      view.vip = season->BattlePassData->IsUnlockVIP;
    }
    saves.push_back(view);
    return platform::Status::Ok();
  }
  std::vector<SeasonSaved> saves;

 private:
  GameData& data_;
};

// Two seasons: the first announced from 1000, running 2000 to 3000, rewards until 3500; the
// second announced from 2900, running 3000 to 4000, rewards until 4500.
inline constexpr const char* kTwoSeasons = R"([
  {"EventID":100,"TimeStampUTCStart":2000,"TimeStampUTCEnd":3000,"TimeStampUTCGetRewardEnd":3500,"TimeStampUTCShowIcon":1000,"ItemIconBundle":"ss_event100","SceneBundle":"ss_event100"},
  {"EventID":100,"TimeStampUTCStart":3000,"TimeStampUTCEnd":4000,"TimeStampUTCGetRewardEnd":4500,"TimeStampUTCShowIcon":2900,"ItemIconBundle":"ss_event100","SceneBundle":"ss_event100"}
])";

struct SeasonRig {
  SeasonRig() {
    auto& t = texts.texts;
    t["EventSeasonConfig"] = kTwoSeasons;
    t["SSEV100_Item_Data"] = R"([
      {"ID":"1101_1_1","ItemType":1,"ItemLevel":1,"ItemTypeID":1101,"MergeID":"1101_1_2"},
      {"ID":"1101_1_2","ItemType":1,"ItemLevel":2,"ItemTypeID":1101,"MergeID":"0"},
      {"ID":"1123_4_1","ItemType":4,"ItemLevel":1,"ItemTypeID":1123,"MergeID":"0"}])";
    t["SSEV100_Item_Type_8_Data"] = "[]";
    t["SSEV100_Task_Data"] = R"([
      {"TaskID":"2_1_1","TaskType":1,"UnlockRequirements":[{"Key":"0","Value":"0"}],"CompleteCondition":[{"Key":"1101_1_2","Value":"1"}],"Rewards":[]},
      {"TaskID":"2_2_1","TaskType":1,"UnlockRequirements":[{"Key":"1","Value":"2_1_1"}],"CompleteCondition":[{"Key":"1101_1_1","Value":"1"}],"Rewards":[]}])";
    t["SSEV100_Level_Data"] = R"([{"Level":1,"Exp":10,"Rewards":[]},{"Level":2,"Exp":20,"Rewards":[]},
                                  {"Level":3,"Exp":30,"Rewards":[]}])";
    t["SSEV100_First_Board_Data"] = R"([{"ID":"1101_1_1","Point":{"X":3,"Y":4},"ITEM_STATUS":0},
                                        {"ID":"1101_1_1","Point":{"X":3,"Y":3},"ITEM_STATUS":0}])";
    t["SSEV100_First_Drop_Data"] = R"([{"ItemIDRoots":"1104_2","DropIDs":["1101_1_1"]}])";
    t["SSEV100_BPLevel_Data"] = R"([{"BPLevel":1,"BPExp":10},{"BPLevel":2,"BPExp":20}])";
    // Row 3 has no free reward; row 4 has none at all.
    t["SSEV100_BPElements_Data"] = R"([
      {"BPLevel":1,"VIP":{"Key":"35_4_2","Value":"10"},"Free":{"Key":"20_4_3","Value":"50"}},
      {"BPLevel":2,"VIP":{"Key":"1101_1_2","Value":"2"},"Free":{"Key":"22_4_2","Value":"10"}},
      {"BPLevel":3,"VIP":{"Key":"35_4_1","Value":"5"},"Free":{"Key":"","Value":""}},
      {"BPLevel":4,"VIP":{},"Free":{}}])";
  }

  EventDataServices Services() {
    return EventDataServices{gameData, save, texts, clock, analytics, tracking, random, guids};
  }
  // A controller set up with the server's answer at `serverNow`.
  std::unique_ptr<GameSeasonEventDataController> Make(std::int64_t serverNow) {
    auto made = std::make_unique<GameSeasonEventDataController>(Services(), seasonClock);
    made->SetUpData();
    seasonClock.server = serverNow;
    seasonClock.Answer();
    return made;
  }

  GameData gameData;
  SeasonSave save{gameData};
  MapEventTexts texts;
  testing::ManualGameClock clock;
  testing::RecordingGameAnalytics analytics;
  RecordingTracking tracking;
  platform::SeededRandom random{20261227};
  platform::SequentialGuidSource guids;
  FakeSeasonClock seasonClock;
};

}  // namespace lumidell::eventtest
