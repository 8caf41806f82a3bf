#pragma once
// The season battle pass inside the season event's record. The pass follows the event's level
// and EXP; `BPLevel` and `BPEXP` are carried in the save but not read.

#include <vector>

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

}  // namespace lumidell
