#pragma once

namespace lumidell {

// The overlay effects of a board item, by index; the catalogue's effect templates use the same
// indices.
enum class ITEM_EFFECT {
  effChestCanDrop = 0,  // an item that is neither type 2 nor 4 has stock to drop
  effCanMerge = 1,      // on the dragged item: the slot under it takes it
  effSpawn = 2,         // just arrived or made (0.5 s)
  effCanDropSub = 3,    // an automatic dropper has stock while its main stock is empty
  effCanDrop = 4,       // an item that is neither type 6 nor 7 has stock to drop
  effUseTimeSkip = 5,   // a time skip reached the item's clock (0.5 s)
  effItemType4 = 6,     // highlight of the catalogue's highlight list
  goTapMe = 7,          // tap-me hint on a producer with stock
  goOpenMe = 8,         // open-me hint on a closed chest
};

inline constexpr int kItemEffectCount = 9;

}  // namespace lumidell
