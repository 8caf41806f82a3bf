// The event board's rules on the board model with the event's policy, bound to an event run
// without a scene: recipe containers, ovens, sealed-to-free items, the bubble gate and the
// event's EXP items. Small inline definitions and recipes, a manual clock.

#include <gtest/gtest.h>

#include <map>

#include "board/model/board_model.h"
#include "events/board/event_board_policy.h"
#include "tests/events/event_rig.h"

namespace lumidell::eventtest {
namespace {

class Purse final : public IBoardAccount {
 public:
  int energy = 10, gems = 0, coins = 0;
  int Energy() const override { return energy; }
  void AddEnergy(int a) override { energy += a; }
  int Gems() const override { return gems; }
  void AddGems(int a) override { gems += a; }
  int Coins() const override { return coins; }
  void AddCoins(int a) override { coins += a; }
};

// Chains: 40_1 ingredients A (40_1_1) and B (40_1_2); 41_1 ingredient C; the container 50_8_1
// (slot 0 takes A or B, slot 1 takes A, slot 2 takes C) merges into 50_8_2; the cake 60_1_1 and
// the pie 61_1_1 are recipe targets; the oven 70_9_1 bakes 60 s and drops 40_1_1.
struct EventBoardRig {
  EventRig rig;
  std::unique_ptr<GameEventDataController> event = rig.Make();
  std::shared_ptr<GameDataEvent> run = std::make_shared<GameDataEvent>();
  std::vector<KeyValue> levels;
  std::string opening;
  std::map<std::string, std::shared_ptr<ItemDataBase>> defs;
  Purse purse;
  DoubleBubbleConfig bubbles;
  std::unique_ptr<EventBoardPolicy> policy;
  std::unique_ptr<BoardModel> model;

  EventBoardRig() {
    run->EventID = 1;
    rig.gameData.CurrentGameEvent = run;
    event->Bind(run);
    policy = std::make_unique<EventBoardPolicy>(
        *event, EventBoardPolicy::MainFacts{{}, [](const std::string&) { return true; }, &bubbles});
    BoardModelParts parts;
    parts.lists = {&run->IIDOnBoard, &run->IIDInInventory, &run->ListItemInQueue, &levels, &opening};
    parts.definitions = [this](const std::string& id) -> std::shared_ptr<const ItemDataBase> {
      auto it = defs.find(id);
      return it == defs.end() ? nullptr : it->second;
    };
    parts.now = [this] { return rig.clock.now; };
    parts.random = &rig.random;
    parts.guids = &rig.guids;
    parts.account = &purse;
    parts.policy = policy.get();
    model = std::make_unique<BoardModel>(std::move(parts));

    Def("40_1_1", 1, 1, "40_1_2");
    Def("40_1_2", 1, 2, "0");
    Def("41_1_1", 1, 1, "0");
    Def("50_8_1", 8, 1, "50_8_2");
    Def("50_8_2", 8, 2, "0");
    Def("60_1_1", 1, 1, "0");
    Def("61_1_1", 1, 1, "0");
    ItemDataBase& oven = Def("70_9_1", 9, 1, "0");
    oven.NumberDropPerStack = 2;
    oven.MaxStack = 1;
    oven.StackRecharge = 60;
    ItemDataBase& producer = Def("71_2_1", 2, 1, "0");
    producer.NumberDropPerStack = 3;
    producer.MaxStack = 2;
    producer.StackRecharge = 600;
    for (int level = 1; level <= 2; ++level) {
      Def("1023_4_" + std::to_string(level), 4, level, "0");
      Def("36_4_" + std::to_string(level), 4, level, "0");
    }
    using Ids = std::vector<std::string>;
    Container({Ids{"40_1_1", "40_1_2"}, Ids{"40_1_1"}, Ids{"41_1_1"}},
              {{"60_1_1", {"40_1_2", "40_1_1", "41_1_1"}}, {"61_1_1", {"40_1_1", "40_1_1", "41_1_1"}}});
  }

  ItemDataBase& Def(const std::string& id, int type, int level, const std::string& mergeID) {
    auto d = std::make_shared<ItemDataBase>();
    d->ID = id;
    d->ItemType = type;
    d->ItemLevel = level;
    d->ItemTypeID = std::stoi(id.substr(0, id.find('_')));
    d->MergeID = mergeID;
    d->DropItem = std::vector<KeyValue>{{"40_1_1", "99"}};
    d->DropItemPoint = std::vector<KeyValue>{{"40_1_1", "5"}};
    defs[id] = d;
    return *d;
  }
  // The recipes of 50_8_1 (and its next level): the slot lists (an absent list for none) and
  // (target, sources) pairs.
  void Container(std::vector<std::optional<std::vector<std::string>>> slots,
                 std::vector<std::pair<std::string, std::vector<std::string>>> recipes) {
    event->ItemType8Configs.clear();
    for (const char* id : {"50_8_1", "50_8_2"}) {
      ItemType8Config config;
      config.ItemID = id;
      slots.resize(3);
      config.Slot1 = slots[0];
      config.Slot2 = slots[1];
      config.Slot3 = slots[2];
      for (const auto& [target, source] : recipes) {
        ItemType8Receipt recipe;
        recipe.Target = target;
        recipe.Source = source;
        config.Receipts.push_back(recipe);
      }
      event->ItemType8Configs.push_back(config);
    }
  }
  ItemRef Put(const std::string& id, Point at, ITEM_STATUS status = ITEM_STATUS::NONE) {
    auto r = std::make_shared<IngameItemData>(id, std::make_shared<Point>(at), rig.guids);
    r->ITEM_STATUS = status;
    run->IIDOnBoard.push_back(r);
    return r;
  }
  void Fill(const std::string& id) {
    for (int i = 0; i < 63; ++i) {
      if (!model->At(Point(i))) Put(id, Point(i));
    }
  }
  std::vector<std::string> Queued() const {
    std::vector<std::string> ids;
    for (const ItemRef& r : run->ListItemInQueue) ids.push_back(r->ID.value_or(""));
    return ids;
  }
};

std::vector<std::string> Slots(const ItemRef& container) {
  return container->Type8SlotIDs
             ? std::vector<std::string>(container->Type8SlotIDs->begin(), container->Type8SlotIDs->end())
             : std::vector<std::string>{};
}

// Ingredients dropped one after another onto a container: the slot each goes into (-1 refused:
// the ingredient stays on the board) and what the container turns into once the last is in.
TEST(EventBoardContainers, IngredientsFillTheLowestFreeSlotAndAFullMatchNamesTheTarget) {
  using Slots3 = std::vector<std::optional<std::vector<std::string>>>;
  struct Case {
    const char* name;
    Slots3 slots;
    std::vector<std::pair<std::string, std::vector<std::string>>> recipes;
    ITEM_STATUS containerStatus;
    std::vector<std::pair<std::string, ITEM_STATUS>> drops;
    std::vector<int> slotTaken;
    std::string target;
  };
  const ITEM_STATUS free = ITEM_STATUS::NONE;
  const Slots3 three = {std::vector<std::string>{"40_1_1", "40_1_2"}, std::vector<std::string>{"40_1_1"},
                        std::vector<std::string>{"41_1_1"}};
  const std::vector<std::pair<std::string, std::vector<std::string>>> cakes = {
      {"60_1_1", {"40_1_2", "40_1_1", "41_1_1"}}, {"61_1_1", {"40_1_1", "40_1_1", "41_1_1"}}};
  const Case cases[] = {
      {"an id two slots take fills the lower one first, then the other, then none",
       three,
       cakes,
       free,
       {{"40_1_1", free}, {"40_1_1", free}, {"40_1_1", free}, {"41_1_1", free}},
       {0, 1, -1, 2},
       "61_1_1"},
      {"the first recipe in order that matches wins",
       three,
       cakes,
       free,
       {{"40_1_2", free}, {"40_1_1", free}, {"41_1_1", free}},
       {0, 1, 2},
       "60_1_1"},
      {"a filled container that matches nothing keeps its slots",
       three,
       {{"60_1_1", {"40_1_2", "40_1_2", "41_1_1"}}},
       free,
       {{"40_1_1", free}, {"40_1_1", free}, {"41_1_1", free}},
       {0, 1, 2},
       ""},
      {"a one-entry recipe matches on slot 0 alone once every used slot is filled",
       three,
       {{"60_1_1", {"40_1_1"}}},
       free,
       {{"40_1_1", free}, {"40_1_1", free}, {"41_1_1", free}},
       {0, 1, 2},
       "60_1_1"},
      {"a slot without a list is not used",
       {std::vector<std::string>{"40_1_1"}, std::nullopt, std::nullopt},
       {{"60_1_1", {"40_1_1"}}},
       free,
       {{"41_1_1", free}, {"40_1_1", free}},
       {-1, 0},
       "60_1_1"},
      {"a cobwebbed container takes ingredients", three, cakes, ITEM_STATUS::COBWEBBED, {{"40_1_1", free}}, {0}, ""},
      {"a carton container takes ingredients", three, cakes, ITEM_STATUS::SEAL_CARTON, {{"40_1_1", free}}, {0}, ""},
      {"a sealed container takes ingredients", three, cakes, ITEM_STATUS::SEAL_TO_NONE, {{"40_1_1", free}}, {0}, ""},
      {"a bubbled container takes nothing", three, cakes, ITEM_STATUS::DOUBLE_BUBBLE, {{"40_1_1", free}}, {-1}, ""},
      {"a bubbled ingredient is not put in", three, cakes, free, {{"40_1_1", ITEM_STATUS::DOUBLE_BUBBLE}}, {-1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventBoardRig rig;
    rig.Container(c.slots, c.recipes);
    const ItemRef container = rig.Put("50_8_1", {3, 3}, c.containerStatus);
    std::string target;
    for (std::size_t i = 0; i < c.drops.size(); ++i) {
      const ItemRef ingredient = rig.Put(c.drops[i].first, {0, static_cast<int>(i)}, c.drops[i].second);
      const BoardOutcome put = rig.model->DropIntoContainer({0, static_cast<int>(i)}, {3, 3});
      EXPECT_EQ(put.ok() ? put.containerSlot : -1, c.slotTaken[i]) << "drop " << i;
      EXPECT_EQ(rig.model->At({0, static_cast<int>(i)}) == nullptr, put.ok()) << "a taken ingredient leaves the board";
      if (put.ok()) target = put.recipeTarget;
    }
    EXPECT_EQ(target, c.target);
    EXPECT_EQ(rig.model->RecipeTarget(*container), c.target);
  }
}

// What goes in comes out: the take-out makes a fresh item of the slot's id on a free cell, or
// in the event's queue on a full board; merging two containers sends both containers'
// ingredients to the event's queue and the result starts empty.
TEST(EventBoardContainers, IngredientsAreNeverLost) {
  EventBoardRig rig;
  const ItemRef container = rig.Put("50_8_1", {3, 3});
  rig.Put("40_1_1", {0, 0});
  rig.Put("41_1_1", {0, 1});
  ASSERT_TRUE(rig.model->DropIntoContainer({0, 0}, {3, 3}).ok());
  ASSERT_TRUE(rig.model->DropIntoContainer({0, 1}, {3, 3}).ok());
  EXPECT_EQ(Slots(container), (std::vector<std::string>{"40_1_1", "", "41_1_1"}));

  const BoardOutcome out = rig.model->TakeOutOfContainer(container, 2);
  ASSERT_TRUE(out.ok());
  ASSERT_TRUE(out.result && out.result->Point);
  EXPECT_EQ(rig.model->At(*out.result->Point), out.result);
  EXPECT_EQ(out.result->ID, "41_1_1");
  EXPECT_EQ(Slots(container), (std::vector<std::string>{"40_1_1", "", ""}));
  EXPECT_EQ(rig.model->TakeOutOfContainer(container, 2).refusal, Refusal::kNothingToDo);

  // Two containers merged: the dragged one's ingredients first, then the target's.
  const ItemRef other = rig.Put("50_8_1", {4, 3});
  other->Type8SlotIDs = FixedArray<std::string>{"40_1_2", "40_1_1", ""};
  const BoardOutcome merged = rig.model->Merge({4, 3}, {3, 3});
  ASSERT_TRUE(merged.ok());
  EXPECT_EQ(merged.result->ID, "50_8_2");
  EXPECT_EQ(Slots(merged.result), std::vector<std::string>{}) << "the merged container starts empty";
  EXPECT_EQ(rig.Queued(), (std::vector<std::string>{"40_1_2", "40_1_1", "40_1_1"}));

  // A full board: what is taken out waits in the queue.
  merged.result->Type8SlotIDs = FixedArray<std::string>{"40_1_2", "", ""};
  rig.Fill("41_1_1");
  const BoardOutcome queued = rig.model->TakeOutOfContainer(merged.result, 0);
  ASSERT_TRUE(queued.ok());
  EXPECT_EQ(queued.queued, queued.result);
  EXPECT_EQ(rig.Queued().back(), "40_1_2");
  EXPECT_EQ(Slots(merged.result), (std::vector<std::string>{"", "", ""}));
}

// Ovens bake side by side on their own clock, then produce on taps for energy like a producer.
TEST(EventBoardOvens, OvensBakeOnTheirClockThenProduceForEnergy) {
  EventBoardRig rig;
  const ItemRef first = rig.Put("70_9_1", {0, 0});
  const ItemRef second = rig.Put("70_9_1", {6, 8});
  EXPECT_EQ(rig.model->Tap({0, 0}).refusal, Refusal::kNoStock) << "an oven not yet baking gives nothing";
  ASSERT_TRUE(rig.model->StartOpening({0, 0}).ok());
  rig.rig.clock.now += 30;
  ASSERT_TRUE(rig.model->StartOpening({6, 8}).ok()) << "ovens do not wait for each other";
  EXPECT_EQ(rig.opening, "");
  rig.rig.clock.now += 29;
  rig.model->Tick();
  EXPECT_EQ(first->UnlockStart, 1);
  EXPECT_EQ(rig.model->Tap({0, 0}).refusal, Refusal::kNoStock) << "still baking";
  rig.rig.clock.now += 1;
  rig.model->Tick();
  EXPECT_EQ(first->UnlockStart, 2);
  EXPECT_EQ(first->CurrentItemCandrop, 2);
  EXPECT_EQ(second->UnlockStart, 1);
  const BoardOutcome drop = rig.model->Tap({0, 0});
  ASSERT_TRUE(drop.ok());
  EXPECT_EQ(drop.spawned.size(), 1u);
  EXPECT_EQ(rig.purse.energy, 9) << "an oven's drop costs energy";
  rig.purse.energy = 0;
  EXPECT_EQ(rig.model->Tap({0, 0}).refusal, Refusal::kNoEnergy);
}

// A sealed-to-free item stays put, and a merge beside it frees it and every sealed-to-free item
// joined to it; cartons beside the freed ones become cobwebs; freed producers get one stack.
TEST(EventBoardSealed, AMergeBesideASealedGroupFreesTheWholeGroup) {
  EventBoardRig rig;
  const ItemRef producer = rig.Put("71_2_1", {3, 4}, ITEM_STATUS::SEAL_TO_NONE);
  const ItemRef joined = rig.Put("41_1_1", {4, 4}, ITEM_STATUS::SEAL_TO_NONE);
  const ItemRef farther = rig.Put("41_1_1", {5, 4}, ITEM_STATUS::SEAL_TO_NONE);
  const ItemRef apart = rig.Put("41_1_1", {5, 6}, ITEM_STATUS::SEAL_TO_NONE);
  const ItemRef carton = rig.Put("41_1_1", {6, 4}, ITEM_STATUS::SEAL_CARTON);
  rig.Put("40_1_1", {0, 0});
  EXPECT_EQ(rig.model->Drop({0, 0}, {3, 4}).refusal, Refusal::kCannotSwap) << "nothing pushes it away";
  EXPECT_EQ(rig.model->Move({3, 4}, {1, 1}).refusal, Refusal::kCannotMove);
  rig.Put("41_1_1", {0, 1});
  EXPECT_FALSE(rig.model->CanMerge({0, 1}, {4, 4})) << "nothing merges onto it";

  rig.Put("40_1_1", {3, 3});
  ASSERT_TRUE(rig.model->Merge({0, 0}, {3, 3}).ok());
  for (const ItemRef& r : {producer, joined, farther}) EXPECT_EQ(r->ITEM_STATUS, ITEM_STATUS::NONE);
  EXPECT_EQ(apart->ITEM_STATUS, ITEM_STATUS::SEAL_TO_NONE) << "not joined to the group";
  EXPECT_EQ(carton->ITEM_STATUS, ITEM_STATUS::COBWEBBED);
  EXPECT_EQ(producer->Stack, 1);
  EXPECT_EQ(producer->CurrentItemCandrop, 3);
}

// Bubbles drop on the event board only once the run's task "1_6_3" is done, read from the run's
// record (so it holds after a restart and a new run starts without them); the event's EXP items
// pay the event, chain 36 the main game.
TEST(EventBoardRules, TheBubbleGateAndTheEventsExp) {
  EventBoardRig rig;
  EXPECT_FALSE(rig.policy->MergeMayDropBubble());
  rig.run->DoneTasks.push_back("1_6_3");
  EXPECT_TRUE(rig.policy->MergeMayDropBubble());
  rig.run->DoneTasks.clear();
  EXPECT_FALSE(rig.policy->MergeMayDropBubble());

  struct Case {
    const char* id;
    BoardGrant::Currency currency;
    int amount;
  };
  for (const Case& c : {Case{"1023_4_1", BoardGrant::Currency::kEventExperience, 1},
                        Case{"1023_4_2", BoardGrant::Currency::kEventExperience, 3},
                        Case{"36_4_2", BoardGrant::Currency::kExperience, 3}}) {
    SCOPED_TRACE(c.id);
    rig.Put(c.id, {2, 2});
    const BoardOutcome got = rig.model->Collect({2, 2});
    ASSERT_TRUE(got.ok());
    ASSERT_EQ(got.grants.size(), 1u);
    EXPECT_EQ(got.grants[0].currency, c.currency);
    EXPECT_EQ(got.grants[0].amount, c.amount);
  }
}

}  // namespace
}  // namespace lumidell::eventtest
