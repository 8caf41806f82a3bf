/*
 * Turns one snapshot of the game into the single next step and changes nothing in the game itself.
 * The Planner's constructor counts what the tasks need and what lies free on the board, picks one
 * recipe per dish and adds its missing ingredients to the needs. Decide then walks a fixed order
 * of rules over those counts and returns the first that applies. The Planner refers to the
 * snapshot and points into its board, so the snapshot must stay alive and unchanged while it is
 * used. The event, season and pass planners stand apart from it: each is an ordered chain of
 * checks on a small state, where the first match wins and the order carries meaning.
 */
#include "app/bot/bot_planner.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/data/game_rules.h"
#include "core/data/item_id.h"

namespace lumidell::app::bot {
namespace {

constexpr int kLowRoom = 6;  // below this many free cells, any spare pair is merged for room
// Limits the steps ProducerLine takes along a merge chain, so that links leading back to
// themselves still end the walk.
constexpr int kChainWalk = 16;

// Zero in both fields stands for an id that did not parse.
struct Parsed {
  int chain = 0;
  int level = 0;
};

Parsed PartsOf(std::string_view id) {
  const auto parts = ParseItemId(id);
  return parts ? Parsed{parts->chain, parts->level} : Parsed{};
}

// Gives 0 for a piece without slots, so MakeRoom can ask it of any piece.
int Filled(const BoardPiece& container) {
  return static_cast<int>(std::count_if(container.slots.begin(), container.slots.end(),
                                        [](const std::string& slot) { return !slot.empty(); }));
}

// A null definition answers false here and in the three helpers below, so the result of Define can
// be passed in unchecked.
bool IsCurrency(const ItemDataBase* d) { return d && d->Kind().IsConsumable(); }
// Chests and the event's ovens: they open (bake) on their clock and then give their stock.
bool IsChest(const ItemDataBase* d) { return d && d->Kind().IsTimed(); }
// Asks whether the item can drop something, not what kind it is. TapCostsEnergy asks for the kind
// as well, so a piece can count as a producer and still be free to tap.
bool IsProducer(const ItemDataBase* d) { return d && d->CanDropItem(); }
// Taps of these cost one energy each; chests and the energy offer are free.
bool TapCostsEnergy(const ItemDataBase* d) { return d && d->Kind().IsProducer() && d->Kind().CostsEnergy(); }

class Planner {
 public:
  explicit Planner(const GameSnapshot& game) : game_(game) {
    for (const OpenTask& task : game.tasks) {
      // Needs add up over the tasks: one task wanting 1 of an id and another wanting 2 give 3.
      for (const TaskNeed& need : task.needs) needed_[need.id] += need.count;
    }
    for (const BoardPiece& piece : game.board) {
      // Cobwebbed items are left out: they can neither be handed in nor spent as the moving half
      // of a merge.
      if (piece.status == ITEM_STATUS::NONE) ++available_[piece.id];
    }
    // Each piece takes one cell whatever its status, so cobwebbed ones reduce the room too.
    freeCells_ = rules::kBoardCells - static_cast<int>(game.board.size());
    // The ingredients a container still lacks for a recipe some task wants count as needs.
    std::map<std::string, int> ingredients;
    // One container at a time per dish, the fullest first: every container of a kind would
    // otherwise hold back the ingredients the others wait for, and nothing would climb.
    std::vector<const BoardPiece*> containers;
    for (const BoardPiece& piece : game.board) {
      if (!piece.recipes.empty()) containers.push_back(&piece);
    }
    // The stable sort keeps board order among equally filled containers, so the same board gives
    // the same choice.
    std::stable_sort(containers.begin(), containers.end(),
                     [](const BoardPiece* a, const BoardPiece* b) { return Filled(*a) > Filled(*b); });
    std::set<std::string> dishes;
    for (const BoardPiece* container : containers) {
      const BoardPiece& piece = *container;
      const BoardPiece::Recipe* recipe = RecipeToFill(piece);
      // The set refuses a dish that a fuller container has already taken. A container without a
      // fitting recipe claims no dish.
      if (!recipe || !dishes.insert(recipe->makes).second) continue;
      recipes_[&piece] = recipe;
      // MakeRoom recognises these made-up tasks by the "container " prefix, so both places must
      // use the same text.
      OpenTask fill{.id = "container " + piece.id};  // never named: see MakeRoom
      for (std::size_t i = 0; i < recipe->sources.size(); ++i) {
        // A slot index past the end of `slots` counts as empty. With sources A, B, C and slots {A,
        // ""}, both B and C are still needed, one each.
        if (i < piece.slots.size() && !piece.slots[i].empty()) continue;
        ++ingredients[recipe->sources[i]];
        fill.needs.push_back({recipe->sources[i], 1});
      }
      containerTasks_.push_back(std::move(fill));
    }
    // Added only after every container has its recipe: RecipeToFill asks Wanted, which reads
    // needed_, so adding ingredients earlier would let one container's choice sway the next one's.
    for (const auto& [id, count] : ingredients) needed_[id] += count;
  }

  // A rule is reached only when those above it found nothing to do or are being avoided. Produce
  // comes last and always has an answer, if only to wait or to report being stuck.
  Action Decide() {
    if (game_.canLevelUp) return Make(ActionKind::ClaimLevel, "the level-up is ready");
    for (const OpenTask& task : game_.tasks) {
      if (task.finishable) {
        Action a = Make(ActionKind::FinishTask, "task " + task.id + " can be finished");
        a.task = task.id;
        return a;
      }
    }
    for (const BoardPiece& piece : game_.board) {
      if (piece.status == ITEM_STATUS::NONE && IsCurrency(Define(piece.id)) &&
          !Avoided(ActionKind::Collect, piece.cell)) {
        return At(ActionKind::Collect, piece.cell, "collect " + piece.id);
      }
    }
    if (auto chest = Chests()) return *chest;
    // Strictly more than kRoomToTap: the item taken fills one cell, and what is left is still
    // enough for a producer tap, which asks for at least kRoomToTap.
    if (game_.queued > 0 && freeCells_ > kRoomToTap && !Avoided(ActionKind::TakeQueue))
      return Make(ActionKind::TakeQueue, "take from the queue");
    if (freeCells_ > kRoomToTap && !Avoided(ActionKind::TakeInventory)) {
      for (std::size_t i = 0; i < game_.inventory.size(); ++i) {
        // The first wanted item in inventory order is taken; what no need calls for stays put
        // away.
        if (Wanted(game_.inventory[i])) {
          Action a = Make(ActionKind::TakeInventory, "take " + game_.inventory[i] + " from the inventory");
          a.item = game_.inventory[i];
          return a;
        }
      }
    }
    // Merging before filling does not eat up a recipe's ingredients: they count in needed_, and
    // BestMerge spends only what lies beyond that.
    if (auto merge = BestMerge(false)) return *merge;
    if (auto ingredient = FillContainer()) return *ingredient;
    return Produce();
  }

  std::string TaskInNeed() const { return StuckTask(); }

 private:
  bool Avoided(ActionKind kind, Point cell = {}) const {
    for (const auto& [k, at] : game_.avoid) {
      if (k != kind) continue;
      // The queue and the inventory have no board cell, so for them the kind alone matches. Every
      // other action is avoided only at the cell where it was tried.
      if (kind == ActionKind::TakeQueue || kind == ActionKind::TakeInventory || at == cell) return true;
    }
    return false;
  }

  // Null when the snapshot has no `define` function; then nothing is seen as a producer, chest or
  // currency.
  const ItemDataBase* Define(std::string_view id) const { return game_.define ? game_.define(id) : nullptr; }

  Action Make(ActionKind kind, std::string why) const {
    Action a;
    a.kind = kind;
    a.why = std::move(why);
    return a;
  }
  Action At(ActionKind kind, Point cell, std::string why) const {
    Action a = Make(kind, std::move(why));
    a.from = cell;
    return a;
  }

  int Needed(const std::string& id) const {
    auto it = needed_.find(id);
    return it == needed_.end() ? 0 : it->second;
  }
  int Available(const std::string& id) const {
    auto it = available_.find(id);
    return it == available_.end() ? 0 : it->second;
  }
  // Zero or less when enough is there, and also zero for an id that nobody asks for and the board
  // lacks. Tests against `> 0` therefore mean a real lack.
  int Shortfall(const std::string& id) const { return Needed(id) - Available(id); }

  // Some open task lacks an item of this chain above `level`.
  bool ClimbsTowardsNeed(int chain, int level) const {
    for (const auto& [id, count] : needed_) {
      const Parsed p = PartsOf(id);
      // With one level-4 item needed and none free, levels 1 to 3 of its chain climb towards it
      // and level 4 does not. Once a level-4 item lies free, none of them do.
      if (p.chain == chain && p.level > level && Shortfall(id) > 0) return true;
    }
    return false;
  }

  // An item worth having on the board: a task lacks it, or it climbs towards what one lacks.
  bool Wanted(const std::string& id) const {
    if (Shortfall(id) > 0) return true;
    const Parsed p = PartsOf(id);
    // Items on a producer's line stay wanted even when no task asks for them, so MakeRoom does not
    // give them away.
    return ClimbsTowardsNeed(p.chain, p.level) || ProducerLine(id);
  }

  // The chain leads to (or is) something that produces: parts, producers, hens.
  bool ProducerLine(const std::string& id) const {
    std::string at = id;
    for (int i = 0; i < kChainWalk && !at.empty(); ++i) {
      const ItemDataBase* d = Define(at);
      if (!d) return false;
      // An item that drops cobwebbed things does not count by its drops; unless its SubType is 1,
      // the walk goes on to what it merges into.
      if ((IsProducer(d) && !d->Kind().DropsCobwebbed()) || d->SubType == 1) return true;
      at = NextInChain(*d);
    }
    return false;
  }

  std::optional<Action> Chests() const {
    for (const BoardPiece& piece : game_.board) {
      const ItemDataBase* d = Define(piece.id);
      if (piece.status != ITEM_STATUS::NONE || !IsChest(d)) continue;
      // unlockStart is read here and in ChestOpeningWait as 0 for closed, 1 while opening and 2
      // once open. An open chest also needs stock and room for what it gives.
      if (piece.unlockStart == 2 && piece.stock > 0 && freeCells_ >= kRoomToTap &&
          !Avoided(ActionKind::TapProducer, piece.cell)) {
        return At(ActionKind::TapProducer, piece.cell, "tap the open chest " + piece.id);
      }
      // Only one chest opens at a time, so a closed one is left alone while another is on its
      // clock.
      if (piece.unlockStart == 0 && !game_.chestOpening && !Avoided(ActionKind::OpenChest, piece.cell)) {
        return At(ActionKind::OpenChest, piece.cell, "open the chest " + piece.id);
      }
    }
    return std::nullopt;
  }

  // The merge a careful player makes now; with `forRoom`, also spare pairs nothing asks for.
  std::optional<Action> BestMerge(bool forRoom) const {
    struct Candidate {
      int priority;
      int level;
      Point from, to;
      std::string id;
    };
    std::optional<Candidate> best;
    // Grouping by id in a sorted map gives the candidates a fixed order, which settles ties below.
    std::map<std::string, std::vector<const BoardPiece*>> free, webbed;
    for (const BoardPiece& piece : game_.board) {
      if (piece.status == ITEM_STATUS::NONE) free[piece.id].push_back(&piece);
      if (piece.status == ITEM_STATUS::COBWEBBED) webbed[piece.id].push_back(&piece);
    }
    for (const auto& [id, pieces] : free) {
      const ItemDataBase* d = Define(id);
      // The last item of a chain has nothing to merge into; currencies are collected and chests
      // opened instead of merged.
      if (!d || NextInChain(*d).empty() || IsCurrency(d) || IsChest(d)) continue;
      const Parsed p = PartsOf(id);
      int priority = 0;
      if (ClimbsTowardsNeed(p.chain, p.level)) {
        priority = 3;
      } else if (ProducerLine(id)) {
        // Producer parts rank below what a task lacks but above merges made only for room, and
        // they are merged even on a roomy board.
        priority = 2;
      } else if (forRoom || freeCells_ < kLowRoom) {
        priority = 1;
      }
      if (priority == 0) continue;
      // Keeps back what is needed at this level. With 3 free and 2 needed, 1 is spare: too few for
      // a pair, yet enough to free a cobwebbed twin.
      const int spare = Available(id) - Needed(id);
      std::optional<std::pair<Point, Point>> pair;
      // A free twin dropped on a cobwebbed one frees it: it costs one free item, not two.
      if (spare >= 1 && webbed.count(id)) {
        pair = std::make_pair(pieces.front()->cell, webbed.at(id).front()->cell);
      } else if (spare >= 2 && pieces.size() >= 2) {
        pair = std::make_pair(pieces[1]->cell, pieces[0]->cell);
      }
      // Each id offers just this one pair. If a cell of it is avoided or the game refuses the
      // merge, the id is passed over this time.
      if (!pair || Avoided(ActionKind::Merge, pair->first) || Avoided(ActionKind::Merge, pair->second)) continue;
      if (game_.canMerge && !game_.canMerge(pair->first, pair->second)) continue;
      // Higher priority wins, then the lower level; a full tie keeps the earlier id. Among
      // priority 2 level 1, priority 3 level 4 and priority 3 level 2, the last is chosen.
      const bool better = !best || priority > best->priority || (priority == best->priority && p.level < best->level);
      if (better) best = Candidate{priority, p.level, pair->first, pair->second, id};
    }
    if (!best) return std::nullopt;
    Action a = At(ActionKind::Merge, best->from, "merge " + best->id);
    a.to = best->to;
    return a;
  }

  // The recipe a free container is being filled for: the first whose result a task wants and
  // whose filled slots hold its own ingredients.
  const BoardPiece::Recipe* RecipeToFill(const BoardPiece& container) const {
    if (container.status != ITEM_STATUS::NONE) return nullptr;
    for (const BoardPiece::Recipe& recipe : container.recipes) {
      // This runs from the constructor before ingredients are added to needed_, so only what the
      // open tasks ask for, and producer lines, make a dish wanted.
      if (!Wanted(recipe.makes)) continue;
      bool fits = true;
      for (std::size_t i = 0; i < container.slots.size() && fits; ++i) {
        const std::string& held = container.slots[i];
        // Slots are compared by position, and those beyond the recipe's sources must be empty. For
        // sources {A, B}, a container holding {"", B} fits and one holding {B, ""} does not.
        fits = held.empty() || (i < recipe.sources.size() && held == recipe.sources[i]);
      }
      if (fits) return &recipe;
    }
    return nullptr;
  }

  // An ingredient of the recipe being filled into the slot it belongs in.
  std::optional<Action> FillContainer() const {
    if (!game_.containerSlot) return std::nullopt;
    for (const auto& [container, recipe] : recipes_) {
      // The shortfall includes the recipe's own ingredients. If a task and the recipe each need
      // one and a single one is free, the shortfall is 1 and the item stays out; with a second one
      // it is 0 and one goes in.
      for (const BoardPiece& piece : game_.board) {
        // An item a task needs as it is stays out until there is one to spare.
        if (&piece == container || piece.status != ITEM_STATUS::NONE || Shortfall(piece.id) > 0) continue;
        if (Avoided(ActionKind::Merge, piece.cell) || Avoided(ActionKind::Merge, container->cell)) continue;
        // A container can have several recipes, so the slot the game names must also be an empty
        // one of the chosen recipe and call for this very item; a negative slot means it does not
        // go in.
        const int slot = game_.containerSlot(piece.cell, container->cell);
        if (slot < 0 || slot >= static_cast<int>(recipe->sources.size())) continue;
        const auto at = static_cast<std::size_t>(slot);
        if (recipe->sources[at] != piece.id || (at < container->slots.size() && !container->slots[at].empty()))
          continue;
        Action a = At(ActionKind::Merge, piece.cell, "put " + piece.id + " into the container " + container->id);
        a.to = container->cell;
        return a;
      }
    }
    return std::nullopt;
  }

  // What a tap on this producer is worth towards `chain`: level-1 units per hundred taps.
  int Yield(const ItemDataBase& d, int chain) const {
    if (!d.DropItem) return 0;
    int units = 0;
    for (const KeyValue& drop : *d.DropItem) {
      const Parsed p = PartsOf(drop.Key.value_or(""));
      const auto weight = drop.GetValueToInt();
      if (!weight || *weight <= 0) continue;
      // A drop from another chain still helps when it is a container whose recipes make something
      // of the wanted chain. It counts by its plain weight, as a level-1 item would.
      if (p.chain != chain) {
        // A container whose recipe makes something of the chain.
        auto makes = game_.containerMakes.find(drop.Key.value_or(""));
        // Only while no free container of that kind waits on the board already.
        const bool onBoard = Available(drop.Key.value_or("")) > 0;
        if (makes != game_.containerMakes.end() && !onBoard &&
            std::any_of(makes->second.begin(), makes->second.end(),
                        [chain](const std::string& id) { return PartsOf(id).chain == chain; })) {
          units += *weight;
        }
        continue;
      }
      // The bounds keep the shift between 0 and 19 and drop ids that did not parse.
      if (p.level <= 0 || p.level > 20) continue;
      // Each level is worth two of the one below: weight 10 at level 3 gives 10 << 2 = 40 units,
      // the same as weight 40 at level 1.
      units += *weight << (p.level - 1);
    }
    return units;
  }

  Action Produce() const {
    std::optional<double> refillAt;
    bool outOfEnergy = false;
    std::set<int> tried;
    std::string looked;  // for the log when nothing can be made
    std::vector<OpenTask> wants = game_.tasks;
    // The tasks' own needs come first, so container ingredients are produced only when no task's
    // chain has a producer ready.
    wants.insert(wants.end(), containerTasks_.begin(), containerTasks_.end());
    for (const OpenTask& task : wants) {
      for (const TaskNeed& need : task.needs) {
        if (Shortfall(need.id) <= 0) continue;
        const int chain = PartsOf(need.id).chain;
        // Each chain is searched once, for the first need that lacks something of it; the board
        // would give the same answer again.
        if (!tried.insert(chain).second) continue;
        const BoardPiece* pick = nullptr;
        int pickYield = 0;
        for (const BoardPiece& piece : game_.board) {
          const ItemDataBase* d = Define(piece.id);
          if (piece.status != ITEM_STATUS::NONE || !IsProducer(d)) continue;
          if (Avoided(ActionKind::TapProducer, piece.cell)) continue;
          const int yield = Yield(*d, chain);
          if (yield <= 0) continue;
          looked += " " + piece.id + " at " + std::to_string(piece.cell.X) + "_" + std::to_string(piece.cell.Y) +
                    " (stock " + std::to_string(piece.stock) + ", refill " +
                    std::to_string(static_cast<long>(piece.refillAt - game_.now)) + " s);";
          if (piece.stock <= 0) {
            if (piece.refills || piece.refillAt > 0) {
              // Keeps the earliest refill among all producers that could help, over all the chains
              // looked at.
              refillAt = std::min(refillAt.value_or(piece.refillAt), piece.refillAt);
            }
            continue;
          }
          if (TapCostsEnergy(d) && game_.energy <= 0) {
            // Only noted, not returned: a producer that costs nothing, or another need, may still
            // give something to do.
            outOfEnergy = true;
            continue;
          }
          // Strictly greater, so the first producer on the board wins among equals.
          if (yield > pickYield) {
            pick = &piece;
            pickYield = yield;
          }
        }
        if (!pick) continue;
        // A need that can be produced but has no room ends the search here: making room comes
        // before looking at later needs.
        if (freeCells_ < kRoomToTap) return MakeRoom(task);
        return At(ActionKind::TapProducer, pick->cell,
                  "tap " + pick->id + " for " + need.id + " (task " + task.id + ")");
      }
    }
    // Reached only when no need had a producer ready to tap. Energy is checked before refills, so
    // a lack of energy sets the length of the wait when both hold.
    if (outOfEnergy) {
      Action a = Make(ActionKind::Wait, "out of energy");
      // The extra second puts the clock past the end of the last period rather than right on it.
      a.seconds = kEnergyWaitUnits * kEnergyPeriod + 1.0;
      return a;
    }
    if (refillAt) {
      Action a = Make(ActionKind::Wait, "the producers are refilling");
      // Never less than a second, so time moves on even when the refill is already due. A refill
      // at 500 seen at 470 waits 31 seconds; one at 460 waits 1.
      a.seconds = std::max(1.0, *refillAt - game_.now + 1.0);
      return a;
    }
    if (auto opening = ChestOpeningWait()) return *opening;
    // What the tasks need may be waiting in the queue or the inventory for a free cell.
    const bool waitingOutside = game_.queued > 0 || std::any_of(game_.inventory.begin(), game_.inventory.end(),
                                                                [this](const std::string& id) { return Wanted(id); });
    // The opposite of the room test in Decide: at this few free cells the queue and inventory
    // rules were skipped, so making room lets them run next time.
    if (waitingOutside && freeCells_ <= kRoomToTap && !game_.tasks.empty()) return MakeRoom(game_.tasks.front());
    Action stuck = Make(ActionKind::Stuck, "nothing on the board can make what the tasks need" +
                                               (looked.empty() ? std::string() : ":" + looked));
    stuck.task = StuckTask();
    return stuck;
  }

  std::optional<Action> ChestOpeningWait() const {
    for (const BoardPiece& piece : game_.board) {
      // For an opening chest, refillAt is read as the moment it opens. One whose time has passed
      // gives no wait, and the first match in board order is used, not the soonest.
      if (piece.unlockStart == 1 && IsChest(Define(piece.id)) && piece.refillAt > game_.now) {
        Action a = Make(ActionKind::Wait, "a chest is opening (an oven baking)");
        a.seconds = piece.refillAt - game_.now + 1.0;
        return a;
      }
    }
    return std::nullopt;
  }

  // The board is full: merge a spare pair, else put away or sell what no task wants.
  Action MakeRoom(const OpenTask& task) const {
    // With `forRoom` set, any spare pair will do, though those that serve a need or a producer
    // still go first.
    if (auto merge = BestMerge(true)) return *merge;
    const BoardPiece* spare = nullptr;
    int spareLevel = std::numeric_limits<int>::max();
    for (const BoardPiece& piece : game_.board) {
      const ItemDataBase* d = Define(piece.id);
      // Producers, chests, SubType 1 items and items without a definition are never given up for
      // room.
      if (piece.status != ITEM_STATUS::NONE || !d || IsProducer(d) || IsChest(d) || d->SubType == 1) continue;
      // Needed is asked as well as Wanted because an item present in just the number required has
      // no shortfall, yet giving it away would create one. Containers holding ingredients stay
      // too.
      if (Wanted(piece.id) || Needed(piece.id) > 0 || Filled(piece) > 0) continue;
      // A piece is ruled out only when both ways of removing it are avoided; one way left keeps it
      // in the running.
      if (Avoided(ActionKind::Store, piece.cell) && Avoided(ActionKind::Sell, piece.cell)) continue;
      const int level = PartsOf(piece.id).level;
      // The lowest level goes first, as it holds the fewest merges; equal levels keep the first on
      // the board.
      if (level < spareLevel) {
        spare = &piece;
        spareLevel = level;
      }
    }
    if (spare && game_.inventoryOpen && !Avoided(ActionKind::Store, spare->cell))
      return At(ActionKind::Store, spare->cell, "store " + spare->id + " to make room");
    if (spare && game_.sellingOpen) return At(ActionKind::Sell, spare->cell, "sell " + spare->id + " to make room");
    Action stuck = Make(ActionKind::Stuck, "the board is full and nothing on it can go");
    // A container's ingredients are wanted for a task: that task is named.
    stuck.task = containerTasks_.empty() || task.id.rfind("container ", 0) != 0 ? task.id : StuckTask();
    return stuck;
  }

  // Names only the game's own tasks, never a container's made-up one. When nothing is lacking, the
  // first task stands in.
  std::string StuckTask() const {
    if (game_.tasks.empty()) return "no_task";
    for (const OpenTask& task : game_.tasks) {
      for (const TaskNeed& need : task.needs) {
        if (Shortfall(need.id) > 0) return task.id;
      }
    }
    return game_.tasks.front().id;
  }

  const GameSnapshot& game_;
  std::map<std::string, int> needed_;
  std::map<std::string, int> available_;
  int freeCells_ = 0;
  // Both pointers lead into the snapshot's board; a container is listed only while it is the one
  // chosen for its dish.
  std::map<const BoardPiece*, const BoardPiece::Recipe*> recipes_;
  std::vector<OpenTask> containerTasks_;
};

}  // namespace

// A missing MergeID and "0" both mean the end of the chain and come back as an empty string.
std::string NextInChain(const ItemDataBase& definition) {
  const std::string next = definition.MergeID.value_or("");
  return next == "0" ? std::string() : next;
}

Action Plan(const GameSnapshot& game) { return Planner(game).Decide(); }

EventAction PlanEventHome(const EventHome& home) {
  const bool over = home.run == EventRun::Over;
  // `started` tells a finished run from one not yet begun: the same cooldown without it means
  // waiting for the first start.
  if (home.started && (home.run == EventRun::Cooldown || home.run == EventRun::Ready)) {
    return {EventMove::Done, 0, "the run was claimed"};
  }
  if (home.run == EventRun::Cooldown) {
    return {EventMove::Wait, home.cooldownRemaining + 1.0, "the event cools down"};
  }
  if (home.run == EventRun::Running) {
    if (home.homeWait > 0) {
      // Capped at the run's end, so time at home does not go far past it: a wait of 600 seconds
      // with 120 left in the run becomes 121.
      return {EventMove::Wait, std::min(home.homeWait, home.runRemaining + 1.0), "the event board waits for time"};
    }
    // Both flags are needed; with no tasks left but `tasksDone` unset, the bot goes on to the
    // event.
    if (!home.tasksLeft && home.tasksDone) {
      return {EventMove::Wait, home.runRemaining + 1.0, "the event's tasks are all done; the run's end"};
    }
  }
  // The event panel's own buttons come first; whatever lies over the button to press is closed.
  if (home.buttonCovered) return {EventMove::ClosePanel, 0, "a panel covers the button to press"};
  // Cooldown has returned above, so outside a running event the open panel is there either to
  // claim a finished run or to start a new one.
  if (home.eventPanelOpen && home.run != EventRun::Running) {
    return over ? EventAction{EventMove::Claim, 0, "the run is over"} : EventAction{EventMove::Start, 0, "start a run"};
  }
  if (home.eventPanelOpen) return {EventMove::ClosePanel, 0, "the event panel covers the event button"};
  return {EventMove::PressEvent, 0, over ? "the run is over: its panel" : "to the event"};
}

SeasonAction PlanSeasonHome(const SeasonHome& home) {
  if (home.goalReached) return {SeasonMove::Done, 0, "the season's level and free rewards were reached"};
  if (!home.running && home.announced) {
    // At least one second, even if the announced start has already passed.
    return {SeasonMove::Wait, std::max(1.0, home.startsIn + 1.0), "the season is announced; its start"};
  }
  if (!home.running) return {SeasonMove::NoSeason, 0, "no season runs now"};
  if (home.homeWait > 0) return {SeasonMove::Wait, home.homeWait, "the season board waits for time"};
  // Tested before the intro, so `buttonCovered` must not count the intro itself as a cover: it
  // would then be closed and never played.
  if (home.buttonCovered) return {SeasonMove::ClosePanel, 0, "a panel covers the button to press"};
  if (home.introOpen) return {SeasonMove::PlayIntro, 0, "the season's intro"};
  return {SeasonMove::PressSeason, 0, "to the season"};
}

PassAction PlanSeasonPass(const SeasonPass& pass) {
  std::vector<int> due;
  for (int level : pass.claimable) {
    if (level <= kSeasonGoalLevel) due.push_back(level);
  }
  // Lowest level first, one claim per call. With a goal of 5 and levels 5, 2 and 7 claimable, 2 is
  // claimed, then 5, and 7 is left alone.
  std::sort(due.begin(), due.end());
  for (int level : due) {
    // A level already pressed and still claimable was not paid. This is checked for every due
    // level before any new claim, so no reward is pressed twice.
    if (std::find(pass.pressed.begin(), pass.pressed.end(), level) != pass.pressed.end()) {
      return {PassMove::Stuck, level,
              "the free reward of level " + std::to_string(level) + " was pressed but not paid"};
    }
  }
  // What lies over the pass is closed before the pass is opened or pressed.
  if (!due.empty() && pass.otherPanelOpen) return {PassMove::ClosePass, 0, "a panel lies over the pass"};
  if (!due.empty() && !pass.passOpen) return {PassMove::OpenPass, 0, "a free reward to claim"};
  if (!due.empty()) {
    return {PassMove::Claim, due.front(), "claim the free reward of level " + std::to_string(due.front())};
  }
  // Reached only with nothing due, so the goal level alone does not end the season while a free
  // reward up to it waits.
  if (pass.level >= kSeasonGoalLevel) {
    return {PassMove::Done, 0, "level " + std::to_string(pass.level) + " with its free rewards claimed"};
  }
  // The board can be played only once the pass and other panels are gone; the next call then
  // answers Play.
  if (pass.passOpen || pass.otherPanelOpen) return {PassMove::ClosePass, 0, "nothing more to claim; back to the board"};
  return {PassMove::Play, 0, "play the season board"};
}

std::string TaskInNeed(const GameSnapshot& game) { return Planner(game).TaskInNeed(); }

}  // namespace lumidell::app::bot
