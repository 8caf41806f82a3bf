#include "core/data/ingame_item_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/data/item_data_base.h"
#include "core/data/number_text.h"
#include "platform/base/guid.h"
#include "platform/base/random.h"

namespace lumidell {
namespace {

// Part `index` of an id "a_b_c" as a number; 0 when it is missing or not a number.
int IdPart(const std::optional<std::string>& id, int index) {
  if (!id) return 0;
  std::string_view rest = *id;
  for (int i = 0; i < index; ++i) {
    const auto sep = rest.find('_');
    if (sep == std::string_view::npos) return 0;
    rest.remove_prefix(sep + 1);
  }
  auto part = ParseIntText(rest.substr(0, rest.find('_')));
  return part.ok() ? *part : 0;
}

// Whole periods of `period` seconds from `stamp` to `now`, cut toward zero; never negative, and
// small enough that multiplying it by a stack size stays in range.
std::int64_t WholePeriods(double now, double stamp, double period) {
  const double n = std::trunc((now - stamp) / period);
  if (!(n > 0)) return 0;  // also NaN
  return static_cast<std::int64_t>(std::min(n, static_cast<double>(INT_MAX)));
}

int CounterValue(const KeyValue& counter) {
  auto value = counter.GetValueToInt();
  return value.ok() ? *value : INT_MIN;  // an unreadable counter never counts as run out
}

const std::vector<KeyValue>& OrEmpty(const std::optional<std::vector<KeyValue>>& list) {
  static const std::vector<KeyValue> kEmpty;
  return list ? *list : kEmpty;
}

std::string KeyOf(const KeyValue& kv) { return kv.Key.value_or(""); }

// The start value that the definition gives the counter of `key` (its first entry with that key).
const KeyValue* StartValueFor(const std::vector<KeyValue>& starts, const std::string& key) {
  for (const KeyValue& start : starts) {
    if (start.Key && *start.Key == key) return &start;
  }
  return nullptr;
}

// Which of the two drop tables a choice works on, and how it treats its counters.
enum class DropKind { Tap, Automatic };

std::string ChooseDrop(DropKind kind, std::optional<std::vector<KeyValue>>& counterList,
                       const std::vector<KeyValue>& weights, const std::optional<std::vector<KeyValue>>& startList,
                       platform::IRandom& random) {
  const std::vector<KeyValue>& starts = OrEmpty(startList);
  // Tap counters carry over from drop to drop; automatic ones start over at every choice.
  if (kind == DropKind::Automatic || !counterList || counterList->size() != starts.size()) counterList = startList;
  std::vector<KeyValue> none;
  std::vector<KeyValue>& counters = counterList ? *counterList : none;

  std::optional<std::string> pick;
  for (std::size_t i = 0; i < counters.size(); ++i) {
    if (CounterValue(counters[i]) != 0) continue;
    pick = KeyOf(counters[i]);  // the last counter at 0 wins
    if (kind == DropKind::Tap) counters[i].Value = starts[i].Value;
  }

  if (!pick) {
    const int roll = random.Range(1, 100);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      auto weight = weights[i].GetValueToInt();
      sum += weight.ok() ? *weight : 0;
      if (sum < roll) continue;
      pick = KeyOf(weights[i]);
      if (kind == DropKind::Tap && i < counters.size()) counters[i].Value = starts[i].Value;
      break;
    }
  }

  for (KeyValue& counter : counters) {
    if (pick && KeyOf(counter) == *pick) {
      if (const KeyValue* start = StartValueFor(starts, *pick)) counter.Value = start->Value;
    } else {
      const int value = CounterValue(counter);
      if (value != INT_MIN) counter.Value = std::to_string(value - 1);
    }
  }

  if (pick) return *pick;
  if (kind == DropKind::Tap && !weights.empty()) return KeyOf(weights.front());
  return "";
}

}  // namespace

IngameItemData::IngameItemData(platform::IGuidSource& guids) : InstanceID(guids.NewGuid()) {}

IngameItemData::IngameItemData(std::string id, PointRef point, platform::IGuidSource& guids)
    : ID(std::move(id)), Point(std::move(point)), InstanceID(guids.NewGuid()) {}

int IngameItemData::GetItemTypeID() const { return IdPart(ID, 0); }
int IngameItemData::GetItemType() const { return IdPart(ID, 1); }
int IngameItemData::GetItemLevel() const { return IdPart(ID, 2); }

bool IngameItemData::CanMove() const {
  return ITEM_STATUS == ITEM_STATUS::NONE || ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE;
}

bool IngameItemData::CanMerge() const {
  return ITEM_STATUS == ITEM_STATUS::NONE || ITEM_STATUS == ITEM_STATUS::COBWEBBED;
}

bool IngameItemData::CanTap() const {
  return ITEM_STATUS == ITEM_STATUS::NONE || ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE ||
         ITEM_STATUS == ITEM_STATUS::COBWEBBED || ITEM_STATUS == ITEM_STATUS::SEAL_TO_NONE;
}

void IngameItemData::SetCurrentItemCandrop(const ItemDataBase& itemDataBase, double now) {
  // A period of 0 means "one second"; a negative one is a broken definition and is treated so too.
  const double period = itemDataBase.StackRecharge > 0 ? itemDataBase.StackRecharge : 1;
  const std::int64_t n = WholePeriods(now, DropItemTimeStamp, period);
  const std::int64_t stacks = std::min<std::int64_t>(n, std::max(itemDataBase.MaxStack, 0));
  std::int64_t stock = CurrentItemCandrop + stacks * itemDataBase.NumberDropPerStack;
  stock = std::min<std::int64_t>(std::max<std::int64_t>(stock, 0), itemDataBase.MaxItemCanDrop());
  CurrentItemCandrop = ClampToInt(stock);
  // Every whole period that passed is used up, also those that no longer fit into the stock.
  DropItemTimeStamp += static_cast<double>(n) * period;
  Stack = CurrentItemCandrop > 0 ? 1 : 0;
}

void IngameItemData::SetCurrentSubTypeItemCandrop(const ItemDataBase& itemDataBase, double now) {
  const double period = itemDataBase.SubTypeRecharge > 0 ? itemDataBase.SubTypeRecharge : 1;
  const std::int64_t n = WholePeriods(now, SubTypeDropTimeStamp, period);
  const std::int64_t stock = std::min<std::int64_t>(CurrentSubTypeItemCandrop + n * itemDataBase.DropPerStackSubType,
                                                    itemDataBase.MaxSubTypeCanDrop());
  CurrentSubTypeItemCandrop = ClampToInt(stock);
  StackSubType = ClampToInt(n);
  SubTypeDropTimeStamp += static_cast<double>(n) * period;
}

std::string IngameItemData::GetItemCanDropID(const ItemDataBase& idb, platform::IRandom& random) {
  return ChooseDrop(DropKind::Tap, DropItemPoint, OrEmpty(idb.DropItem), idb.DropItemPoint, random);
}

std::string IngameItemData::GetItemSubTypeCanDropID(const ItemDataBase& idb, platform::IRandom& random) {
  return ChooseDrop(DropKind::Automatic, SubTypeDropPoint, OrEmpty(idb.SubTypeDrop), idb.SubTypeDropPoint, random);
}

void CompleteLoadedItems(std::vector<ItemRef>& items, platform::IGuidSource& guids) {
  std::erase(items, nullptr);
  for (const ItemRef& item : items) {
    if (item->InstanceID.empty()) item->InstanceID = guids.NewGuid();
  }
}

}  // namespace lumidell
