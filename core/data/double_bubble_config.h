#pragma once
// The one object of "Double_Bubble_Config": when a merge result also brings a copy of itself in a
// double bubble. The three number lists are indexed by item type - 1 (types 1 to 4).

#include <optional>
#include <string>
#include <vector>

namespace lumidell {

class DoubleBubbleConfig {
 public:
  std::optional<std::string> UnlockTaskID;
  std::vector<std::string> NoneDropBubble;
  std::vector<int> BasePercent;
  std::vector<int> PerLevel;
  std::vector<int> Max;

  template <class V>
  void Fields(V& v) {
    v("UnlockTaskID", UnlockTaskID);
    v("NoneDropBubble", NoneDropBubble);
    v("BasePercent", BasePercent);
    v("PerLevel", PerLevel);
    v("Max", Max);
  }
};

}  // namespace lumidell
