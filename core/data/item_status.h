#pragma once

namespace lumidell {

// Saved as its integer value.
enum class ITEM_STATUS {
  NONE = 0,
  DOUBLE_BUBBLE = 1,  // moves and swaps but does not merge; turns into coins after 60 s
  COBWEBBED = 2,      // stays put; an identical item dropped on it merges
  SEAL_CARTON = 3,    // stays put, does not merge; a merge next to it makes it a cobweb
  SEAL_TO_NONE = 4,   // event boards only
};

}  // namespace lumidell
