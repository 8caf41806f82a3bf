// Whether a player can finish the content: for every task, what they certainly hold by then
// (the first board, rewards and room gifts of the tasks before it, level rewards up to the
// level gates passed), what that lets them make again and again (producers, their drops, merges
// of those), whether that covers the task's items, and whether the experience paid on the way
// reaches each level gate. Then a rough per-room count of producer taps.

#include <cmath>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"
#include "tools/content_check/task_graph.h"

namespace lumidell::content_check {
namespace {

int Count(const std::optional<std::string>& text) {
  KeyValue probe("", text.value_or(""));
  auto value = probe.GetValueToInt();
  return value ? value.value() : 0;
}

bool IsRoomTask(const GameTask& task) { return task.TaskType == 4 || task.TaskType == 5; }

// The room a room or house task opens ("" for none).
std::string OpenedRoom(const GameTask& task) {
  if (!Str(task.NewRoomID).empty()) return Str(task.NewRoomID);
  if (!Str(task.NewApartmentID).empty()) return Str(task.NewApartmentID) + "_ROOM0";
  return "";
}

// The room of a furniture task ("" when FunitureID has no room part).
std::string TaskRoom(const GameTask& task) {
  const std::string& furniture = Str(task.FunitureID);
  const auto first = furniture.find('_');
  if (first == std::string::npos) return "";
  const auto second = furniture.find('_', first + 1);
  return furniture.substr(0, second);
}

int LevelGate(const GameTask& task) {
  int gate = 0;
  for (const KeyValue& requirement : task.UnlockRequirements) {
    if (Str(requirement.Key) == "2") gate = std::max(gate, Count(requirement.Value));
  }
  return gate;
}

// A producer that keeps producing: it refills by itself and does not vanish when empty.
bool IsRenewable(const ItemDataBase& item) {
  if (item.SubType == 1 && item.SubTypeRecharge > 0) return true;
  if (!Str(item.DropItemLastID).empty()) return false;
  const ItemKind kind = item.Kind();
  // Refilled whole whenever it is empty, with drops that arrive free.
  if (kind.RefilledWhole() && !kind.DropsCobwebbed()) return true;
  return kind.RefillsStepByStep() && item.StackRecharge > 0;
}

bool CostsEnergy(const ItemDataBase& item) { return item.Kind().IsProducer() && item.Kind().CostsEnergy(); }

const std::vector<KeyValue>& DropsOf(const ItemDataBase& item) {
  static const std::vector<KeyValue> kNone;
  if (item.CanDropItem() && item.DropItem) return *item.DropItem;
  if (item.SubType == 1 && item.SubTypeDrop) return *item.SubTypeDrop;
  return kNone;
}

// Level-1 units a tap yields towards an item of `chain` at `level` (drops above that level
// cannot be split, so they do not count).
double UnitsPerTap(const ItemDataBase& producer, int chain, int level) {
  double units = 0;
  for (const KeyValue& drop : DropsOf(producer)) {
    auto key = ParseItemId(Str(drop.Key));
    if (key && key->chain == chain && key->level <= level)
      units += Count(drop.Value) / 100.0 * std::ldexp(1.0, key->level - 1);
  }
  return units;
}

struct Availability {
  std::map<int, std::map<int, long long>> units;  // bounded stock: chain -> level -> count
  std::set<std::string> renewable;                // items that can be made again and again
  std::vector<const ItemDataBase*> producers;     // renewable producers at hand

  // The most of `id` that the bounded stock can give by merging up.
  long long BoundedCount(const ItemKey& key) const {
    if (key.level < 1) return 0;
    auto chain = units.find(key.chain);
    if (chain == units.end()) return 0;
    double total = 0;
    for (const auto& [level, count] : chain->second) {
      if (level <= key.level) total += static_cast<double>(count) * std::ldexp(1.0, level - 1);
    }
    const double count = total / std::ldexp(1.0, key.level - 1);
    // Absurd levels or counts in a broken text must not overflow the conversion.
    return std::isfinite(count) ? static_cast<long long>(std::min(count, 1e15)) : 0;
  }
};

class Progress {
 public:
  Progress(const Content& content, Problems& problems)
      : content_(content), problems_(problems), graph_(BuildTaskGraph(content)) {
    for (const auto& house : content.houses) {
      for (const auto& room : house->Rooms) rooms_.push_back(room.get());
    }
    for (const auto& task : content.tasks) {
      const std::string opened = OpenedRoom(*task);
      if (IsRoomTask(*task) && !opened.empty()) openerOf_.emplace(opened, Str(task->TaskID));
    }
  }

  void Run(std::string& summary) {
    for (const std::string& id : graph_.order) {
      const GameTask* task = content_.Task(id);
      if (task == nullptr) continue;
      const Availability& at = available_[id] = AvailableBefore(id);
      if (!IsRoomTask(*task)) {
        CheckItemsReachable(*task, at);
        CheckRoomOpenedBefore(*task);
      }
      CheckLevelGate(*task);
    }
    CheckTierOrder();
    summary = Summary();
  }

 private:
  void AddBounded(Availability& at, const std::string& id, long long count) {
    const ItemDataBase* item = content_.Item(id);
    if (item == nullptr || count <= 0 || item->ItemLevel < 1) return;
    at.units[item->ItemTypeID][item->ItemLevel] += count;
  }

  // What the player holds once every ancestor of `taskId` is done.
  Availability AvailableBefore(const std::string& taskId) {
    Availability at;
    for (const ItemRef& record : content_.firstBoard) {
      if (record->ITEM_STATUS == ITEM_STATUS::NONE || record->ITEM_STATUS == ITEM_STATUS::COBWEBBED) {
        AddBounded(at, Str(record->ID), 1);
      }
    }
    int gate = 1;
    for (const std::string& done : graph_.ancestors[taskId]) {
      const GameTask* task = content_.Task(done);
      if (task == nullptr) continue;
      gate = std::max(gate, LevelGate(*task));
      for (const KeyValue& reward : task->Rewards) {
        auto key = ParseItemId(Str(reward.Key));
        if (key && !rules::IsCurrencyChain(key->chain)) AddBounded(at, Str(reward.Key), Count(reward.Value));
      }
      if (const DecoRoomData* room = content_.Room(OpenedRoom(*task)); room != nullptr) {
        for (const KeyValue& gift : room->Gift1) AddBounded(at, Str(gift.Key), Count(gift.Value));
      }
    }
    // The level gates passed so far mean the rewards of every level below were claimed.
    for (const PlayerLevelData& row : content_.levels) {
      if (row.Level >= gate) continue;
      for (const KeyValue& reward : row.Rewards) {
        auto key = ParseItemId(Str(reward.Key));
        if (key && !rules::IsCurrencyChain(key->chain)) AddBounded(at, Str(reward.Key), 1);
      }
    }
    // Producers the bounded stock holds or merges into, then everything they make.
    std::vector<const ItemDataBase*> pending;
    for (const auto& item : content_.items) {
      if (IsRenewable(*item) && at.BoundedCount({item->ItemTypeID, item->ItemType, item->ItemLevel}) >= 1) {
        pending.push_back(item.get());
      }
    }
    std::set<const ItemDataBase*> seen(pending.begin(), pending.end());
    while (!pending.empty()) {
      const ItemDataBase* producer = pending.back();
      pending.pop_back();
      at.producers.push_back(producer);
      for (const KeyValue& drop : DropsOf(*producer)) {
        for (const ItemDataBase* made = content_.Item(Str(drop.Key)); made != nullptr;
             made = content_.Item(Str(made->MergeID))) {
          if (!at.renewable.insert(Str(made->ID)).second) break;
          if (IsRenewable(*made) && seen.insert(made).second) pending.push_back(made);
        }
      }
    }
    return at;
  }

  void CheckItemsReachable(const GameTask& task, const Availability& at) {
    for (const KeyValue& condition : task.CompleteCondition) {
      const std::string& id = Str(condition.Key);
      auto key = ParseItemId(id);
      if (!key || content_.Item(id) == nullptr) continue;  // reported with the task
      if (at.renewable.count(id) != 0 || at.BoundedCount(*key) >= Count(condition.Value)) continue;
      problems_.Add(text::kTasks, Str(task.TaskID),
                    "asks for " + id + " x" + Str(condition.Value) +
                        ", which nothing the player has by then can make (no producer of chain " +
                        std::to_string(key->chain) + ")");
    }
  }

  void CheckRoomOpenedBefore(const GameTask& task) {
    const std::string room = TaskRoom(task);
    if (room.empty() || room == "CH0_ROOM0") return;
    auto opener = openerOf_.find(room);
    const auto& before = graph_.ancestors[Str(task.TaskID)];
    if (opener == openerOf_.end() || before.count(opener->second) == 0) {
      problems_.Add(text::kTasks, Str(task.TaskID), "can come up before its room " + room + " is opened");
    }
  }

  long long ExpOf(const GameTask& task) const {
    long long exp = 0;
    for (const KeyValue& reward : task.Rewards) {
      auto key = ParseItemId(Str(reward.Key));
      if (key && key->chain == rules::kExpChain) {
        exp += static_cast<long long>(rules::TableAmount(key->chain, key->level).value_or(0)) * Count(reward.Value);
      }
    }
    // Every merge to level 5 or more spawns one experience item.
    for (const KeyValue& condition : task.CompleteCondition) {
      auto key = ParseItemId(Str(condition.Key));
      if (key && key->level >= 5)
        exp += static_cast<long long>(Count(condition.Value)) * ((1LL << std::min(key->level - 4, 20)) - 1);
    }
    return exp;
  }

  long long ExpToReach(int level) const {
    long long need = 0;
    for (const PlayerLevelData& row : content_.levels) {
      if (row.Level < level) need += row.Exp;
    }
    return need;
  }

  void CheckLevelGate(const GameTask& task) {
    const int gate = LevelGate(task);
    if (gate <= 1) return;
    long long earned = 0;
    for (const std::string& done : graph_.ancestors[Str(task.TaskID)]) {
      if (const GameTask* before = content_.Task(done)) earned += ExpOf(*before);
    }
    const long long need = ExpToReach(gate);
    if (earned < need) {
      problems_.Add(text::kTasks, Str(task.TaskID),
                    "needs level " + std::to_string(gate) + " (" + std::to_string(need) +
                        " experience in all) but the tasks before it pay about " + std::to_string(earned));
    }
  }

  // Tier thresholds are progress marks: each must come after the one before.
  void CheckTierOrder() {
    if (!content_.Has(text::kClassify)) return;
    const auto& thresholds = content_.classify.TaskThresholds;
    for (std::size_t i = 1; i < thresholds.size(); ++i) {
      if (graph_.ancestors[thresholds[i]].count(thresholds[i - 1]) == 0) {
        problems_.Add(text::kClassify, thresholds[i], "must come after " + thresholds[i - 1] + " in TaskThresholds");
      }
    }
  }

  // The best renewable producer for an item, and its taps per level-1 unit.
  const ItemDataBase* BestProducer(const Availability& at, int chain, int level, double& units) const {
    const ItemDataBase* best = nullptr;
    units = 0;
    for (const ItemDataBase* producer : at.producers) {
      const double u = UnitsPerTap(*producer, chain, level);
      if (u > units) {
        units = u;
        best = producer;
      }
    }
    return best;
  }

  std::string Name(const std::string& key, const std::string& fallback) const {
    auto it = content_.language.find(key);
    return it == content_.language.end() ? fallback : it->second;
  }

  std::string Summary() {
    std::ostringstream out;
    long long exp = 0;
    for (const DecoRoomData* room : rooms_) {
      const std::string& roomId = Str(room->RoomID);
      std::vector<const GameTask*> tasks;
      for (const std::string& id : graph_.order) {
        const GameTask* task = content_.Task(id);
        if (task != nullptr && !IsRoomTask(*task) && TaskRoom(*task) == roomId) tasks.push_back(task);
      }
      std::ostringstream lines;
      std::map<const ItemDataBase*, double> producerTaps;
      std::map<int, double> chainUnits;
      std::map<int, const ItemDataBase*> chainProducer;
      for (const GameTask* task : tasks) {
        const Availability& at = available_[Str(task->TaskID)];
        double taps = 0;
        std::string asks;
        for (const KeyValue& condition : task->CompleteCondition) {
          asks += (asks.empty() ? "" : ", ") + Str(condition.Key) + " x" + Str(condition.Value);
          auto key = ParseItemId(Str(condition.Key));
          if (!key) continue;
          double units = 0;
          const ItemDataBase* producer = BestProducer(at, key->chain, key->level, units);
          if (producer == nullptr) continue;
          const double need = Count(condition.Value) * std::ldexp(1.0, key->level - 1);
          if (!std::isfinite(need) || !std::isfinite(units)) continue;
          taps += need / units;
          chainUnits[key->chain] += need;
          chainProducer[key->chain] = producer;
        }
        exp += ExpOf(*task);
        lines << "  " << std::left << std::setw(8) << Str(task->TaskID) << std::setw(17) << Str(task->FunitureID)
              << std::setw(40) << asks << "about " << std::llround(std::min(taps, 1e12)) << " taps\n";
      }
      // A producer drops several chains at once; the chain that needs the most taps sets its
      // count and the others come along.
      for (const auto& [chain, units] : chainUnits) {
        const ItemDataBase* producer = chainProducer[chain];
        double perTap = UnitsPerTap(*producer, chain, 99);
        producerTaps[producer] = std::max(producerTaps[producer], units / perTap);
      }
      double total = 0;
      double energy = 0;
      for (const auto& [producer, taps] : producerTaps) {
        total += taps;
        if (CostsEnergy(*producer)) energy += taps;
      }
      out << "Room " << roomId << " \"" << Name("NAME_" + roomId, roomId) << "\"";
      if (auto opener = openerOf_.find(roomId); opener != openerOf_.end()) {
        const GameTask* task = content_.Task(opener->second);
        out << ", opened by " << opener->second << " at level " << (task ? LevelGate(*task) : 0);
      }
      out << ": " << tasks.size() << " tasks, about " << std::llround(std::min(total, 1e12)) << " producer taps ("
          << std::llround(std::min(energy, 1e12)) << " cost energy)\n"
          << lines.str() << "  experience paid up to here: " << exp << "\n";
    }
    return out.str();
  }

  const Content& content_;
  Problems& problems_;
  TaskGraph graph_;
  std::vector<const DecoRoomData*> rooms_;
  std::map<std::string, std::string> openerOf_;    // room id -> the task that opens it
  std::map<std::string, Availability> available_;  // what the player holds before each task
};

}  // namespace

void CheckProgress(const Content& content, Problems& problems, std::string& summary) {
  if (!content.Has(text::kTasks) || !content.Has(text::kItems)) return;
  Progress(content, problems).Run(summary);
}

}  // namespace lumidell::content_check
