// The limited-time event's texts: read with the game's readers, then checked for what a run
// needs: recipes whose targets exist, event tasks that can be made from the first board and the
// event's producers, and a level table that covers every level the tasks' EXP reaches.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/config_readers.h"
#include "core/data/item_id.h"
#include "core/data/item_type8_config.h"
#include "platform/base/asset_store.h"
#include "platform/base/guid.h"
#include "platform/bundle/bundle_file.h"
#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"

namespace lumidell::content_check {
namespace {

constexpr const char* kItems = "Event/EV1_Item_Data";
constexpr const char* kType8 = "Event/EV1_Item_Type_8_Data";
constexpr const char* kTasks = "Event/EV1_Task_Data";
constexpr const char* kLevels = "Event/EV1_Level_Data";
constexpr const char* kBoard = "Event/EV1_First_Board_Data";
constexpr const char* kDrops = "Event/EV1_First_Drop_Data";

struct EventTexts {
  std::vector<std::shared_ptr<ItemDataBase>> items;
  std::vector<ItemType8Config> containers;
  std::vector<std::shared_ptr<GameTask>> tasks;
  std::vector<PlayerLevelData> levels;
  std::vector<ItemRef> board;
  std::vector<InitItemIDs> drops;
};

template <class Read>
bool ReadOne(const platform::AssetStore& store, const char* name, Problems& problems, Read read) {
  auto text = store.LoadText(name);
  if (!text) {
    problems.Add(name, "", "is missing");
    return false;
  }
  if (auto status = read(*text); !status) {
    problems.Add(name, "", "does not read: " + status.message());
    return false;
  }
  return true;
}

std::vector<std::string> Alternatives(const std::string& key) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = key.find(',', start);
    parts.push_back(key.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

bool IsProducer(const ItemDataBase& item) {
  return item.ItemType == 2 || item.ItemType == 3 || item.ItemType == 5 || item.ItemType == 7 || item.ItemType == 9;
}

// Every id a player can come to hold: the first board (sealed items open in time), what the
// producers on hand drop (first drops included), merges, and the targets of recipes whose
// container and ingredients can be had.
std::set<std::string> Makeable(const EventTexts& e) {
  std::map<std::string, const ItemDataBase*> byId;
  for (const auto& item : e.items) byId.emplace(Str(item->ID), item.get());
  std::set<std::string> have;
  for (const auto& item : e.board) have.insert(Str(item->ID));
  bool grew = true;
  while (grew) {
    grew = false;
    auto add = [&](const std::string& id) {
      if (!id.empty() && byId.count(id) != 0 && have.insert(id).second) grew = true;
    };
    for (const std::string& id : std::set<std::string>(have)) {
      const ItemDataBase* item = byId.count(id) ? byId[id] : nullptr;
      if (item == nullptr) continue;
      if (item->MergeID && !item->MergeID->empty() && *item->MergeID != "0") add(*item->MergeID);
      if (IsProducer(*item) && item->DropItem) {
        for (const KeyValue& drop : *item->DropItem) add(Str(drop.Key));
      }
      if (item->DropItemLastID) add(*item->DropItemLastID);
    }
    for (const InitItemIDs& row : e.drops) {
      for (const std::string& id : row.DropIDs) add(id);
    }
    for (const ItemType8Config& container : e.containers) {
      if (have.count(Str(container.ItemID)) == 0) continue;
      for (const ItemType8Receipt& recipe : container.Receipts) {
        bool ready = true;
        for (const std::string& source : recipe.Source) ready = ready && have.count(source) != 0;
        if (ready && recipe.Target) add(*recipe.Target);
      }
    }
  }
  return have;
}

void CheckRecipes(const EventTexts& e, const std::set<std::string>& defined, Problems& problems) {
  for (const ItemType8Config& container : e.containers) {
    const std::string id = Str(container.ItemID);
    if (defined.count(id) == 0) problems.Add(kType8, id, "is not an item of " + std::string(kItems));
    for (const ItemType8Receipt& recipe : container.Receipts) {
      if (!recipe.Target || defined.count(*recipe.Target) == 0) {
        problems.Add(kType8, id, "a recipe's target \"" + Str(recipe.Target) + "\" is not an event item");
      }
      if (!recipe.Final || defined.count(*recipe.Final) == 0) {
        problems.Add(kType8, id, "a recipe's final \"" + Str(recipe.Final) + "\" is not an event item");
      }
      if (recipe.Source.empty() || recipe.Source.size() > 3) problems.Add(kType8, id, "a recipe needs one to three sources");
      for (std::size_t slot = 0; slot < recipe.Source.size() && slot < 3; ++slot) {
        const auto* accepts = container.SlotIds(static_cast<int>(slot));
        bool ok = accepts != nullptr;
        if (ok) ok = std::find(accepts->begin(), accepts->end(), recipe.Source[slot]) != accepts->end();
        if (!ok) problems.Add(kType8, id, "slot " + std::to_string(slot + 1) + " does not take " + recipe.Source[slot]);
      }
      // A container is complete when every slot in use is filled, so a recipe names them all.
      int used = 0;
      for (int slot = 0; slot < 3; ++slot) used += container.GetSlotCount(slot) > 0 ? 1 : 0;
      if (static_cast<int>(recipe.Source.size()) != used) {
        problems.Add(kType8, id, "a recipe names " + std::to_string(recipe.Source.size()) + " sources for " +
                                     std::to_string(used) + " slots in use");
      }
    }
  }
  for (const auto& item : e.items) {
    if (item->ItemType != 8) continue;
    bool configured = false;
    for (const auto& container : e.containers) configured = configured || container.ItemID == item->ID;
    if (!configured) problems.Add(kItems, Str(item->ID), "a recipe container without a row in " + std::string(kType8));
  }
}

void CheckEventItems(const EventTexts& e, Problems& problems) {
  for (const auto& item : e.items) {
    const std::string id = Str(item->ID);
    auto parts = ParseItemId(id);
    if (!parts) {
      problems.Add(kItems, id, "is not an item id");
      continue;
    }
    if (parts->chain < rules::kEventChainFloor && !rules::IsSharedChain(parts->chain)) {
      problems.Add(kItems, id, "chain " + std::to_string(parts->chain) + " is a main-game chain");
    }
  }
}

void CheckTasksMakeable(const EventTexts& e, const std::set<std::string>& defined, Problems& problems) {
  const std::set<std::string> makeable = Makeable(e);
  std::set<std::string> ids;
  for (const auto& task : e.tasks) ids.insert(Str(task->TaskID));
  bool anyStart = false;
  for (const auto& task : e.tasks) {
    const std::string id = Str(task->TaskID);
    if (!task->UnlockRequirements.empty() && Str(task->UnlockRequirements.front().Key) == "0") anyStart = true;
    for (const KeyValue& condition : task->CompleteCondition) {
      if (!IsPositiveCount(condition.Value)) problems.Add(kTasks, id, "a condition count is not a positive number");
      for (const std::string& item : Alternatives(Str(condition.Key))) {
        if (defined.count(item) == 0) {
          problems.Add(kTasks, id, "asks for " + item + ", which is not an event item");
        } else if (makeable.count(item) == 0) {
          problems.Add(kTasks, id, "asks for " + item + ", which neither the first board nor the event's producers make");
        }
      }
    }
    for (const KeyValue& requirement : task->UnlockRequirements) {
      if (Str(requirement.Key) == "1" && ids.count(Str(requirement.Value)) == 0) {
        problems.Add(kTasks, id, "waits for the unknown task " + Str(requirement.Value));
      }
    }
    if (task->TaskUnlock) {
      for (const std::string& next : *task->TaskUnlock) {
        if (ids.count(next) == 0) problems.Add(kTasks, id, "unlocks the unknown task " + next);
      }
    }
  }
  if (!anyStart) problems.Add(kTasks, "", "has no start task (first requirement key \"0\")");
  if (ids.count("1_6_3") == 0) problems.Add(kTasks, "1_6_3", "is missing; it opens the double bubbles of the event board");
}

// Every event EXP reward of every task, paid in full, must stay within levels the table has.
void CheckLevels(const EventTexts& e, Problems& problems) {
  long long exp = 0;
  for (const auto& task : e.tasks) {
    for (const KeyValue& reward : task->Rewards) {
      auto parts = ParseItemId(Str(reward.Key));
      auto count = reward.GetValueToInt();
      if (!parts || !count) continue;
      const bool eventExp = std::find(rules::kEventExpChains.begin(), rules::kEventExpChains.end(), parts->chain) !=
                            rules::kEventExpChains.end();
      if (eventExp) exp += static_cast<long long>(rules::TableAmount(rules::kExpChain, parts->level).value_or(0)) * *count;
    }
  }
  std::map<int, int> need;
  for (const PlayerLevelData& row : e.levels) need.emplace(row.Level, row.Exp);
  int level = 1;
  while (need.count(level) != 0 && need[level] > 0 && exp >= need[level]) {
    exp -= need[level];
    ++level;
  }
  for (int l = 1; l <= level; ++l) {
    if (need.count(l) == 0) {
      problems.Add(kLevels, std::to_string(l), "the tasks' event EXP reaches level " + std::to_string(level) +
                                                    " but the table has no row for level " + std::to_string(l));
    }
  }
}

}  // namespace

void CheckEvent(const std::filesystem::path& dir, Problems& problems) {
  platform::AssetStore store(dir);
  platform::SequentialGuidSource guids;
  EventTexts e;
  bool ok = ReadOne(store, kItems, problems, [&](const std::string& t) { return ReadItemData(t, e.items); });
  ok &= ReadOne(store, kType8, problems, [&](const std::string& t) { return ReadItemType8Data(t, e.containers); });
  ok &= ReadOne(store, kTasks, problems, [&](const std::string& t) { return ReadTaskData(t, e.tasks); });
  ok &= ReadOne(store, kLevels, problems, [&](const std::string& t) { return ReadLevelData(t, e.levels); });
  ok &= ReadOne(store, kBoard, problems, [&](const std::string& t) { return ReadFirstBoardData(t, e.board, guids); });
  ok &= ReadOne(store, kDrops, problems, [&](const std::string& t) { return ReadFirstDropsData(t, e.drops); });
  if (!ok) return;
  std::set<std::string> defined;
  for (const auto& item : e.items) defined.insert(Str(item->ID));
  for (const auto& item : e.board) {
    if (defined.count(Str(item->ID)) == 0) problems.Add(kBoard, Str(item->ID), "is not an event item");
  }
  if (defined.count("1008_9_73") == 0) problems.Add(kItems, "1008_9_73", "the oven the event tutorial looks for is missing");
  // The board's shared rules put these on the event board too: an expired bubble, the
  // time-skip bubble, the stand-in for an unknown id and a high merge's EXP. Without a row
  // each would stay on the board as an item nothing can collect, merge or sell.
  for (const char* shared : {"20_4_2", "27_4_1", "35_4_1", "36_4_1"}) {
    if (defined.count(shared) == 0) {
      problems.Add(kItems, shared, "the board's shared rules make it on the event board, but it is no event item");
    }
  }
  CheckEventItems(e, problems);
  // Every event item's picture is in the event's bundle, which the bundle packer makes.
  if (auto bundle = platform::BundleFile::Load(dir / "AndroidBundle/event1")) {
    for (const auto& item : e.items) {
      if (!bundle->Find("icon_" + Str(item->ID), platform::BundleEntryKind::Sprite)) {
        problems.Add("bundles", Str(item->ID), "event1 has no picture \"icon_" + Str(item->ID) + "\"");
      }
    }
  } else {
    problems.Add("bundles", "event1", "cannot be read (" + bundle.message() + "); the bundle packer makes it at build time");
  }
  CheckRecipes(e, defined, problems);
  CheckTasksMakeable(e, defined, problems);
  CheckLevels(e, problems);
}

}  // namespace lumidell::content_check
