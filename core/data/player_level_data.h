#pragma once
// One row of "Level_Data": the experience needed to leave a level and what levelling up pays.

#include <vector>

#include "core/data/key_value.h"

namespace lumidell {

class PlayerLevelData {
 public:
  int Level = 0;
  int Exp = 0;
  std::vector<KeyValue> Rewards;

  template <class V>
  void Fields(V& v) {
    v("Level", Level);
    v("Exp", Exp);
    v("Rewards", Rewards);
  }
};

}  // namespace lumidell
