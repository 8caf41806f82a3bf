// The texts of the two event boards (the limited-time event under Event/, the season under
// SeasonEvent/): read with the game's readers, then checked for what a run needs: recipes whose
// targets exist, event tasks that can be made from the first board and the event's producers,
// and a level table that covers every level the tasks' EXP reaches. The season adds its
// schedule, which must keep a season open at every moment of the years the game is played in,
// and its battle pass, whose every reward must be one a player can receive.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/data/battle_pass_data.h"
#include "core/data/config_readers.h"
#include "core/data/item_id.h"
#include "core/data/item_type8_config.h"
#include "core/data/season_event_config.h"
#include "platform/base/asset_store.h"
#include "platform/base/guid.h"
#include "platform/bundle/bundle_file.h"
#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"

namespace lumidell::content_check {
namespace {

// One move of an event tutorial on fixed slots of the event's first board, in the order the
// tutorial plays them.
enum class Move {
  kMerge,          // the hinted drag merges two free equal items onto the target
  kIntoContainer,  // the hinted drag drops a free ingredient into the recipe container
  kOvenReady,      // the container's ingredients make the event's oven in its place
  kTap,            // the producer or oven taps once; its drop lands on the nearest free slot
  kFirstTask,      // the first task asks for the last drop, and takes it; its first board-item
                   // reward waits in the queue
  kQueueHead,      // the queue step puts that reward on the target slot
};
struct TutorialMove {
  Move move;
  int fromX, fromY, toX, toY;
  const char* step;
};

constexpr TutorialMove kEvent1Tutorial[] = {
    {Move::kMerge, 3, 4, 3, 3, "Event_Gameplay_0002"},
    {Move::kMerge, 3, 3, 3, 5, "Event_Gameplay_0003"},
    {Move::kMerge, 3, 5, 3, 2, "Event_Gameplay_0004"},
    {Move::kTap, 2, 2, 2, 2, "Event_Gameplay_0005"},
    {Move::kTap, 2, 2, 2, 2, "Event_Gameplay_0005_2"},
    {Move::kMerge, 3, 4, 3, 6, "Event_Gameplay_0006"},
    {Move::kIntoContainer, 3, 6, 4, 6, "Event_Gameplay_0007"},
    {Move::kIntoContainer, 3, 3, 4, 6, "Event_Gameplay_0008"},
    {Move::kIntoContainer, 3, 2, 4, 6, "Event_Gameplay_0009"},
    {Move::kOvenReady, 4, 6, 4, 6, "Event_Gameplay_0010"},
    {Move::kTap, 4, 6, 4, 6, "Event_Gameplay_0011"},
    {Move::kFirstTask, 0, 0, 0, 0, "Event_Gameplay_0013"},
};

constexpr TutorialMove kSeasonTutorial[] = {
    {Move::kMerge, 3, 4, 3, 3, "SSEvent_Gameplay_0002"},     {Move::kMerge, 3, 3, 3, 2, "SSEvent_Gameplay_0003"},
    {Move::kMerge, 3, 2, 2, 2, "SSEvent_Gameplay_0004"},     {Move::kMerge, 4, 2, 2, 2, "SSEvent_Gameplay_0005"},
    {Move::kTap, 2, 2, 2, 2, "SSEvent_Gameplay_0007"},       {Move::kFirstTask, 0, 0, 0, 0, "SSEvent_Gameplay_0009"},
    {Move::kQueueHead, 0, 0, 3, 4, "SSEvent_Gameplay_0010"}, {Move::kMerge, 3, 4, 3, 5, "SSEvent_Gameplay_0011"},
    {Move::kMerge, 3, 5, 3, 6, "SSEvent_Gameplay_0012"},     {Move::kMerge, 3, 6, 4, 6, "SSEvent_Gameplay_0013"},
};

// What differs between the two events' checks.
struct EventShape {
  std::string prefix;      // "Event/EV1", "SeasonEvent/SSEV100"
  std::string oven;        // the oven the event's tutorial looks for
  std::string bubbleGate;  // the task that opens the board's double bubbles; "" for none
  std::string bundle;      // the bundle holding the items' pictures; "" when not checked here
  int levelRowsAtLeast;    // the level table needs rows 1 to this at least (0: only what EXP reaches)
  // The items the board's shared rules put on any board must be event items.
  bool sharedRuleItems = false;
  // The moves of the event's tutorial on its first board.
  std::span<const TutorialMove> tutorial;
};

struct EventNames {
  explicit EventNames(const std::string& prefix)
      : items(prefix + "_Item_Data"),
        type8(prefix + "_Item_Type_8_Data"),
        tasks(prefix + "_Task_Data"),
        levels(prefix + "_Level_Data"),
        board(prefix + "_First_Board_Data"),
        drops(prefix + "_First_Drop_Data") {}
  std::string items, type8, tasks, levels, board, drops;
};

// The items the board's shared rules put on every event board; both events define them.
constexpr std::array<const char*, 4> kSharedRuleItems{"20_4_2", "27_4_1", "35_4_1", "36_4_1"};

constexpr const char* kSchedule = "EventSeasonConfig";
constexpr const char* kBPElements = "SeasonEvent/BattlePass/SSEV100_BPElements_Data";
constexpr const char* kBPLevels = "SeasonEvent/BattlePass/SSEV100_BPLevel_Data";
// A season must be open at every moment of these years (2026-01-01 to 2031-01-01 UTC).
constexpr std::int64_t kCoverFrom = 1767225600;
constexpr std::int64_t kCoverUntil = 1924992000;

struct EventTexts {
  std::vector<std::shared_ptr<ItemDataBase>> items;
  std::vector<ItemType8Config> containers;
  std::vector<std::shared_ptr<GameTask>> tasks;
  std::vector<PlayerLevelData> levels;
  std::vector<ItemRef> board;
  std::vector<InitItemIDs> drops;
};

template <class Read>
bool ReadOne(const platform::AssetStore& store, const std::string& name, Problems& problems, Read read) {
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

void CheckRecipes(const EventNames& n, const EventTexts& e, const std::set<std::string>& defined, Problems& problems) {
  for (const ItemType8Config& container : e.containers) {
    const std::string id = Str(container.ItemID);
    if (defined.count(id) == 0) problems.Add(n.type8, id, "is not an item of " + n.items);
    for (const ItemType8Receipt& recipe : container.Receipts) {
      if (!recipe.Target || defined.count(*recipe.Target) == 0) {
        problems.Add(n.type8, id, "a recipe's target \"" + Str(recipe.Target) + "\" is not an event item");
      }
      if (!recipe.Final || defined.count(*recipe.Final) == 0) {
        problems.Add(n.type8, id, "a recipe's final \"" + Str(recipe.Final) + "\" is not an event item");
      }
      if (recipe.Source.empty() || recipe.Source.size() > 3)
        problems.Add(n.type8, id, "a recipe needs one to three sources");
      for (std::size_t slot = 0; slot < recipe.Source.size() && slot < 3; ++slot) {
        const auto* accepts = container.SlotIds(static_cast<int>(slot));
        bool ok = accepts != nullptr;
        if (ok) ok = std::find(accepts->begin(), accepts->end(), recipe.Source[slot]) != accepts->end();
        if (!ok)
          problems.Add(n.type8, id, "slot " + std::to_string(slot + 1) + " does not take " + recipe.Source[slot]);
      }
      // A container is complete when every slot in use is filled, so a recipe names them all.
      int used = 0;
      for (int slot = 0; slot < 3; ++slot) used += container.GetSlotCount(slot) > 0 ? 1 : 0;
      if (static_cast<int>(recipe.Source.size()) != used) {
        problems.Add(n.type8, id,
                     "a recipe names " + std::to_string(recipe.Source.size()) + " sources for " + std::to_string(used) +
                         " slots in use");
      }
    }
  }
  for (const auto& item : e.items) {
    if (item->ItemType != 8) continue;
    bool configured = false;
    for (const auto& container : e.containers) configured = configured || container.ItemID == item->ID;
    if (!configured) problems.Add(n.items, Str(item->ID), "a recipe container without a row in " + n.type8);
  }
}

void CheckEventItems(const EventNames& n, const EventTexts& e, Problems& problems) {
  for (const auto& item : e.items) {
    const std::string id = Str(item->ID);
    auto parts = ParseItemId(id);
    if (!parts) {
      problems.Add(n.items, id, "is not an item id");
      continue;
    }
    if (parts->chain < rules::kEventChainFloor && !rules::IsSharedChain(parts->chain)) {
      problems.Add(n.items, id, "chain " + std::to_string(parts->chain) + " is a main-game chain");
    }
  }
}

void CheckTasksMakeable(const EventNames& n, const EventShape& shape, const EventTexts& e,
                        const std::set<std::string>& defined, Problems& problems) {
  const std::set<std::string> makeable = Makeable(e);
  std::set<std::string> ids;
  for (const auto& task : e.tasks) ids.insert(Str(task->TaskID));
  bool anyStart = false;
  for (const auto& task : e.tasks) {
    const std::string id = Str(task->TaskID);
    if (!task->UnlockRequirements.empty() && Str(task->UnlockRequirements.front().Key) == "0") anyStart = true;
    for (const KeyValue& condition : task->CompleteCondition) {
      if (!IsPositiveCount(condition.Value)) problems.Add(n.tasks, id, "a condition count is not a positive number");
      for (const std::string& item : Alternatives(Str(condition.Key))) {
        if (defined.count(item) == 0) {
          problems.Add(n.tasks, id, "asks for " + item + ", which is not an event item");
        } else if (makeable.count(item) == 0) {
          problems.Add(n.tasks, id,
                       "asks for " + item + ", which neither the first board nor the event's producers make");
        }
      }
    }
    for (const KeyValue& requirement : task->UnlockRequirements) {
      if (Str(requirement.Key) == "1" && ids.count(Str(requirement.Value)) == 0) {
        problems.Add(n.tasks, id, "waits for the unknown task " + Str(requirement.Value));
      }
    }
    if (task->TaskUnlock) {
      for (const std::string& next : *task->TaskUnlock) {
        if (ids.count(next) == 0) problems.Add(n.tasks, id, "unlocks the unknown task " + next);
      }
    }
  }
  if (!anyStart) problems.Add(n.tasks, "", "has no start task (first requirement key \"0\")");
  if (!shape.bubbleGate.empty() && ids.count(shape.bubbleGate) == 0) {
    problems.Add(n.tasks, shape.bubbleGate, "is missing; it opens the double bubbles of the event board");
  }
}

// Every event EXP reward of every task, paid in full, must stay within levels the table has.
void CheckLevels(const EventNames& n, const EventShape& shape, const EventTexts& e, Problems& problems) {
  long long exp = 0;
  for (const auto& task : e.tasks) {
    for (const KeyValue& reward : task->Rewards) {
      auto parts = ParseItemId(Str(reward.Key));
      auto count = reward.GetValueToInt();
      if (!parts || !count) continue;
      const bool eventExp = std::find(rules::kEventExpChains.begin(), rules::kEventExpChains.end(), parts->chain) !=
                            rules::kEventExpChains.end();
      if (eventExp)
        exp += static_cast<long long>(rules::TableAmount(rules::kExpChain, parts->level).value_or(0)) * *count;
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
      problems.Add(n.levels, std::to_string(l),
                   "the tasks' event EXP reaches level " + std::to_string(level) +
                       " but the table has no row for level " + std::to_string(l));
    }
  }
  for (int l = level + 1; l <= shape.levelRowsAtLeast; ++l) {
    if (need.count(l) == 0) {
      problems.Add(n.levels, std::to_string(l),
                   "the battle pass needs a row for every level up to " + std::to_string(shape.levelRowsAtLeast));
    }
  }
}

// The season's schedule: every moment of the covered years in exactly one season.
void CheckSchedule(const platform::AssetStore& store, Problems& problems) {
  std::vector<SeasonEventConfig> rows;
  if (!ReadOne(store, kSchedule, problems, [&](const std::string& t) { return ReadSeasonEventConfig(t, rows); }))
    return;
  for (const std::string& fault : CheckSeasonSchedule(rows, kCoverFrom, kCoverUntil))
    problems.Add(kSchedule, "", fault);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].EventID != 100) problems.Add(kSchedule, std::to_string(i + 1), "is not a row of the season event 100");
  }
}

// The battle pass: one reward row per level 1 to 50, a free reward on the first, every reward
// one the pass can pay.
void CheckBattlePass(const Content& content, const platform::AssetStore& store, const std::set<std::string>& defined,
                     Problems& problems) {
  std::vector<BattlePassElementData> rows;
  std::vector<BattlePassLevelData> levels;
  const bool readRows =
      ReadOne(store, kBPElements, problems, [&](const std::string& t) { return ReadBattlePassElementsData(t, rows); });
  const bool readLevels =
      ReadOne(store, kBPLevels, problems, [&](const std::string& t) { return ReadBattlePassLevelData(t, levels); });
  constexpr int kPassLevels = 50;
  if (readRows) {
    if (rows.size() != kPassLevels)
      problems.Add(kBPElements, "", "has " + std::to_string(rows.size()) + " rows, not 50");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const BattlePassElementData& row = rows[i];
      const std::string id = std::to_string(row.BPLevel);
      if (row.BPLevel != static_cast<int>(i) + 1) {
        problems.Add(kBPElements, id, "is row " + std::to_string(i + 1) + "; the rows go in level order from 1");
      }
      for (BPType type : {BPType::Free, BPType::VIP}) {
        if (!row.HasReward(type)) continue;
        const KeyValue& reward = row.Reward(type);
        const std::string track = type == BPType::VIP ? "the VIP reward" : "the free reward";
        const std::string key = Str(reward.Key);
        auto parts = ParseItemId(key);
        const bool eventExp = parts && std::find(rules::kEventExpChains.begin(), rules::kEventExpChains.end(),
                                                 parts->chain) != rules::kEventExpChains.end();
        std::string why;
        if (!eventExp && defined.count(key) == 0 && !IsValidRewardId(content, key, why)) {
          problems.Add(kBPElements, id, track + " \"" + key + "\" " + why);
        }
        const bool currency = eventExp || (parts && rules::IsCurrencyChain(parts->chain));
        auto amount = reward.GetValueToInt();
        const int most = currency ? kBattlePassMaxCurrency : kBattlePassMaxItems;
        if (!amount || *amount <= 0 || *amount > most) {
          problems.Add(kBPElements, id,
                       track + " pays \"" + Str(reward.Value) + "\"; it must be a whole number from 1 to " +
                           std::to_string(most));
        }
      }
    }
    if (rows.empty() || !rows.front().HasReward(BPType::Free)) {
      problems.Add(kBPElements, "1", "has no free reward; the season tutorial claims it");
    }
  }
  if (readLevels) {
    for (int l = 1; l <= kPassLevels; ++l) {
      const bool found = std::any_of(levels.begin(), levels.end(), [&](const auto& row) { return row.BPLevel == l; });
      if (!found) problems.Add(kBPLevels, std::to_string(l), "has no row");
    }
  }
}

// The item names the information bar shows.
void CheckNames(const Content& content, const EventNames& n, const EventTexts& e, Problems& problems) {
  if (!content.Has(text::kLanguage)) return;
  for (const auto& item : e.items) {
    for (const char* what : {"name_", "des_"}) {
      const std::string key = what + Str(item->ID);
      if (content.language.count(key) == 0) problems.Add(n.items, Str(item->ID), "has no text \"" + key + "\"");
    }
  }
}

// Plays the event's tutorial on its first board as a new player gets it: every drill needs its
// items free on its slots, the producer's scripted drops must land where the next drill takes
// them, the recipe must make the oven the tutorial waits for, and the first task must ask for
// what the oven drops.
void CheckEventTutorial(const EventNames& n, const EventShape& shape, const EventTexts& e, Problems& problems) {
  if (shape.tutorial.empty()) return;
  std::map<std::string, const ItemDataBase*> byId;
  for (const auto& item : e.items) byId.emplace(Str(item->ID), item.get());
  using Cell = std::pair<int, int>;
  std::map<Cell, std::string> freeItems;  // slot -> id of a free item
  std::set<Cell> occupied;                // every slot with an item, free or not
  for (const auto& record : e.board) {
    if (!record->Point) continue;
    const Cell cell{record->Point->X, record->Point->Y};
    occupied.insert(cell);
    if (record->ITEM_STATUS == ITEM_STATUS::NONE) freeItems[cell] = Str(record->ID);
  }
  std::map<std::string, std::size_t> scriptedDrops;  // next scripted drop per root
  std::vector<std::string> ingredients;
  std::string lastDrop;
  std::string queued;
  auto name = [](Cell c) { return "(" + std::to_string(c.first) + "," + std::to_string(c.second) + ")"; };
  auto report = [&](const TutorialMove& m, const std::string& message) {
    problems.Add(n.board, "tutorial", std::string(m.step) + ": " + message);
  };
  auto at = [&](Cell c) -> std::string {
    auto it = freeItems.find(c);
    return it == freeItems.end() ? "" : it->second;
  };
  auto take = [&](Cell c) {
    freeItems.erase(c);
    occupied.erase(c);
  };
  auto put = [&](Cell c, const std::string& id) {
    freeItems[c] = id;
    occupied.insert(c);
  };
  // The free slot nearest to `p` in the board's ring order.
  auto nearest = [&](Cell p) -> std::optional<Cell> {
    const int rings = std::max({p.first, rules::kBoardColumns - p.first, p.second, rules::kBoardRows - p.second});
    for (int i = 1; i <= rings; ++i) {
      std::vector<Cell> ring;
      for (int k = 0; k <= i; ++k) ring.emplace_back(p.first + i, p.second + k);
      for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(p.first + i - k, p.second + i);
      for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(p.first - i, p.second + i - k);
      for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(p.first - i + k, p.second - i);
      for (int k = 0; k <= i; ++k) ring.emplace_back(p.first + i, p.second - i + k);
      for (Cell c : ring) {
        const bool onBoard =
            c.first >= 0 && c.first < rules::kBoardColumns && c.second >= 0 && c.second < rules::kBoardRows;
        if (onBoard && occupied.count(c) == 0) return c;
      }
    }
    return std::nullopt;
  };
  auto container = [&](const std::string& id) -> const ItemType8Config* {
    for (const ItemType8Config& c : e.containers) {
      if (Str(c.ItemID) == id) return &c;
    }
    return nullptr;
  };
  for (const TutorialMove& m : shape.tutorial) {
    const Cell from{m.fromX, m.fromY};
    const Cell to{m.toX, m.toY};
    switch (m.move) {
      case Move::kMerge: {
        const std::string source = at(from);
        const std::string target = at(to);
        if (source.empty() || source != target) {
          report(m, "needs two free equal items on " + name(from) + " and " + name(to) + " (found \"" + source +
                        "\" and \"" + target + "\")");
          return;
        }
        const ItemDataBase* item = byId.count(source) ? byId[source] : nullptr;
        const std::string merged = item ? Str(item->MergeID) : "";
        if (merged.empty() || merged == "0") {
          report(m, source + " does not merge");
          return;
        }
        take(from);
        put(to, merged);
        break;
      }
      case Move::kIntoContainer: {
        const std::string source = at(from);
        const ItemType8Config* box = container(at(to));
        if (!box) {
          report(m, "needs a free recipe container on " + name(to));
          return;
        }
        bool fits = false;
        for (int slot = 0; slot < 3 && !fits; ++slot) {
          const std::vector<std::string>* ids = box->SlotIds(slot);
          fits = ids && std::find(ids->begin(), ids->end(), source) != ids->end();
        }
        if (source.empty() || !fits) {
          report(m, "needs a free ingredient of " + Str(box->ItemID) + " on " + name(from) + " (found \"" + source +
                        "\")");
          return;
        }
        ingredients.push_back(source);
        take(from);
        break;
      }
      case Move::kOvenReady: {
        const ItemType8Config* box = container(at(to));
        std::string made;
        if (box) {
          std::vector<std::string> have = ingredients;
          std::sort(have.begin(), have.end());
          for (const ItemType8Receipt& recipe : box->Receipts) {
            std::vector<std::string> wants = recipe.Source;
            std::sort(wants.begin(), wants.end());
            if (wants == have && recipe.Target) made = *recipe.Target;
          }
        }
        if (made != shape.oven) {
          report(m, "the ingredients dropped must make " + shape.oven + " on " + name(to) + " (made \"" + made + "\")");
          return;
        }
        put(to, made);
        break;
      }
      case Move::kTap: {
        const std::string id = at(from);
        const ItemDataBase* item = byId.count(id) ? byId[id] : nullptr;
        if (!item || !IsProducer(*item)) {
          report(m, "needs a free producer on " + name(from) + " (found \"" + id + "\")");
          return;
        }
        // A scripted drop of the producer's root first, else its only drop.
        std::string drop;
        const std::string root = id.substr(0, id.rfind('_'));
        for (const InitItemIDs& row : e.drops) {
          if (Str(row.ItemIDRoots) != root) continue;
          const std::size_t next = scriptedDrops[root]++;
          if (next < row.DropIDs.size()) drop = row.DropIDs[next];
        }
        if (drop.empty() && item->DropItem && item->DropItem->size() == 1) drop = Str(item->DropItem->front().Key);
        const std::optional<Cell> lands = nearest(from);
        if (drop.empty() || !lands) {
          report(m, "the tap on " + id + " has no certain drop or no free slot for it");
          return;
        }
        put(*lands, drop);
        lastDrop = drop;
        break;
      }
      case Move::kFirstTask: {
        const GameTask* task = e.tasks.empty() ? nullptr : e.tasks.front().get();
        bool asks = false;
        if (task) {
          for (const KeyValue& condition : task->CompleteCondition) asks = asks || Str(condition.Key) == lastDrop;
        }
        if (!asks) {
          report(m, "the first task must ask for " + lastDrop + ", which the tutorial makes");
          return;
        }
        for (auto it = freeItems.begin(); it != freeItems.end(); ++it) {
          if (it->second == lastDrop) {
            take(it->first);
            break;
          }
        }
        for (const KeyValue& reward : task->Rewards) {
          const std::string id = Str(reward.Key);
          const ItemDataBase* item = byId.count(id) ? byId[id] : nullptr;
          // Event EXP flies to the level counter; the other board items wait in the queue.
          if (item && item->ItemTypeID != 1023 && item->ItemTypeID != 1123 && queued.empty()) queued = id;
        }
        break;
      }
      case Move::kQueueHead:
        if (queued.empty()) {
          report(m, "the first task gives no board item for the queue step");
          return;
        }
        if (occupied.count(to) != 0) {
          report(m, "the queue step's slot " + name(to) + " must be free by then");
          return;
        }
        put(to, queued);
        break;
    }
  }
}

void CheckOneEvent(const Content& content, const std::filesystem::path& dir, const EventShape& shape,
                   Problems& problems, std::set<std::string>& defined) {
  const EventNames n(shape.prefix);
  platform::AssetStore store(dir);
  platform::SequentialGuidSource guids;
  EventTexts e;
  bool ok = ReadOne(store, n.items, problems, [&](const std::string& t) { return ReadItemData(t, e.items); });
  ok &= ReadOne(store, n.type8, problems, [&](const std::string& t) { return ReadItemType8Data(t, e.containers); });
  ok &= ReadOne(store, n.tasks, problems, [&](const std::string& t) { return ReadTaskData(t, e.tasks); });
  ok &= ReadOne(store, n.levels, problems, [&](const std::string& t) { return ReadLevelData(t, e.levels); });
  ok &= ReadOne(store, n.board, problems, [&](const std::string& t) { return ReadFirstBoardData(t, e.board, guids); });
  ok &= ReadOne(store, n.drops, problems, [&](const std::string& t) { return ReadFirstDropsData(t, e.drops); });
  if (!ok) return;
  for (const auto& item : e.items) defined.insert(Str(item->ID));
  for (const auto& item : e.board) {
    if (defined.count(Str(item->ID)) == 0) problems.Add(n.board, Str(item->ID), "is not an event item");
  }
  if (defined.count(shape.oven) == 0)
    problems.Add(n.items, shape.oven, "the oven the event tutorial looks for is missing");
  // The board's shared rules put these on the event board too: an expired bubble, the
  // time-skip bubble, the stand-in for an unknown id and a high merge's EXP. Without a row
  // each would stay on the board as an item nothing can collect, merge or sell.
  for (const char* shared : kSharedRuleItems) {
    if (shape.sharedRuleItems && defined.count(shared) == 0) {
      problems.Add(n.items, shared, "the board's shared rules make it on the event board, but it is no event item");
    }
  }
  CheckEventItems(n, e, problems);
  // Every event item's picture is in the event's bundle, which the bundle packer makes.
  if (!shape.bundle.empty()) {
    if (auto bundle = platform::BundleFile::Load(dir / "AndroidBundle" / shape.bundle)) {
      for (const auto& item : e.items) {
        if (!bundle->Find("icon_" + Str(item->ID), platform::BundleEntryKind::Sprite)) {
          problems.Add("bundles", Str(item->ID), shape.bundle + " has no picture \"icon_" + Str(item->ID) + "\"");
        }
      }
    } else {
      problems.Add("bundles", shape.bundle,
                   "cannot be read (" + bundle.message() + "); the bundle packer makes it at build time");
    }
  }
  CheckRecipes(n, e, defined, problems);
  CheckTasksMakeable(n, shape, e, defined, problems);
  CheckEventTutorial(n, shape, e, problems);
  CheckLevels(n, shape, e, problems);
  CheckNames(content, n, e, problems);
}

}  // namespace

void CheckEvent(const Content& content, const std::filesystem::path& dir, Problems& problems) {
  std::set<std::string> limited;
  CheckOneEvent(content, dir, EventShape{"Event/EV1", "1008_9_73", "1_6_3", "event1", 0, true, kEvent1Tutorial},
                problems, limited);
  std::set<std::string> season;
  CheckOneEvent(content, dir,
                EventShape{"SeasonEvent/SSEV100", "1108_9_1", "", "ss_event100", 49, true, kSeasonTutorial}, problems,
                season);
  // The season's chains are its own: no chain of event 1 (nor of the main game, checked above),
  // apart from the items the shared rules put on both boards.
  const auto sharedRuleItem = [](const std::string& id) {
    return std::find(kSharedRuleItems.begin(), kSharedRuleItems.end(), id) != kSharedRuleItems.end();
  };
  std::set<int> limitedChains;
  for (const std::string& id : limited) {
    if (auto parts = ParseItemId(id)) limitedChains.insert(parts->chain);
  }
  for (const std::string& id : season) {
    if (sharedRuleItem(id)) continue;
    auto parts = ParseItemId(id);
    if (parts && limitedChains.count(parts->chain) != 0) {
      problems.Add("SeasonEvent/SSEV100_Item_Data", id,
                   "chain " + std::to_string(parts->chain) + " is also a chain of event 1");
    }
  }
  platform::AssetStore store(dir);
  CheckSchedule(store, problems);
  CheckBattlePass(content, store, season, problems);
}

}  // namespace lumidell::content_check
