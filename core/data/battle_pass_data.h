#pragma once
// The season battle pass inside the season event's record. The pass follows the event's level
// and EXP; `BPLevel` and `BPEXP` are carried in the save but not read. Below the record, the
// pass's two tables: "SSEV100_BPElements_Data" (a free and a VIP reward per pass level) and
// "SSEV100_BPLevel_Data".

#include <string_view>
#include <vector>

#include "core/data/key_value.h"
#include "platform/base/result.h"

namespace lumidell {

class BattlePassClaimedData {
 public:
  BattlePassClaimedData() = default;
  BattlePassClaimedData(int bpLevel, bool isClaimedVIP, bool isClaimedFree)
      : BPLevel(bpLevel), IsClaimedVIP(isClaimedVIP), IsClaimedFree(isClaimedFree) {}

  int BPLevel = 0;
  bool IsClaimedVIP = false;
  bool IsClaimedFree = false;

  template <class V>
  void Fields(V& v) {
    v("BPLevel", BPLevel);
    v("IsClaimedVIP", IsClaimedVIP);
    v("IsClaimedFree", IsClaimedFree);
  }
};

class BattlePassData {
 public:
  int BPLevel = 1;
  int BPEXP = 0;
  bool IsUnlockVIP = false;
  std::vector<BattlePassClaimedData> ClaimedDatas;  // one per level with a claim, first claim first

  template <class V>
  void Fields(V& v) {
    v("BPLevel", BPLevel);
    v("BPEXP", BPEXP);
    v("IsUnlockVIP", IsUnlockVIP);
    v("ClaimedDatas", ClaimedDatas);
  }
};

// What one pass reward may pay at most: currency units (coins, gems, energy, EXP, season EXP)
// and items; beyond it the table is taken as wrong.
inline constexpr int kBattlePassMaxCurrency = 100000;
inline constexpr int kBattlePassMaxItems = 100;

// The two reward tracks of the pass.
enum class BPType { Free = 0, VIP = 1 };

// One row of "SSEV100_BPElements_Data". A reward whose key is missing or empty means the row has
// no reward on that track.
class BattlePassElementData {
 public:
  int BPLevel = 0;
  KeyValue VIP;
  KeyValue Free;

  const KeyValue& Reward(BPType type) const { return type == BPType::VIP ? VIP : Free; }
  bool HasReward(BPType type) const {
    const KeyValue& reward = Reward(type);
    return reward.Key && !reward.Key->empty();
  }

  template <class V>
  void Fields(V& v) {
    v("BPLevel", BPLevel);
    v("VIP", VIP);
    v("Free", Free);
  }
};

// One row of "SSEV100_BPLevel_Data".
class BattlePassLevelData {
 public:
  int BPLevel = 0;
  int BPExp = 0;

  template <class V>
  void Fields(V& v) {
    v("BPLevel", BPLevel);
    v("BPExp", BPExp);
  }
};

// The full readers; the rows are appended only when the whole text reads.
platform::Status ReadBattlePassElementsData(std::string_view text, std::vector<BattlePassElementData>& rows);
platform::Status ReadBattlePassLevelData(std::string_view text, std::vector<BattlePassLevelData>& rows);

}  // namespace lumidell
