/*
 * Derives stock limits and the bubble chance from an item's definition. Products are computed in
 * 64 bits and only then clamped to int, so large table values saturate instead of overflowing.
 */
#include "core/data/item_data_base.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/data/double_bubble_config.h"

namespace lumidell {
namespace {

int At(const std::vector<int>& list, std::size_t index) { return index < list.size() ? list[index] : 0; }

constexpr int kExperienceChain = 36;

}  // namespace

// The texts are trusted to be sane, but a product of two large numbers must not overflow.
int ClampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

int ItemDataBase::MaxItemCanDrop() const {
  // The cast must come before the multiplication: 70000 * 70000 is 4900000000, which then clamps
  // to 2147483647.
  return ClampToInt(static_cast<std::int64_t>(NumberDropPerStack) * MaxStack);
}

int ItemDataBase::MaxSubTypeCanDrop() const {
  return ClampToInt(static_cast<std::int64_t>(MaxStackSubType) * DropPerStackSubType);
}

int ItemDataBase::GetDropDoubleBubblePercent(bool isTaskConditionContainItem, const DoubleBubbleConfig& config) const {
  switch (ItemType) {
    case ItemKind::kOrdinary: {
      const std::int64_t base = isTaskConditionContainItem ? At(config.BasePercent, 0) : 0;
      // With base 5, 2 per level and a maximum of 10, level 3 gives 5 + 6 = 11, cut to 10. A
      // missing maximum reads as 0 and so caps the chance at 0.
      return ClampToInt(std::min<std::int64_t>(At(config.Max, 0),
                                               base + static_cast<std::int64_t>(ItemLevel) * At(config.PerLevel, 0)));
    }
    case ItemKind::kStepProducer:
      return ClampToInt(
          std::min<std::int64_t>(At(config.Max, 1), static_cast<std::int64_t>(ItemLevel) * At(config.PerLevel, 1)));
    // Neither level nor maximum matters here; without a task asking for the item the chance is 0.
    case ItemKind::kWholeProducer: return isTaskConditionContainItem ? At(config.BasePercent, 2) : 0;
    case ItemKind::kConsumable: return ItemTypeID == kExperienceChain ? 0 : At(config.BasePercent, 3);
    default: return 0;
  }
}

}  // namespace lumidell
