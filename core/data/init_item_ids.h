#pragma once
// One row of "First_Drops_Data": the scripted first drops of a producer. The rows are copied
// into the save and used up there, one id per drop.

#include <optional>
#include <string>
#include <vector>

namespace lumidell {

class InitItemIDs {
 public:
  std::optional<std::string> ItemIDRoots;  // the producer's chain id and item type joined by "_"
  std::vector<std::string> DropIDs;

  template <class V>
  void Fields(V& v) {
    v("ItemIDRoots", ItemIDRoots);
    v("DropIDs", DropIDs);
  }
};

}  // namespace lumidell
