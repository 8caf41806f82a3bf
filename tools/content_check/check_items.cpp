// Item definitions, merge chains, drop tables and the chain rows of the merge-chain list.

#include <set>
#include <sstream>

#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"

namespace lumidell::content_check {
namespace {

// A chain ends when MergeID is absent, empty or "0"; all three count the same here and in
// CheckMerge and CheckChains.
bool IsChainEnd(const std::optional<std::string>& mergeId) { return !mergeId || mergeId->empty() || *mergeId == "0"; }

// Parses through a KeyValue with an empty key, so numbers are read by the same rule as KeyValue's
// own values. Absent text and text that does not parse both give nullopt.
std::optional<int> ToInt(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  KeyValue probe("", *text);
  auto value = probe.GetValueToInt();
  if (!value) return std::nullopt;
  return value.value();
}

// A drop table and its counters: the counters must name the same items in the same order.
void CheckDropTable(const Content& content, Problems& problems, const std::string& id, const char* tableName,
                    const char* pointName, const std::optional<std::vector<KeyValue>>& table,
                    const std::optional<std::vector<KeyValue>>& points) {
  if (!table || table->empty()) {
    problems.Add(text::kItems, id, std::string("has no ") + tableName + ": it produces nothing");
    return;
  }
  // Adds up in long long, so that several large int weights cannot overflow before the limit is
  // tested.
  long long sum = 0;
  for (const KeyValue& entry : *table) {
    const std::string& key = Str(entry.Key);
    if (content.Item(key) == nullptr) {
      problems.Add(text::kItems, id, std::string(tableName) + " names \"" + key + "\", which has no definition");
    }
    auto weight = ToInt(entry.Value);
    if (!weight || *weight <= 0) {
      problems.Add(text::kItems, id, std::string(tableName) + " weight of \"" + key + "\" is not a positive number");
    } else {
      // Only valid weights count towards the sum; a bad one is already reported above and would
      // distort the total.
      sum += *weight;
    }
  }
  // Weights share a range of 100. With 60, 30 and 20 the sum is 110, so the last entry's share
  // runs past the end of the roll. A sum below 100 is not reported.
  if (sum > 100) {
    problems.Add(
        text::kItems, id,
        std::string(tableName) + " weights add up to " + std::to_string(sum) + "; the last ones can never be rolled");
  }
  // The sizes must agree before the loop below, which reads both lists with the same index. An
  // absent counter list is reported the same way.
  if (!points || points->size() != table->size()) {
    problems.Add(text::kItems, id,
                 std::string(pointName) + " must list the items of " + tableName + ", in the same order");
    return;
  }
  for (std::size_t i = 0; i < table->size(); ++i) {
    const KeyValue& point = (*points)[i];
    if (Str(point.Key) != Str((*table)[i].Key)) {
      problems.Add(text::kItems, id,
                   std::string(pointName) + " entry " + std::to_string(i + 1) + " is \"" + Str(point.Key) + "\" but " +
                       tableName + " has \"" + Str((*table)[i].Key) + "\" there");
      // When the names differ, the counter belongs to another item, so judging its value would
      // only add a second, misleading problem.
      continue;
    }
    auto value = ToInt(point.Value);
    // A negative or unreadable counter is no count at all, while 0 is a readable count with an
    // effect of its own, hence two messages.
    if (!value || *value < 0) {
      problems.Add(text::kItems, id, std::string(pointName) + " of \"" + Str(point.Key) + "\" is not a count");
    } else if (*value == 0) {
      problems.Add(text::kItems, id,
                   std::string(pointName) + " of \"" + Str(point.Key) + "\" is 0, which forces that drop every time");
    }
  }
}

// Called only for kinds whose Drops() is true. The checks are independent of one another, so one
// producer can raise several problems in a single run.
void CheckProducer(const Content& content, Problems& problems, const ItemDataBase& item, const std::string& id) {
  CheckDropTable(content, problems, id, "DropItem", "DropItemPoint", item.DropItem, item.DropItemPoint);
  if (item.NumberDropPerStack <= 0 || item.MaxStack <= 0) {
    problems.Add(text::kItems, id, "NumberDropPerStack and MaxStack must be above 0 for a producer");
  }
  if (item.StackRecharge < 0) problems.Add(text::kItems, id, "StackRecharge is negative");
  // A negative StackRecharge on a chest raises this problem as well as the one above; 0 raises
  // only this one, since other producers may have 0.
  if (item.Kind().IsChest() && item.StackRecharge <= 0) {
    problems.Add(text::kItems, id, "a chest needs an opening time (StackRecharge)");
  }
  const std::string& last = Str(item.DropItemLastID);
  // kVanish is a marker, not an item, so it is let through without a definition. An empty value
  // means that nothing is named as the last item.
  if (!last.empty() && last != rules::kVanish && content.Item(last) == nullptr) {
    problems.Add(text::kItems, id, "DropItemLastID \"" + last + "\" has no definition");
  }
  // Such a producer with no recharge and no last item would stay on the board with nothing left to
  // give. Either a recharge time or a DropItemLastID satisfies the rule.
  if (item.Kind().RefillsStepByStep() && item.StackRecharge == 0 && last.empty()) {
    problems.Add(text::kItems, id, "never refills (StackRecharge 0) and never goes away (no DropItemLastID)");
  }
}

// Runs for every item whatever its ItemType, because automatic dropping is switched on by SubType:
// 0 is off, 1 is on. Any other value stops here, as the fields below have no meaning for it.
void CheckAutomatic(const Content& content, Problems& problems, const ItemDataBase& item, const std::string& id) {
  if (item.SubType == 0) return;
  if (item.SubType != 1) {
    problems.Add(text::kItems, id, "SubType " + std::to_string(item.SubType) + " means nothing; use 0 or 1");
    return;
  }
  CheckDropTable(content, problems, id, "SubTypeDrop", "SubTypeDropPoint", item.SubTypeDrop, item.SubTypeDropPoint);
  if (item.MaxStackSubType <= 0 || item.DropPerStackSubType <= 0 || item.SubTypeRecharge <= 0) {
    problems.Add(text::kItems, id,
                 "an automatic dropper needs MaxStackSubType, DropPerStackSubType and SubTypeRecharge above 0");
  }
}

// Needs the key already parsed from the item's id: chain and level are taken from the id, not from
// the item's fields, so the result does not depend on whether those fields agree with it.
void CheckMerge(const Content& content, Problems& problems, const ItemDataBase& item, const std::string& id,
                const ItemKey& key) {
  if (IsChainEnd(item.MergeID)) return;
  const std::string& mergeId = *item.MergeID;
  const ItemDataBase* next = content.Item(mergeId);
  if (next == nullptr) {
    problems.Add(text::kItems, id, "MergeID \"" + mergeId + "\" has no definition");
    return;
  }
  // The target must be in the same chain, one level higher: from chain 5, level 3, only chain 5,
  // level 4 will do. The casts to long long keep the + 1 from overflowing when the level is the
  // largest int.
  if (next->ItemTypeID != key.chain ||
      static_cast<long long>(next->ItemLevel) != static_cast<long long>(key.level) + 1) {
    problems.Add(text::kItems, id,
                 "MergeID \"" + mergeId + "\" is not the next level of chain " + std::to_string(key.chain));
  }
  // Merging two producers divides their stock by their own drops per stack.
  if (!item.Kind().IsOrdinary() && next->CanDropItem() && item.NumberDropPerStack <= 0) {
    problems.Add(text::kItems, id, "merges into a producer, so its NumberDropPerStack must be above 0");
  }
  // The same rule for the second stock: a producer that becomes an automatic dropper needs its own
  // DropPerStackSubType as divisor. Ordinary items are exempt from both rules.
  if (!item.Kind().IsOrdinary() && next->SubType == 1 && item.DropPerStackSubType <= 0) {
    problems.Add(text::kItems, id, "merges into an automatic dropper, so its DropPerStackSubType must be above 0");
  }
}

// Checks one row on its own and hands the parts on: CheckMerge for every item, CheckProducer only
// for kinds that drop, CheckAutomatic for every item. Rules that need several rows at once, such
// as gaps in a chain, are in CheckChains.
void CheckOne(const Content& content, Problems& problems, const ItemDataBase& item) {
  const std::string& id = Str(item.ID);
  auto key = ParseItemId(id);
  if (!key) {
    problems.Add(text::kItems, id, "the id is not three numbers joined by \"_\"");
    // Without a parsed id there is nothing to compare the fields or the merge target with, so a
    // malformed id ends the checks of this row.
    return;
  }
  // The id holds the same three numbers as the fields. Code here reads sometimes one and sometimes
  // the other, so they must not drift apart.
  if (item.ItemTypeID != key->chain || item.ItemType != key->type || item.ItemLevel != key->level) {
    problems.Add(text::kItems, id, "ItemTypeID, ItemType and ItemLevel must match the id");
  }
  const ItemKind kind = item.Kind();
  // Tested before the range, so that these known types get a message of their own instead of
  // "unknown ItemType".
  if (kind.IsRecipeContainer() || kind.IsOven()) {
    problems.Add(text::kItems, id, "item types 8 and 9 belong to the event boards");
  } else if (item.ItemType < ItemKind::kOrdinary || item.ItemType > ItemKind::kFreeProducer) {
    problems.Add(text::kItems, id, "unknown ItemType " + std::to_string(item.ItemType));
  }
  if (item.ItemLevel < 1) problems.Add(text::kItems, id, "ItemLevel starts at 1");
  CheckMerge(content, problems, item, id, *key);
  if (kind.Drops()) {
    CheckProducer(content, problems, item, id);
  } else if (item.DropItem && !item.DropItem->empty()) {
    problems.Add(text::kItems, id, "has a DropItem table but its type never produces");
  }
  CheckAutomatic(content, problems, item, id);
  if (kind.IsConsumable()) {
    // TableLevels gives 0 for a chain without an amount table. Otherwise it is the highest level
    // with an amount: with 5 levels, a level 6 consumable is reported.
    int levels = rules::TableLevels(item.ItemTypeID);
    if (levels == 0) {
      problems.Add(text::kItems, id,
                   "a consumable of chain " + std::to_string(item.ItemTypeID) + " does nothing when collected");
    } else if (item.ItemLevel > levels) {
      problems.Add(text::kItems, id, "the amount table of its chain has only " + std::to_string(levels) + " levels");
    }
  }
  // Chains from kEventChainFloor upwards are kept for events; only the shared chains may also
  // appear among these items.
  if (item.ItemTypeID >= rules::kEventChainFloor && !rules::IsSharedChain(item.ItemTypeID)) {
    problems.Add(text::kItems, id,
                 "chain " + std::to_string(item.ItemTypeID) + " is in the event range (from " +
                     std::to_string(rules::kEventChainFloor) + ")");
  }
}

// Looks at each chain as a whole, in ascending level order. A chain must run from level 1 without
// gaps, and its top item must not merge further.
void CheckChains(const Content& content, Problems& problems) {
  for (const auto& [chain, levels] : content.Chains()) {
    int expected = 1;
    for (const auto& [level, item] : levels) {
      // Stops at the first gap. With levels 1, 2, 4 and 5, level 4 meets expected 3 and "has no
      // level 3" is reported; going on would blame level 5 for the same hole.
      if (level != expected) {
        problems.Add(text::kItems, Str(item->ID),
                     "chain " + std::to_string(chain) + " has no level " + std::to_string(expected));
        break;
      }
      ++expected;
    }
    const ItemDataBase* top = levels.rbegin()->second;
    if (!IsChainEnd(top->MergeID)) {
      // A target of the same chain would be a higher level, so this one points elsewhere.
      problems.Add(text::kItems, Str(top->ID),
                   "the last level of chain " + std::to_string(chain) + " must have MergeID \"0\"");
    }
    // An event text that uses the same chain number would clash with it, unless the chain is one
    // of the shared ones.
    auto event = content.eventChains.find(chain);
    if (event != content.eventChains.end() && !rules::IsSharedChain(chain)) {
      problems.Add(text::kItems, Str(top->ID),
                   "chain " + std::to_string(chain) + " is also used by the event text " + event->second);
    }
  }
}

// insert fails for an id already seen, so an id with three rows gives two problems. CheckOne still
// runs on every row, the repeated ones included.
void CheckDuplicates(const Content& content, Problems& problems) {
  std::set<std::string> seen;
  for (const auto& item : content.items) {
    const std::string& id = Str(item->ID);
    if (!seen.insert(id).second) problems.Add(text::kItems, id, "is defined twice; the first row wins");
  }
}

// The ids that the game's code names directly. Each must exist and be of the kind its role depends
// on; a missing one and one of the wrong kind give different messages.
void CheckFixedIds(const Content& content, Problems& problems) {
  struct Fixed {
    std::string_view id;
    int type;  // an ItemKind type
    const char* role;
  };
  const Fixed fixed[] = {
      {rules::kExpiredBubble, ItemKind::kConsumable, "what an expired bubble becomes"},
      {rules::kBubbleTimeSkip, ItemKind::kConsumable, "the time skip a merge bubble may hold"},
      {rules::kUnknownItem, ItemKind::kConsumable, "what an item without a definition becomes"},
      {rules::kMergeExp, ItemKind::kConsumable, "the experience item of big merges"},
      {rules::kTopExp, ItemKind::kConsumable, "the top experience item"},
      {rules::kFirstProducer, ItemKind::kStepProducer, "the producer that the first tasks refill"},
      {rules::kFirstTaskItem, ItemKind::kOrdinary, "the item of the first task of the tutorial"},
      {rules::kPiggyBank, ItemKind::kWholeProducer, "the shop's daily piggy bank"},
      {rules::kEnergyOffer, ItemKind::kFreeProducer, "the shop's energy offer"},
      {rules::kShopBoxes[0], ItemKind::kCobwebProducer, "a shop box"},
      {rules::kShopBoxes[1], ItemKind::kCobwebProducer, "a shop box"},
      {rules::kShopBoxes[2], ItemKind::kCobwebProducer, "a shop box"},
      {rules::kShopBoxes[3], ItemKind::kCobwebProducer, "a shop box"},
  };
  for (const Fixed& f : fixed) {
    const ItemDataBase* item = content.Item(std::string(f.id));
    if (item == nullptr) {
      problems.Add(text::kItems, std::string(f.id), std::string("is missing; the game uses it as ") + f.role);
    } else if (item->Kind() != ItemKind(f.type)) {
      problems.Add(text::kItems, std::string(f.id),
                   "should be of type " + std::to_string(f.type) + " (" + f.role + ")");
    }
  }
  // One of the tutorial chests is enough. The problem is filed under the first id only because it
  // needs some id to stand under.
  bool chest = false;
  for (std::string_view id : rules::kTutorialChests) chest = chest || content.Item(std::string(id)) != nullptr;
  if (!chest) problems.Add(text::kItems, "23_6_1", "the chest tutorial needs the chest 23_6_1 or 24_6_1");
}

// The row of a chain, as the merge-chain list shows it.
void CheckInfoRows(const Content& content, Problems& problems) {
  std::set<int> rows;
  for (const KeyValueMaxLevel& row : content.infoMaxLevel) {
    const std::string& keyText = Str(row.Key);
    auto chainValue = row.GetKeyToInt();
    if (!chainValue) {
      problems.Add(text::kInfoMaxLevel, keyText, "Key is not a chain number");
      continue;
    }
    const int chain = chainValue.value();
    // A repeated row is reported but still checked, so mistakes in its Value and Source show up in
    // the same run.
    if (!rows.insert(chain).second) problems.Add(text::kInfoMaxLevel, keyText, "the chain has two rows");
    auto levels = content.Chains().find(chain);
    if (levels == content.Chains().end()) {
      problems.Add(text::kInfoMaxLevel, keyText, "no item of this chain is defined");
      continue;
    }
    std::string expected;
    // The ids are joined by commas without spaces, in level order, and the comparison is exact:
    // "a,b,c" matches, "a, b, c" does not.
    for (const auto& [level, item] : levels->second) expected += (expected.empty() ? "" : ",") + Str(item->ID);
    if (Str(row.Value) != expected) {
      problems.Add(text::kInfoMaxLevel, keyText, "Value must list the chain in level order: " + expected);
    }
    std::stringstream sources(Str(row.Source));
    for (std::string source; std::getline(sources, source, ',');) {
      // Empty parts, as in "a,,b", are skipped. Spaces are not trimmed, so " b" would be looked up
      // with its space.
      if (source.empty()) continue;
      const ItemDataBase* producer = content.Item(source);
      if (producer == nullptr) {
        problems.Add(text::kInfoMaxLevel, keyText, "Source \"" + source + "\" has no definition");
        continue;
      }
      bool drops = false;
      // Either drop table may supply the chain. Both are optional, so the loop goes over pointers
      // to them and skips one that is not set.
      for (const auto* table : {&producer->DropItem, &producer->SubTypeDrop}) {
        if (!*table) continue;
        for (const KeyValue& entry : **table) {
          auto k = ParseItemId(Str(entry.Key));
          // An entry whose id does not parse cannot belong to any chain. It does not count as a
          // drop here.
          drops = drops || (k && k->chain == chain);
        }
      }
      if (!drops) {
        problems.Add(text::kInfoMaxLevel, keyText, "Source \"" + source + "\" drops nothing of this chain");
      }
    }
  }
  for (const auto& [chain, levels] : content.Chains()) {
    if (rows.count(chain) == 0) {
      problems.Add(text::kInfoMaxLevel, std::to_string(chain), "the chain has no row; its chain list would be empty");
    }
  }
}

}  // namespace

// Without the item table nothing runs, since every check here starts from the items. The row
// checks also need their own table.
void CheckItems(const Content& content, Problems& problems) {
  if (!content.Has(text::kItems)) return;
  CheckDuplicates(content, problems);
  for (const auto& item : content.items) CheckOne(content, problems, *item);
  CheckChains(content, problems);
  CheckFixedIds(content, problems);
  if (content.Has(text::kInfoMaxLevel)) CheckInfoRows(content, problems);
}

// Absent, unreadable, zero and negative text all give false: "3" passes, "0" and "-1" do not.
bool IsPositiveCount(const std::optional<std::string>& text) {
  auto value = ToInt(text);
  return value && *value > 0;
}

// Writes why only when it returns false; on success it keeps the caller's old text. The reasons
// are sentence endings, meant to follow the id in a problem line.
bool IsValidRewardId(const Content& content, const std::string& id, std::string& why) {
  auto key = ParseItemId(id);
  if (!key) {
    why = "is not an item id";
    return false;
  }
  // Currency chains are judged by the amount table alone, so a currency reward is valid without an
  // item definition. Every other id must have one.
  if (rules::IsCurrencyChain(key->chain)) {
    if (!rules::TableAmount(key->chain, key->level)) {
      why = "is beyond the amount table of chain " + std::to_string(key->chain);
      return false;
    }
    return true;
  }
  if (content.Item(id) == nullptr) {
    why = "has no definition";
    return false;
  }
  return true;
}

}  // namespace lumidell::content_check
