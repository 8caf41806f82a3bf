// The board's rules on the model alone: small inline definitions, a manual clock, scripted or
// seeded rolls, no scene.

#include "board/model/board_model.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace lumidell {
namespace {

// Rolls in the order given; 99 once they run out (no bubble, no time skip).
class ScriptedRandom final : public platform::IRandom {
 public:
  std::deque<int> rolls;
  // The upper bound is exclusive, so an empty script answers hi - 1, which is 99 for a roll from 0
  // to 100. A scripted value outside the range is clamped: 50 asked of (0, 3) gives 2. The inner
  // max keeps the clamp's bounds in order when hi is not above lo.
  int Range(int lo, int hi) override {
    if (rolls.empty()) return std::max(lo, hi - 1);
    const int r = rolls.front();
    rolls.pop_front();
    return std::clamp(r, lo, std::max(lo, hi - 1));
  }
  // Float rolls take nothing from the script, so `rolls` has to list integer rolls alone, in the
  // order the model asks for them.
  float Range(float lo, float) override { return lo; }
  float Value() override { return 0.0f; }
};

// The balances are public so that a test can set them before a command and read them after it.
// There is no floor at zero here: refusing what cannot be paid is the model's job, and an
// overspend would show as a negative number.
class Account final : public IBoardAccount {
 public:
  int energy = 10, gems = 0, coins = 0;
  int Energy() const override { return energy; }
  void AddEnergy(int a) override { energy += a; }
  int Gems() const override { return gems; }
  void AddGems(int a) override { gems += a; }
  int Coins() const override { return coins; }
  void AddCoins(int a) override { coins += a; }
};

// The model works on this struct's own lists through pointers, so a test can edit `board` directly
// and the model sees it. The lambdas capture `this`, which means a Rig must stay where it was
// built; a moved one would leave them pointing at the old object. The members the model points to
// are declared before it and so outlive it.
struct Rig {
  std::vector<ItemRef> board, inventory, queue;
  std::vector<KeyValue> levels;
  std::string opening;
  std::map<std::string, std::shared_ptr<ItemDataBase>> defs;
  // Seconds. The start is high enough that stamps set thousands of seconds back, such as now -
  // 6000, stay positive.
  double now = 100000;
  ScriptedRandom scripted;
  std::unique_ptr<platform::SeededRandom> seeded;
  platform::SequentialGuidSource guids;
  Account account;
  // The bubble gate starts closed, so merges leave no bubble unless a test opens it. The first
  // producer task counts as done, which selects the ordinary stack rule for merge results.
  bool bubbles = false, firstTaskDone = true;
  std::vector<std::string> wanted;
  DoubleBubbleConfig bubbleConfig;
  std::vector<InitItemIDs> firstDrops;
  int inventorySlots = 3;
  std::unique_ptr<MainBoardPolicy> policy;
  std::unique_ptr<BoardModel> model;

  // With a seed the model rolls from a seeded generator; without one it reads `scripted`, whose
  // rolls a test may fill in after construction.
  explicit Rig(std::optional<std::uint64_t> seed = std::nullopt) {
    if (seed) seeded = std::make_unique<platform::SeededRandom>(*seed);
    // The facts are read when the policy asks, not copied here, so changing `bubbles`, `wanted` or
    // `inventorySlots` after construction takes effect. The bubble settings and first drops are
    // passed by address for the same result.
    policy = std::make_unique<MainBoardPolicy>(MainBoardPolicy::Facts{
        [this] { return bubbles; },
        [this](const std::string& id) { return std::find(wanted.begin(), wanted.end(), id) != wanted.end(); },
        [this](const std::string&) { return firstTaskDone; },
        [this] { return inventorySlots; },
        {},
        {},
        {},
        &bubbleConfig,
        &firstDrops});
    BoardModelParts parts;
    parts.lists = {&board, &inventory, &queue, &levels, &opening};
    // An id without a definition yields null, which is how the tests for unknown ids reach the
    // model's replacement rule. The pointer handed out is the one stored in `defs`, so a price
    // edited there later belongs to the same object.
    parts.definitions = [this](const std::string& id) -> std::shared_ptr<const ItemDataBase> {
      auto it = defs.find(id);
      return it == defs.end() ? nullptr : it->second;
    };
    parts.now = [this] { return now; };
    // The cast gives both branches of the conditional one type; a SeededRandom pointer and a
    // ScriptedRandom pointer have no common type by themselves.
    parts.random = seeded ? static_cast<platform::IRandom*>(seeded.get()) : &scripted;
    parts.guids = &guids;
    parts.account = &account;
    parts.policy = policy.get();
    model = std::make_unique<BoardModel>(std::move(parts));
    // A plain chain 1_1_1 .. 1_1_6, the EXP chain, coins and the expired-bubble coins.
    for (int level = 1; level <= 6; ++level) {
      // Levels 1 to 5 name the next level as their merge result, and level 6 gets "0". That makes
      // 1_1_6 an item that swaps with its twin instead of merging, which is why the tests use it
      // as filler.
      Def("1_1_" + std::to_string(level), 1, level, level < 6 ? "1_1_" + std::to_string(level + 1) : "0");
    }
    for (int level = 1; level <= 5; ++level) {
      Def("36_4_" + std::to_string(level), 4, level, level < 5 ? "36_4_" + std::to_string(level + 1) : "0");
    }
    Def("20_4_1", 4, 1, "20_4_2");
    Def("20_4_2", 4, 2, "");
    Def("27_4_1", 4, 1, "");
    Def("35_4_1", 4, 1, "");
  }

  // The returned reference points into the object held by `defs`. Adding other ids leaves it
  // valid, but defining the same id again replaces the object and the old reference may dangle.
  // The fields set below are enough for a plain item; tests add the rest through the reference.
  ItemDataBase& Def(const std::string& id, int type, int level, const std::string& mergeID) {
    auto d = std::make_shared<ItemDataBase>();
    d->ID = id;
    d->ItemType = type;
    d->ItemLevel = level;
    // The chain number is the part before the first underscore: "36_4_2" gives 36. std::stoi
    // throws if the id does not begin with a number.
    d->ItemTypeID = std::stoi(id.substr(0, id.find('_')));
    d->MergeID = mergeID;
    // A single entry means that a drop from the table is 1_1_1 whatever the roll, so tests can
    // name the dropped item without scripting one.
    d->DropItem = std::vector<KeyValue>{{"1_1_1", "99"}};
    d->DropItemPoint = std::vector<KeyValue>{{"1_1_1", "5"}};
    defs[id] = d;
    return *d;
  }
  // A producer of `type` with 2 drops per stack, 3 stacks, a 600 s recharge, and its next level.
  ItemDataBase& Producer(const std::string& id, int type, const std::string& mergeID = "") {
    ItemDataBase& d = Def(id, type, 1, mergeID);
    // Two drops in each of three stacks make a full stock of 6, the number the recharge, chest and
    // time skip tests count on.
    d.NumberDropPerStack = 2;
    d.MaxStack = 3;
    d.StackRecharge = 600;
    return d;
  }
  // Goes round the model: neither the definition nor the cell is checked. Tests use that to place
  // unknown ids and even two records on one cell. The returned pointer is the record on the board
  // itself, so later changes made in place can be read through it.
  ItemRef Put(const std::string& id, Point at, ITEM_STATUS status = ITEM_STATUS::NONE) {
    auto r = std::make_shared<IngameItemData>(id, std::make_shared<Point>(at), guids);
    r->ITEM_STATUS = status;
    board.push_back(r);
    return r;
  }
  // Occupied cells are skipped, so a test places its own items first and fills the remainder
  // afterwards. The loop runs over the array indices 0 to 62.
  void Fill(const std::string& id) {
    for (int i = 0; i < 63; ++i) {
      if (!model->At(Point(i))) Put(id, Point(i));
    }
  }
  // Counts by id whatever the status, so a bubble holding a copy of an item counts as one more of
  // that item.
  int CountOf(const std::string& id) const {
    return static_cast<int>(std::count_if(board.begin(), board.end(), [&](const ItemRef& r) { return r->ID == id; }));
  }
};

// There is no default case, so a compiler that warns about unhandled enum values can point here
// when a status is added. The "?" covers a value outside the enum.
const char* Name(ITEM_STATUS s) {
  switch (s) {
    case ITEM_STATUS::NONE: return "free";
    case ITEM_STATUS::DOUBLE_BUBBLE: return "bubble";
    case ITEM_STATUS::COBWEBBED: return "cobweb";
    case ITEM_STATUS::SEAL_CARTON: return "carton";
    case ITEM_STATUS::SEAL_TO_NONE: return "sealed";
  }
  return "?";
}

// The roles are independent flags, not a hierarchy. Type 1 reports an energy cost although it is
// no producer, type 7 is a producer without one, and a chest is timed but does not count as a
// producer.
TEST(BoardModelKind, EachTypeHasItsRoles) {
  struct Row {
    int type;
    bool producer, energy, step, whole, chest, consumable, timed;
  };
  const Row rows[] = {
      {1, false, true, false, false, false, false, false}, {2, true, true, true, false, false, false, false},
      {3, true, true, false, true, false, false, false},   {4, false, true, false, false, false, true, false},
      {5, true, true, false, true, false, false, false},   {6, false, false, false, false, true, false, true},
      {7, true, false, true, false, false, false, false},  {9, false, true, false, false, false, false, true},
  };
  for (const Row& r : rows) {
    const ItemKind k(r.type);
    SCOPED_TRACE(r.type);
    EXPECT_EQ(k.IsProducer(), r.producer);
    EXPECT_EQ(k.CostsEnergy(), r.energy);
    EXPECT_EQ(k.RefillsStepByStep(), r.step);
    EXPECT_EQ(k.RefilledWhole(), r.whole);
    EXPECT_EQ(k.IsChest(), r.chest);
    EXPECT_EQ(k.IsConsumable(), r.consumable);
    EXPECT_EQ(k.IsTimed(), r.timed);
  }
  // Types 3 and 5 have identical rows in the table above; the cobweb on what they drop is what
  // tells them apart here.
  EXPECT_TRUE(ItemKind(5).DropsCobwebbed());
  EXPECT_FALSE(ItemKind(3).DropsCobwebbed());
}

// What a drop of one "1_1_2" onto another does, for every status pair.
TEST(BoardModelMerge, EveryStatusPair) {
  // The two refusals name different culprits: kRefusedMove means the dragged item may not leave
  // its cell, kRefusedSwap means the item on the target cell may not be pushed away.
  enum class Then { kMerge, kSwap, kRefusedMove, kRefusedSwap };
  struct Row {
    ITEM_STATUS dragged, target;
    Then then;
  };
  using S = ITEM_STATUS;
  // Merging is not symmetric: a free item merges onto its cobwebbed twin, yet the cobwebbed one
  // cannot be dragged onto the free one. A bubble does not merge at all, so its drop falls through
  // to a swap, and that fails when the target is a cobweb, which has to stay in place.
  const Row rows[] = {
      {S::NONE, S::NONE, Then::kMerge},
      {S::NONE, S::COBWEBBED, Then::kMerge},
      {S::NONE, S::DOUBLE_BUBBLE, Then::kSwap},
      {S::NONE, S::SEAL_CARTON, Then::kRefusedSwap},
      {S::NONE, S::SEAL_TO_NONE, Then::kSwap},  // main board: the status is the event board's
      {S::DOUBLE_BUBBLE, S::NONE, Then::kSwap},
      {S::DOUBLE_BUBBLE, S::DOUBLE_BUBBLE, Then::kSwap},
      {S::DOUBLE_BUBBLE, S::COBWEBBED, Then::kRefusedSwap},
      {S::COBWEBBED, S::NONE, Then::kRefusedMove},
      {S::SEAL_CARTON, S::NONE, Then::kRefusedMove},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(Name(r.dragged)) + " onto " + Name(r.target));
    Rig rig;
    const ItemRef a = rig.Put("1_1_2", {0, 0}, r.dragged);
    const ItemRef b = rig.Put("1_1_2", {3, 3}, r.target);
    const BoardOutcome o = rig.model->Drop({0, 0}, {3, 3});
    switch (r.then) {
      case Then::kMerge:
        ASSERT_TRUE(o.ok());
        // Two records became one. It takes the target's cell and is free even when the target was
        // cobwebbed.
        ASSERT_EQ(rig.board.size(), 1u);
        EXPECT_EQ(rig.board[0]->ID, "1_1_3");
        EXPECT_EQ(rig.board[0]->ITEM_STATUS, S::NONE);
        EXPECT_EQ(*rig.board[0]->Point, Point(3, 3));
        EXPECT_EQ(o.sounds.front(), "sfx_merge_02");
        break;
      case Then::kSwap:
        ASSERT_TRUE(o.ok());
        EXPECT_EQ(*a->Point, Point(3, 3));
        // Just that it left the cell is checked here; where a displaced item goes is the subject
        // of the next test.
        EXPECT_NE(*b->Point, Point(3, 3));
        break;
      case Then::kRefusedMove:
        EXPECT_EQ(o.refusal, Refusal::kCannotMove);
        EXPECT_EQ(*a->Point, Point(0, 0));
        break;
      case Then::kRefusedSwap:
        EXPECT_EQ(o.refusal, Refusal::kCannotSwap);
        EXPECT_EQ(*a->Point, Point(0, 0));
        EXPECT_EQ(*b->Point, Point(3, 3));
        break;
    }
    // Checked after refusals too: a refused drop must leave the lists and cells as consistent as a
    // completed one.
    EXPECT_TRUE(rig.model->InvariantHolds());
  }
}

TEST(BoardModelMerge, LastLevelSwapsAndTheOccupantTakesTheNearestFreeCell) {
  Rig rig;
  rig.Put("1_1_6", {0, 0});
  const ItemRef target = rig.Put("1_1_6", {3, 3});
  // This is not an exchange of cells. The dragged item's old cell (0, 0) is free as well, but the
  // displaced item looks for room around the target and finds it next door.
  ASSERT_TRUE(rig.model->Drop({0, 0}, {3, 3}).ok());
  // Ring order from (3, 3): the right column first.
  EXPECT_EQ(*target->Point, Point(4, 3));
  EXPECT_EQ(rig.CountOf("1_1_6"), 2);
}

// The two stocks are added and divided by the drops per stack of the merged level, rounding down,
// with at least one stack as the result. That count times the result's own drops per stack is the
// new stock: 3 + 4 over 4 is 1 stack of 2, while 4 + 4 over 4 is 2 stacks, so 4. An ordinary item
// has no stock to add and brings one stack to a step producer, or the full 3 stacks to a
// whole-refill or free one.
TEST(BoardModelMerge, StackArithmetic) {
  struct Row {
    const char* name;
    int mergedType, resultType;
    int targetStock, draggedStock;
    bool firstTaskDone;
    int stack, stock;
  };
  const Row rows[] = {
      {"ordinary into a step producer before the first producer task", 1, 2, 0, 0, false, 1, 2},
      {"ordinary into a step producer after it", 1, 2, 0, 0, true, 1, 2},
      {"ordinary into a whole-refill producer", 1, 3, 0, 0, true, 3, 6},
      {"ordinary into a free producer", 1, 7, 0, 0, true, 3, 6},
      {"two empty producers give one stack", 2, 2, 0, 0, true, 1, 2},
      {"stocks 3 and 4 with 4 per stack give one stack", 2, 2, 3, 4, true, 1, 2},
      {"stocks 4 and 4 with 4 per stack give two", 2, 2, 4, 4, true, 2, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Rig rig;
    rig.firstTaskDone = r.firstTaskDone;
    ItemDataBase& merged = rig.Def("50_" + std::to_string(r.mergedType) + "_1", r.mergedType, 1,
                                   "50_" + std::to_string(r.resultType) + "_2");
    // The divisor comes from the merged level and the multiplier from the result, and the two
    // numbers differ so that a mix-up changes the outcome: dividing 7 by the result's 2 would give
    // three stacks instead of one.
    merged.NumberDropPerStack = 4;
    ItemDataBase& result = rig.Producer("50_" + std::to_string(r.resultType) + "_2", r.resultType);
    // In the row before the first producer task the definition says 5 drops per stack, yet the
    // expected stock is 2. That shows the rule for this case supplies its own number; a definition
    // of 2 would hide the difference.
    result.NumberDropPerStack = r.firstTaskDone || r.mergedType != 1 ? 2 : 5;
    const ItemRef t = rig.Put(*merged.ID, {2, 2});
    const ItemRef d = rig.Put(*merged.ID, {4, 4});
    t->CurrentItemCandrop = r.targetStock;
    d->CurrentItemCandrop = r.draggedStock;
    // The first point is the dragged item and the second the target, here (2, 2), where the result
    // appears.
    const BoardOutcome o = rig.model->Merge({4, 4}, {2, 2});
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.result->Stack, r.stack);
    EXPECT_EQ(o.result->CurrentItemCandrop, r.stock);
    // The recharge clock of the result starts at the merge; nothing carries over from the clocks
    // of the two merged items.
    EXPECT_EQ(o.result->DropItemTimeStamp, rig.now);
  }
}

TEST(BoardModelMerge, AutomaticStockOfTheResult) {
  Rig rig;
  ItemDataBase& merged = rig.Def("60_2_1", 2, 1, "60_2_2");
  merged.NumberDropPerStack = 1;
  // As with the tapped stock, the divisor is the merged level's number, 3. Using the result's 2
  // would make 4 / 2 = 2 stacks and a stock of 4, so the expected values below tell the two apart.
  merged.DropPerStackSubType = 3;
  ItemDataBase& result = rig.Producer("60_2_2", 2);
  result.SubType = 1;
  result.DropPerStackSubType = 2;
  result.SubTypeRecharge = 60;
  // A limit of 5 stacks lies well above the one stack expected, so the cap plays no part in the
  // outcome.
  result.MaxStackSubType = 5;
  rig.Put("60_2_1", {0, 0})->CurrentSubTypeItemCandrop = 2;
  rig.Put("60_2_1", {0, 1})->CurrentSubTypeItemCandrop = 2;
  const BoardOutcome o = rig.model->Merge({0, 1}, {0, 0});
  ASSERT_TRUE(o.ok());
  // (2 + 2) / 3 = 1 stack of 2; no minimum for the automatic stock.
  EXPECT_EQ(o.result->StackSubType, 1);
  EXPECT_EQ(o.result->CurrentSubTypeItemCandrop, 2);
}

// Records are keyed by chain number, with the level as text. The first merge makes a level 3 item,
// below the stored 4, so the record stays; the second makes level 6 and raises it. A record may
// rise but must not fall, since a lower-level merge can follow at any time.
TEST(BoardModelMerge, RecordsTheChainsHighestLevel) {
  Rig rig;
  rig.levels.emplace_back("1", "4");
  rig.Put("1_1_2", {0, 0});
  rig.Put("1_1_2", {0, 1});
  rig.Put("1_1_5", {5, 5});
  rig.Put("1_1_5", {5, 6});
  ASSERT_TRUE(rig.model->Merge({0, 1}, {0, 0}).ok());
  EXPECT_EQ(rig.levels[0].Value, "4");
  ASSERT_TRUE(rig.model->Merge({5, 6}, {5, 5}).ok());
  EXPECT_EQ(rig.levels[0].Value, "6");
  // The list began with chain 1 alone, so this entry was appended: a chain without a record gets a
  // new one, also for an item that came along with a merge.
  EXPECT_EQ(rig.levels.back().Key, "36");  // the EXP item of a level-6 result
}

// Bubbles: one roll for the chance (percent 50 here), one for time skip or copy.
TEST(BoardModelMerge, BubbleLimitsAndRolls) {
  struct Row {
    const char* name;
    bool gate;
    int bubblesOnBoard;
    std::deque<int> rolls;
    bool excluded;
    const char* bubble;  // nullptr: none
  };
  // The chance test is strict: with 50 percent, 49 passes and 50 fails. The second roll is asked
  // for after the first has passed, and values below 20 give the time skip instead of the copy.
  // The limit is five bubbles on the board, so four leave room for one more.
  const Row rows[] = {
      {"a roll below the chance drops a copy", true, 0, {49, 20}, false, "1_1_3"},
      {"a second roll below 20 drops the time skip", true, 0, {0, 19}, false, "27_4_1"},
      {"a roll at the chance drops nothing", true, 0, {50}, false, nullptr},
      {"with four bubbles a fifth may come", true, 4, {0, 50}, false, "1_1_3"},
      {"with five bubbles no sixth", true, 5, {0, 50}, false, nullptr},
      {"the gate closed", false, 0, {0, 50}, false, nullptr},
      {"a result that never bubbles", true, 0, {0, 50}, true, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Rig rig;
    rig.bubbles = r.gate;
    rig.bubbleConfig.PerLevel = {50};
    rig.bubbleConfig.Max = {50};
    if (r.excluded) rig.bubbleConfig.NoneDropBubble = {"1_1_3"};
    for (int i = 0; i < r.bubblesOnBoard; ++i) {
      // The bubbles stand in column 6, away from the merge at (0, 0) and (1, 0), so they do not
      // take the cell in which the new bubble is expected. Their id also differs from the merged
      // one.
      rig.Put("1_1_1", {6, i}, ITEM_STATUS::DOUBLE_BUBBLE)->BubbleTimeStamp = rig.now;
    }
    rig.scripted.rolls = r.rolls;
    rig.Put("1_1_2", {0, 0});
    rig.Put("1_1_2", {1, 0});
    const BoardOutcome o = rig.model->Merge({1, 0}, {0, 0});
    ASSERT_TRUE(o.ok());
    if (!r.bubble) {
      EXPECT_TRUE(o.spawned.empty());
      // The checks below read spawned[0], which does not exist in the rows without a bubble.
      continue;
    }
    // Exactly one spawn: the result is level 3, too low to bring an EXP item, so the bubble is
    // alone in the list.
    ASSERT_EQ(o.spawned.size(), 1u);
    EXPECT_EQ(o.spawned[0]->ID, r.bubble);
    EXPECT_EQ(o.spawned[0]->ITEM_STATUS, ITEM_STATUS::DOUBLE_BUBBLE);
    EXPECT_EQ(o.spawned[0]->BubbleTimeStamp, rig.now);
    EXPECT_EQ(*o.spawned[0]->Point, Point(1, 0));  // nearest free: the cell the merge freed
    // The bubble's sound comes after the sounds of the merge itself, hence back() and not front().
    EXPECT_EQ(o.sounds.back(), "sfx_bubble_spawn");
  }
}

TEST(BoardModelMerge, TheExpItemRule) {
  struct Row {
    const char* merged;
    int exp;
  };
  // The level of the result decides: 1_1_3 makes level 4 and brings nothing, 1_1_4 makes level 5
  // and brings one EXP item. The EXP chain is exempt, otherwise merging two 36_4_4 into a level 5
  // item would hand out more EXP items.
  const Row rows[] = {{"1_1_3", 0}, {"1_1_4", 1}, {"1_1_5", 1}, {"36_4_3", 0}, {"36_4_4", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.merged);
    Rig rig;
    rig.Put(r.merged, {0, 0});
    rig.Put(r.merged, {0, 1});
    const BoardOutcome o = rig.model->Merge({0, 1}, {0, 0});
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(rig.CountOf("36_4_1"), r.exp);
  }
}

// The merge frees a single cell, (3, 4), and two things compete for it. The bubble is placed
// first; the EXP item gets the cell when no bubble comes and is dropped from the outcome when one
// does.
TEST(BoardModelMerge, OnAFullBoardTheBubbleTakesTheFreedCellAndNoExpFollows) {
  for (bool bubble : {true, false}) {
    SCOPED_TRACE(bubble ? "bubble" : "no bubble");
    Rig rig;
    rig.bubbles = true;
    rig.bubbleConfig.PerLevel = {10};
    rig.bubbleConfig.Max = {50};
    // 0 passes the chance and 50 is not below 20, so the bubble holds a copy of the result; 99
    // fails the chance.
    rig.scripted.rolls = bubble ? std::deque<int>{0, 50} : std::deque<int>{99};
    rig.Put("1_1_4", {0, 0});
    rig.Put("1_1_4", {3, 4});
    // Filling comes after the pair is placed because it takes whatever cells are still empty. The
    // filler is the last level of its chain, so it cannot merge.
    rig.Fill("1_1_6");
    ASSERT_TRUE(rig.model->Merge({3, 4}, {0, 0}).ok());
    // With a bubble there are two 1_1_5, the result and the copy inside the bubble, since the
    // count ignores the status.
    EXPECT_EQ(rig.CountOf("1_1_5"), bubble ? 2 : 1);
    EXPECT_EQ(rig.CountOf("36_4_1"), bubble ? 0 : 1);
    EXPECT_TRUE(rig.model->FreeCells().empty());
  }
}

// The merge happens on (3, 3). Its side neighbours (2, 3) and (3, 4) open, while (4, 4) touches it
// by a corner and stays closed. Opening leads to a cobweb and not to a free item.
TEST(BoardModelMerge, CartonsNextToAMergeBecomeCobwebs) {
  Rig rig;
  const ItemRef left = rig.Put("1_1_1", {2, 3}, ITEM_STATUS::SEAL_CARTON);
  const ItemRef above = rig.Put("1_1_1", {3, 4}, ITEM_STATUS::SEAL_CARTON);
  const ItemRef diagonal = rig.Put("1_1_1", {4, 4}, ITEM_STATUS::SEAL_CARTON);
  const ItemRef sealed = rig.Put("1_1_1", {4, 3}, ITEM_STATUS::SEAL_TO_NONE);
  rig.Put("1_1_2", {3, 3});
  rig.Put("1_1_2", {0, 0});
  rig.Put("1_1_1", {6, 8});
  // A plain move next to a carton leaves it sealed.
  ASSERT_TRUE(rig.model->Drop({6, 8}, {1, 3}).ok());
  EXPECT_EQ(left->ITEM_STATUS, ITEM_STATUS::SEAL_CARTON);
  ASSERT_TRUE(rig.model->Drop({0, 0}, {3, 3}).ok());
  EXPECT_EQ(left->ITEM_STATUS, ITEM_STATUS::COBWEBBED);
  EXPECT_EQ(above->ITEM_STATUS, ITEM_STATUS::COBWEBBED);
  EXPECT_EQ(diagonal->ITEM_STATUS, ITEM_STATUS::SEAL_CARTON);
  EXPECT_EQ(sealed->ITEM_STATUS, ITEM_STATUS::SEAL_TO_NONE);  // opened by event boards only
}

// --- producers ----------------------------------------------------------------------------

TEST(BoardModelProducer, TapsCostEnergyByType) {
  struct Row {
    int type;
    int energy;
    Refusal refusal;
    int energyAfter;
    ITEM_STATUS dropStatus;
  };
  // Types 2, 3 and 5 take one energy for a drop, while type 7 drops with an energy of 0. Type 5 is
  // the one row whose drop arrives cobwebbed.
  const Row rows[] = {
      {2, 1, Refusal::kNone, 0, ITEM_STATUS::NONE}, {2, 0, Refusal::kNoEnergy, 0, ITEM_STATUS::NONE},
      {3, 1, Refusal::kNone, 0, ITEM_STATUS::NONE}, {5, 1, Refusal::kNone, 0, ITEM_STATUS::COBWEBBED},
      {7, 0, Refusal::kNone, 0, ITEM_STATUS::NONE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    Rig rig;
    rig.account.energy = r.energy;
    const std::string id = "70_" + std::to_string(r.type) + "_1";
    rig.Producer(id, r.type);
    const ItemRef p = rig.Put(id, {3, 3});
    p->CurrentItemCandrop = 2;
    const BoardOutcome o = rig.model->Tap({3, 3});
    EXPECT_EQ(o.refusal, r.refusal);
    EXPECT_EQ(rig.account.energy, r.energyAfter);
    if (!o.ok()) {
      // A tap refused for lack of energy must leave the stock alone, or the player would lose a
      // drop without getting an item.
      EXPECT_EQ(p->CurrentItemCandrop, 2);
      continue;
    }
    EXPECT_EQ(p->CurrentItemCandrop, 1);
    ASSERT_TRUE(o.result);
    EXPECT_EQ(o.result->ID, "1_1_1");
    EXPECT_EQ(o.result->ITEM_STATUS, r.dropStatus);
    // The drop lands by the same ring order as a displaced item: from (3, 3) the first free cell
    // is (4, 3).
    EXPECT_EQ(*o.result->Point, Point(4, 3));
  }
}

TEST(BoardModelTap, SaysWhatTheTapWasAlsoWhenRefused) {
  struct Row {
    const char* what;
    const char* id;
    int type, stock, unlockStart;
    ITEM_STATUS status;
    BoardTap tap;
    Refusal refusal;
  };
  // The kind of tap and the refusal are separate answers. An empty producer still reports
  // kProduce, so a caller can tell it from an ordinary item, for which the tap meant nothing. A
  // bubble hides the producer inside it: the tap counts as nothing although there is stock.
  const Row rows[] = {
      {"coins", "20_4_1", 4, 0, 0, ITEM_STATUS::NONE, BoardTap::kCollect, Refusal::kNone},
      {"a producer", "70_2_1", 2, 1, 0, ITEM_STATUS::NONE, BoardTap::kProduce, Refusal::kNone},
      {"an empty producer", "70_2_1", 2, 0, 0, ITEM_STATUS::NONE, BoardTap::kProduce, Refusal::kNoStock},
      {"a closed chest", "90_6_1", 6, 0, 0, ITEM_STATUS::NONE, BoardTap::kDropFromOpened, Refusal::kNoStock},
      {"an open chest", "90_6_1", 6, 1, 2, ITEM_STATUS::NONE, BoardTap::kDropFromOpened, Refusal::kNone},
      {"an ordinary item", "1_1_1", 1, 0, 0, ITEM_STATUS::NONE, BoardTap::kNothing, Refusal::kNothingToDo},
      {"a bubbled producer", "70_2_1", 2, 1, 0, ITEM_STATUS::DOUBLE_BUBBLE, BoardTap::kNothing, Refusal::kNothingToDo},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Rig rig;
    // Coins and 1_1_1 are already defined by the Rig; defining them again as producers would
    // change their type.
    if (r.type == 2 || r.type == 6) rig.Producer(r.id, r.type);
    const ItemRef item = rig.Put(r.id, {3, 3}, r.status);
    item->CurrentItemCandrop = r.stock;
    item->UnlockStart = r.unlockStart;
    const BoardOutcome o = rig.model->Tap({3, 3});
    EXPECT_EQ(o.tap, r.tap);
    EXPECT_EQ(o.refusal, r.refusal);
  }
}

// With both flags false the model reports what happened and leaves the follow-up to its caller.
// The used-up producer stays although it has a last id, and the time skip names its seconds
// without touching a clock. Other tests call Tap without the flags and expect the model to do both
// itself.
TEST(BoardModelTap, TheSceneSettlesUsedUpProducersAndTimeSkipsItself) {
  Rig rig;
  rig.Producer("70_2_1", 2).DropItemLastID = std::string("1_1_4");
  const ItemRef producer = rig.Put("70_2_1", {0, 0});
  producer->CurrentItemCandrop = 1;
  producer->DropItemTimeStamp = rig.now;
  ASSERT_TRUE(rig.model->Tap({0, 0}, false, false).ok());
  EXPECT_EQ(rig.model->At({0, 0}), producer) << "left for the scene to change";
  rig.Put("27_4_1", {6, 8});
  const BoardOutcome o = rig.model->Tap({6, 8}, false, false);
  EXPECT_EQ(o.tap, BoardTap::kCollect);
  EXPECT_EQ(o.timeSkipSeconds, 3600);
  EXPECT_EQ(producer->DropItemTimeStamp, rig.now) << "the clocks wait for the scene's time skip";
}

TEST(BoardModelProducer, AFullBoardCostsNothing) {
  Rig rig;
  // Energy is 0 as well, yet the refusal names the missing cell. The room is therefore checked
  // before the energy, and a caller sees the full board as the reason.
  rig.account.energy = 0;
  rig.Producer("70_2_1", 2);
  rig.Put("70_2_1", {0, 0})->CurrentItemCandrop = 2;
  rig.Fill("1_1_6");
  EXPECT_EQ(rig.model->Tap({0, 0}).refusal, Refusal::kNoFreeCell);
}

TEST(BoardModelProducer, FirstDropsComeBeforeTheTable) {
  Rig rig;
  rig.Producer("70_2_1", 2);
  // The key is chain and type without the level, "70_2" for the producer 70_2_1. The listed ids
  // are handed out in order, one per tap, and used up; the third tap falls back to the drop table
  // with its single 1_1_1.
  rig.firstDrops.push_back(InitItemIDs{"70_2", {"1_1_3", "1_1_2"}});
  rig.Put("70_2_1", {0, 0})->CurrentItemCandrop = 5;
  EXPECT_EQ(rig.model->Tap({0, 0}).result->ID, "1_1_3");
  EXPECT_EQ(rig.model->Tap({0, 0}).result->ID, "1_1_2");
  EXPECT_EQ(rig.model->Tap({0, 0}).result->ID, "1_1_1");
}

TEST(BoardModelProducer, UsedUpProducersVanishOrChange) {
  // The id 999_999_999 is the mark for a producer that disappears with its last drop. Another id,
  // such as 1_1_4, takes the producer's place on the same cell.
  for (const char* last : {"999_999_999", "1_1_4", ""}) {
    SCOPED_TRACE(last);
    Rig rig;
    rig.Producer("70_2_1", 2).DropItemLastID = std::string(last);
    // A stock of 1 makes the first tap the last one.
    rig.Put("70_2_1", {0, 0})->CurrentItemCandrop = 1;
    ASSERT_TRUE(rig.model->Tap({0, 0}).ok());
    const ItemRef at = rig.model->At({0, 0});
    if (std::string(last) == "999_999_999") {
      EXPECT_FALSE(at);
    } else if (*last) {
      ASSERT_TRUE(at);
      EXPECT_EQ(at->ID, last);
    } else {
      ASSERT_TRUE(at);
      EXPECT_EQ(at->ID, "70_2_1");
    }
  }
}

// Stock 0, a stamp `elapsed` seconds ago, one tick.
TEST(BoardModelProducer, EachTypesRecharge) {
  struct Row {
    const char* name;
    int type;
    int stock;
    double elapsed;
    int stockAfter;
    bool changed;
  };
  // Step refill counts whole periods: 5000 / 600 is 8, but the cap of 3 stacks holds the stock at
  // 6, and a free producer with 1 gets 2 periods of 2, so 5. A whole refill waits for an empty
  // stock and then fills to 6 after one period; with one drop left even 6000 s change nothing.
  const Row rows[] = {
      {"step: one period adds one stack", 2, 0, 600, 2, true},
      {"step: three periods after a closed board, capped", 2, 0, 5000, 6, true},
      {"step: before the period nothing", 2, 0, 599, 0, false},
      {"free: as step", 7, 1, 1200, 5, true},
      {"whole: empty and due refills whole and shows it", 3, 0, 600, 6, true},
      {"whole: not yet due", 3, 0, 599, 0, false},
      {"whole: with stock stays", 3, 1, 6000, 1, false},
      {"cobweb producer: as whole", 5, 0, 601, 6, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Rig rig;
    const std::string id = "70_" + std::to_string(r.type) + "_1";
    rig.Producer(id, r.type);
    const ItemRef p = rig.Put(id, {3, 3});
    p->CurrentItemCandrop = r.stock;
    p->DropItemTimeStamp = rig.now - r.elapsed;
    const BoardOutcome o = rig.model->Tick();
    EXPECT_EQ(p->CurrentItemCandrop, r.stockAfter);
    // `changed` has to name exactly the items whose stock moved, since that is how a caller learns
    // what to show anew.
    EXPECT_EQ(std::find(o.changed.begin(), o.changed.end(), p) != o.changed.end(), r.changed);
  }
}

// The item has type 1 and is no tap producer; its automatic drops come from SubType alone.
// Diagonal cells count as neighbours here, unlike for cartons next to a merge.
TEST(BoardModelProducer, AutomaticDropsFillNeighboursInOrder) {
  Rig rig;
  ItemDataBase& d = rig.Def("80_1_1", 1, 1, "");
  d.SubType = 1;
  d.SubTypeDrop = std::vector<KeyValue>{{"1_1_1", "99"}};
  d.SubTypeDropPoint = std::vector<KeyValue>{{"1_1_1", "3"}};
  d.SubTypeRecharge = 60;
  d.DropPerStackSubType = 1;
  d.MaxStackSubType = 5;
  const ItemRef dropper = rig.Put("80_1_1", {0, 0});
  dropper->CurrentSubTypeItemCandrop = 5;
  dropper->SubTypeDropTimeStamp = rig.now;
  const BoardOutcome o = rig.model->AutoDrop();
  // (0, 1), (1, 0), (1, 1): three free neighbours in the corner.
  ASSERT_EQ(o.spawned.size(), 3u);
  EXPECT_EQ(*o.spawned[0]->Point, Point(0, 1));
  EXPECT_EQ(*o.spawned[1]->Point, Point(1, 0));
  EXPECT_EQ(*o.spawned[2]->Point, Point(1, 1));
  // The stock gives out as many drops as there are free neighbours: 5 minus 3 leaves 2 for a later
  // round.
  EXPECT_EQ(dropper->CurrentSubTypeItemCandrop, 2);
  EXPECT_EQ(dropper->StackSubType, 1);
}

// --- chests -------------------------------------------------------------------------------

TEST(BoardModelChest, OpensOneAtATimeAndDropsForFree) {
  Rig rig;
  ItemDataBase& chest = rig.Producer("90_6_1", 6);
  chest.StackRecharge = 300;
  chest.DropItemLastID = "999_999_999";
  rig.account.energy = 0;
  rig.Put("90_6_1", {0, 0});
  rig.Put("90_6_1", {5, 5});
  EXPECT_EQ(rig.model->Tap({0, 0}).refusal, Refusal::kNoStock);
  ASSERT_TRUE(rig.model->StartOpening({0, 0}).ok());
  EXPECT_EQ(rig.opening, rig.model->At({0, 0})->InstanceID);
  // One chest holds the opening slot at a time. The refusal leaves the first chest's clock
  // running, as the ticks below show.
  EXPECT_EQ(rig.model->StartOpening({5, 5}).refusal, Refusal::kAnotherOpening);
  rig.now += 299;
  rig.model->Tick();
  EXPECT_EQ(rig.model->At({0, 0})->UnlockStart, 1);
  rig.now += 1;
  rig.model->Tick();
  EXPECT_EQ(rig.model->At({0, 0})->UnlockStart, 2);
  // An opened chest receives its full stock at once, 2 times 3, and not one stack for one period
  // as a step producer would.
  EXPECT_EQ(rig.model->At({0, 0})->CurrentItemCandrop, 6);
  EXPECT_EQ(rig.opening, "");
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(rig.model->Tap({0, 0}).ok()) << i;
  EXPECT_FALSE(rig.model->At({0, 0}));  // used up, it vanished
  // Opening finished long before the chest was emptied, and the slot is free for the other one.
  EXPECT_TRUE(rig.model->StartOpening({5, 5}).ok());
}

TEST(BoardModelChest, AnOpenChestWithNothingLeftDropsNothing) {
  Rig rig;
  rig.Producer("90_6_1", 6);  // no last id: it stays once used up
  const ItemRef chest = rig.Put("90_6_1", {0, 0});
  // The chest is put straight into the open state with one drop left. After that drop it is still
  // open but empty, so the second tap has to be refused on the stock; the state alone is not
  // enough to allow a drop.
  chest->UnlockStart = 2;
  chest->CurrentItemCandrop = 1;
  ASSERT_TRUE(rig.model->Tap({0, 0}).ok());
  EXPECT_EQ(rig.model->Tap({0, 0}).refusal, Refusal::kNoStock);
  EXPECT_EQ(chest->CurrentItemCandrop, 0);
  // The chest and the one item it dropped.
  EXPECT_EQ(rig.board.size(), 2u);
}

TEST(BoardModelChest, ATimeSkipOpensItAndStoringClosesIt) {
  Rig rig;
  rig.Producer("90_6_1", 6).StackRecharge = 3600;
  rig.Put("90_6_1", {0, 0});
  rig.Put("90_6_1", {1, 0});
  ASSERT_TRUE(rig.model->StartOpening({0, 0}).ok());
  // `now` stays where it is and no Tick follows, so the skip itself must finish an opening that
  // has become due. It also frees the slot, which the next StartOpening relies on.
  rig.model->TimeSkip(3600);
  EXPECT_EQ(rig.model->At({0, 0})->UnlockStart, 2);
  ASSERT_TRUE(rig.model->StartOpening({1, 0}).ok());
  // Taken before storing, because the record leaves its cell and can no longer be found by
  // position afterwards.
  const ItemRef second = rig.model->At({1, 0});
  ASSERT_TRUE(rig.model->Store({1, 0}).ok());
  // Storing throws the progress away: the chest goes back to closed and gives up the slot, so a
  // chest in the inventory cannot block those on the board.
  EXPECT_EQ(second->UnlockStart, 0);
  EXPECT_EQ(rig.opening, "");
}

// --- consumables and time skips -----------------------------------------------------------

TEST(BoardModelConsumable, CollectingGrantsByChainAndLevel) {
  struct Row {
    const char* id;
    BoardGrant::Currency currency;
    int amount;
    const char* sound;
  };
  const Row rows[] = {
      {"20_4_2", BoardGrant::Currency::kCoins, 3, "sfx_collect_coins"},
      {"22_4_3", BoardGrant::Currency::kEnergy, 15, "sfx_collect_energy"},
      {"35_4_1", BoardGrant::Currency::kGems, 1, "sfx_collect_gems"},
      {"36_4_5", BoardGrant::Currency::kExperience, 50, "sfx_collect_experience"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    Rig rig;
    const std::string id = r.id;
    // The level is the last character of the id, which works for single-digit levels such as those
    // in the table.
    rig.Def(id, 4, id.back() - '0', "");
    rig.Put(id, {2, 2});
    const BoardOutcome o = rig.model->Tap({2, 2});
    ASSERT_TRUE(o.ok());
    ASSERT_EQ(o.grants.size(), 1u);
    // The amount is read from the outcome's grants. The test makes no claim about the account, so
    // what is granted and who credits it remain separate questions.
    EXPECT_EQ(o.grants[0].currency, r.currency);
    EXPECT_EQ(o.grants[0].amount, r.amount);
    EXPECT_EQ(o.sounds, std::vector<std::string>{r.sound});
    EXPECT_TRUE(rig.board.empty());
  }
}

// Refusing keeps the item. Were it collected with no amount known for its level, the player would
// lose it and receive nothing.
TEST(BoardModelConsumable, ALevelBeyondItsTableStaysOnTheBoard) {
  Rig rig;
  rig.Def("35_4_7", 4, 7, "");
  rig.Put("35_4_7", {2, 2});
  EXPECT_EQ(rig.model->Tap({2, 2}).refusal, Refusal::kNoAmount);
  EXPECT_EQ(rig.board.size(), 1u);
}

TEST(BoardModelTimeSkip, MovesEveryClockButBubbles) {
  Rig rig;
  rig.Producer("70_2_1", 2);
  ItemDataBase& dropper = rig.Def("80_1_1", 1, 1, "");
  dropper.SubType = 1;
  // At 7200 s the period is twice the skip, so no automatic recharge falls due and the moved stamp
  // can be read unchanged below.
  dropper.SubTypeRecharge = 7200;
  rig.Put("27_4_1", {0, 0});
  const ItemRef producer = rig.Put("70_2_1", {3, 3});
  producer->DropItemTimeStamp = rig.now;
  const ItemRef automatic = rig.Put("80_1_1", {4, 4});
  automatic->SubTypeDropTimeStamp = rig.now;
  const ItemRef bubble = rig.Put("1_1_1", {5, 5}, ITEM_STATUS::DOUBLE_BUBBLE);
  bubble->BubbleTimeStamp = rig.now;
  const BoardOutcome o = rig.model->Tap({0, 0});
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(o.timeSkipSeconds, 3600);
  EXPECT_EQ(o.sounds.front(), "sfx_activate_timeskip");
  // The producer's clock moved back an hour and its recharge ran at once: six periods, capped.
  EXPECT_EQ(producer->CurrentItemCandrop, 6);
  EXPECT_EQ(automatic->SubTypeDropTimeStamp, rig.now - 3600);
  EXPECT_EQ(bubble->BubbleTimeStamp, rig.now);
  EXPECT_EQ(bubble->ITEM_STATUS, ITEM_STATUS::DOUBLE_BUBBLE);
  const auto skipped = [&](const ItemRef& r) {
    // The cues show which items the skip touched: the two with a running clock get one, the bubble
    // does not.
    return std::any_of(o.effects.begin(), o.effects.end(),
                       [&](const BoardEffectCue& c) { return c.item == r && c.effect == BoardEffect::kUseTimeSkip; });
  };
  EXPECT_TRUE(skipped(producer));
  EXPECT_TRUE(skipped(automatic));
  EXPECT_FALSE(skipped(bubble));
}

TEST(BoardModelBubble, ExpiresAfterAMinuteUnlessWatchedOrHidden) {
  struct Row {
    const char* name;
    double age;
    bool watching, shown;
    bool expired;
  };
  // The limit includes the 60th second. A video in progress or a hidden board stops the expiry
  // even at ten times that age, so a bubble cannot vanish while the player waits for its reward or
  // cannot see it.
  const Row rows[] = {
      {"59 s", 59, false, true, false},
      {"60 s", 60, false, true, true},
      {"a video is playing", 600, true, true, false},
      {"the board is hidden", 600, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Rig rig;
    const ItemRef bubble = rig.Put("1_1_3", {2, 2}, ITEM_STATUS::DOUBLE_BUBBLE);
    bubble->BubbleTimeStamp = rig.now - r.age;
    rig.model->SetWatchingAds(bubble->InstanceID, r.watching);
    rig.model->SetShown(r.shown);
    const BoardOutcome o = rig.model->Tick();
    // Looked up again after the tick, because an expired bubble's cell holds the coin item and
    // `bubble` may no longer be on the board.
    const ItemRef at = rig.model->At({2, 2});
    EXPECT_EQ(at->ID, r.expired ? "20_4_2" : "1_1_3");
    EXPECT_EQ(at->ITEM_STATUS, r.expired ? ITEM_STATUS::NONE : ITEM_STATUS::DOUBLE_BUBBLE);
    EXPECT_EQ(!o.sounds.empty(), r.expired);
  }
}

// --- the information bar's commands -------------------------------------------------------

TEST(BoardModelUnlock, BubblesAndCobwebsForGems) {
  struct Row {
    ITEM_STATUS status;
    int cost, gems;
    Refusal refusal;
    int gemsAfter;
  };
  // For a cost of 100 a bubble takes 4 gems and a cobweb 28. The pair 27 and 28 sits on both sides
  // of the cobweb price: one gem short is refused and nothing is taken. An item that is not locked
  // costs nothing however many gems there are.
  const Row rows[] = {
      {ITEM_STATUS::DOUBLE_BUBBLE, 100, 4, Refusal::kNone, 0},
      {ITEM_STATUS::DOUBLE_BUBBLE, 10, 1, Refusal::kNone, 0},  // at least one gem
      {ITEM_STATUS::COBWEBBED, 100, 27, Refusal::kNotEnoughGems, 27},
      {ITEM_STATUS::COBWEBBED, 100, 28, Refusal::kNone, 0},
      {ITEM_STATUS::NONE, 100, 50, Refusal::kNotLocked, 50},
  };
  for (const Row& r : rows) {
    Rig rig;
    rig.defs["1_1_3"]->Cost = r.cost;
    rig.account.gems = r.gems;
    const ItemRef item = rig.Put("1_1_3", {2, 2}, r.status);
    EXPECT_EQ(rig.model->Unlock({2, 2}).refusal, r.refusal);
    EXPECT_EQ(rig.account.gems, r.gemsAfter);
    if (r.refusal == Refusal::kNone) {
      EXPECT_EQ(item->ITEM_STATUS, ITEM_STATUS::NONE);
    }
  }
}

// One sale is remembered. The undo takes the coins back first, so with 3 of the 4 left it is
// refused, but the sale stays undoable and succeeds once the coins are there. A successful undo
// uses it up.
TEST(BoardModelSell, SellAndUndo) {
  Rig rig;
  rig.defs["1_1_3"]->SellPrice = 4;
  const ItemRef item = rig.Put("1_1_3", {2, 2});
  EXPECT_EQ(rig.model->UndoSell().refusal, Refusal::kNothingToUndo);
  ASSERT_TRUE(rig.model->Sell({2, 2}).ok());
  EXPECT_EQ(rig.account.coins, 4);
  EXPECT_TRUE(rig.board.empty());
  rig.account.coins = 3;  // spent one meanwhile
  EXPECT_EQ(rig.model->UndoSell().refusal, Refusal::kNotEnoughCoins);
  rig.account.coins = 4;
  ASSERT_TRUE(rig.model->UndoSell().ok());
  EXPECT_EQ(rig.account.coins, 0);
  // The same record returns to its old cell, not a new item with the same id, so its stock and
  // stamps are not lost.
  EXPECT_EQ(rig.model->At({2, 2}), item);
  EXPECT_EQ(rig.model->UndoSell().refusal, Refusal::kNothingToUndo);
  rig.defs["1_1_1"]->SellPrice = 0;
  rig.Put("1_1_1", {0, 0});
  EXPECT_EQ(rig.model->Sell({0, 0}).refusal, Refusal::kNotSellable);
}

TEST(BoardModelSell, AnUndoOnAFullBoardGoesToTheQueue) {
  Rig rig;
  rig.defs["1_1_3"]->SellPrice = 1;
  const ItemRef item = rig.Put("1_1_3", {2, 2});
  ASSERT_TRUE(rig.model->Sell({2, 2}).ok());
  // The fill covers the sold item's old cell too, leaving the undo no place on the board. The coin
  // from the sale is still in the account, so payment is not what the test turns on.
  rig.Fill("1_1_6");
  const BoardOutcome o = rig.model->UndoSell();
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(o.queued, item);
  EXPECT_EQ(rig.queue, std::vector<ItemRef>{item});
}

TEST(BoardModelSpeedUp, FillsTheClockForGems) {
  Rig rig;
  ItemDataBase& d = rig.Producer("70_2_1", 2);
  d.SpeedUpCost = 10;
  const ItemRef p = rig.Put("70_2_1", {0, 0});
  // The price follows the time left: 300 of 600 s is half of the 10 gems.
  p->DropItemTimeStamp = rig.now - 300;  // half of 600 s left: 5 gems
  EXPECT_EQ(rig.model->SpeedUpPrice(p), 5);
  rig.account.gems = 4;
  EXPECT_EQ(rig.model->SpeedUp({0, 0}).refusal, Refusal::kNotEnoughGems);
  rig.account.gems = 5;
  ASSERT_TRUE(rig.model->SpeedUp({0, 0}).ok());
  EXPECT_EQ(rig.account.gems, 0);
  // Speeding up brings one stack, as one full period would, and the clock starts again from now.
  EXPECT_EQ(p->CurrentItemCandrop, 2);
  EXPECT_EQ(p->DropItemTimeStamp, rig.now);
  // The stock is 2 of 6, so it is not full, yet there is no clock to sell: stock in hand rules a
  // speed-up out. The gems are at 0 as well, which shows that the clock is checked before the
  // price.
  EXPECT_EQ(rig.model->SpeedUp({0, 0}).refusal, Refusal::kNoClock);
}

TEST(BoardModelVideo, ASpeedUpMovesEachEmptyClockByAShareOfItsPeriod) {
  struct Row {
    const char* what;
    int cost;
    bool tapEmpty, autoEmpty, inInventory, gone;
    Refusal refusal;
    double tapMoved, autoMoved;  // seconds each stamp moved back
    float share;
  };
  // Both clocks last 600 s and ran 300 s; the share is a quarter below 20 gems, an eighth
  // above 40, a sixth between.
  const Row rows[] = {
      {"empty stock, cheap", 10, true, false, false, false, Refusal::kNone, 0.25f * 600, 0, 0.75f},
      {"empty automatic stock", 30, false, true, false, false, Refusal::kNone, 0, 0.166f * 600, 0.666f},
      {"both empty, dear", 50, true, true, false, false, Refusal::kNone, 0.125f * 600, 0.125f * 600, 0.625f},
      {"in the inventory", 10, true, false, true, false, Refusal::kNone, 0.25f * 600, 0, 0.75f},
      {"full stocks", 10, false, false, false, false, Refusal::kNoClock, 0, 0, 0},
      {"gone by the answer", 10, true, false, false, true, Refusal::kNoItem, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Rig rig;
    ItemDataBase& d = rig.Producer("70_2_1", 2);
    d.SpeedUpCost = r.cost;
    // Both clocks exist in each row; whether the stock behind a clock is empty decides if the
    // video moves it.
    d.SubType = 1;
    d.SubTypeRecharge = 600;
    const ItemRef p = rig.Put("70_2_1", {0, 0});
    p->CurrentItemCandrop = r.tapEmpty ? 0 : 2;
    p->CurrentSubTypeItemCandrop = r.autoEmpty ? 0 : 1;
    p->DropItemTimeStamp = p->SubTypeDropTimeStamp = rig.now - 300;
    if (r.inInventory) {
      // Storing leaves the stamps as they are, so the expected shift is the same as on the board.
      // The reward finds the item by its instance id and not by its cell.
      ASSERT_TRUE(rig.model->Store({0, 0}).ok());
    }
    // The item disappears between the start of the video and its reward. `p` keeps the record
    // alive, so its stamps can still be compared.
    if (r.gone) rig.board.clear();
    const BoardOutcome o = rig.model->VideoSpeedUp(p->InstanceID);
    EXPECT_EQ(o.refusal, r.refusal);
    // Measured from the old stamp, now - 300: moved by 150 s it becomes now - 450. The tolerance
    // absorbs the rounding of the float shares.
    EXPECT_NEAR(rig.now - 300 - p->DropItemTimeStamp, r.tapMoved, 1e-3);
    EXPECT_NEAR(rig.now - 300 - p->SubTypeDropTimeStamp, r.autoMoved, 1e-3);
    EXPECT_NEAR(o.clockShare, r.share, 1e-5);
    EXPECT_EQ(o.result, r.refusal == Refusal::kNone ? p : nullptr);
  }
}

// The reward arrives later than the tap that asked for it, so the model looks at the item again by
// its instance id. A bubble already freed, a cobweb and an unknown id are refused and left as they
// are.
TEST(BoardModelVideo, ABubbleRewardFreesOnlyABubbleStillThere) {
  Rig rig;
  rig.account.gems = 10;
  const ItemRef bubble = rig.Put("1_1_3", {2, 2}, ITEM_STATUS::DOUBLE_BUBBLE);
  const ItemRef web = rig.Put("1_1_3", {3, 3}, ITEM_STATUS::COBWEBBED);
  rig.model->SetWatchingAds(bubble->InstanceID, true);
  const BoardOutcome o = rig.model->VideoBubble(bubble->InstanceID);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(bubble->ITEM_STATUS, ITEM_STATUS::NONE);
  EXPECT_EQ(o.sounds, std::vector<std::string>{"sfx_bubble_get"});
  EXPECT_EQ(rig.account.gems, 10) << "a video costs no gems";
  EXPECT_EQ(rig.model->VideoBubble(bubble->InstanceID).refusal, Refusal::kNotLocked) << "paid once";
  EXPECT_EQ(rig.model->VideoBubble(web->InstanceID).refusal, Refusal::kNotLocked);
  EXPECT_EQ(web->ITEM_STATUS, ITEM_STATUS::COBWEBBED);
  EXPECT_EQ(rig.model->VideoBubble("gone").refusal, Refusal::kNoItem);
}

// --- inventory and queue ------------------------------------------------------------------

TEST(BoardModelInventory, StoresInChainOrderUpToItsSize) {
  Rig rig;
  rig.Def("7_1_1", 1, 1, "");
  rig.Def("7_1_2", 1, 2, "");
  rig.Def("3_1_5", 1, 5, "");
  rig.Put("7_1_2", {0, 0});
  rig.Put("3_1_5", {0, 1});
  rig.Put("7_1_1", {0, 2});
  rig.Put("1_1_1", {0, 3});
  rig.Put("1_1_1", {0, 4}, ITEM_STATUS::DOUBLE_BUBBLE);
  // Tried while all slots are still free, so the refusal comes from the bubble and not from a lack
  // of room.
  EXPECT_EQ(rig.model->Store({0, 4}).refusal, Refusal::kCannotMove);
  for (int y = 0; y < 3; ++y) ASSERT_TRUE(rig.model->Store({0, y}).ok());
  EXPECT_EQ(rig.model->Store({0, 3}).refusal, Refusal::kInventoryFull);
  std::vector<std::string> order;
  for (const ItemRef& r : rig.inventory) order.push_back(*r->ID);
  EXPECT_EQ(order, (std::vector<std::string>{"3_1_5", "7_1_1", "7_1_2"}));
  // A stored item keeps a Point, set to (999, 999) to mark it as off the board; OnTheBoard tells
  // the two apart.
  EXPECT_EQ(*rig.inventory[0]->Point, Point(999, 999));
  EXPECT_EQ(rig.inventory[0]->InInventoryTimeStamp, rig.now);
  // A copy of the pointer, since taking the item out removes its entry from the list.
  const ItemRef back = rig.inventory[1];
  ASSERT_TRUE(rig.model->TakeFromInventory(back).ok());
  EXPECT_TRUE(BoardModel::OnTheBoard(*back->Point));
  EXPECT_EQ(rig.model->TakeFromInventory(back).refusal, Refusal::kNotInInventory);
}

TEST(BoardModelQueue, FirstInFirstOutWhileThereIsRoom) {
  Rig rig;
  EXPECT_EQ(rig.model->TakeFromQueue().refusal, Refusal::kQueueEmpty);
  // Queued records have no Point yet; they receive a cell when they are taken out.
  for (const char* id : {"1_1_1", "1_1_2"})
    rig.queue.push_back(std::make_shared<IngameItemData>(id, nullptr, rig.guids));
  const ItemRef first = rig.queue[0];
  ASSERT_EQ(rig.model->TakeFromQueue().result, first);
  EXPECT_EQ(rig.queue.size(), 1u);
  rig.Fill("1_1_6");
  EXPECT_EQ(rig.model->TakeFromQueue().refusal, Refusal::kNoFreeCell);
  // A refusal for lack of room must not remove the item, or it would be in neither the queue nor
  // the board.
  EXPECT_EQ(rig.queue.size(), 1u);
}

// --- the policy ---------------------------------------------------------------------------

// The differences an event board brings: its sealed-to-free items, ovens that produce once
// baked, and the statuses it does not swap or merge.
class EventLikePolicy final : public MainBoardPolicy {
 public:
  using MainBoardPolicy::MainBoardPolicy;
  // Narrows the main board's rule and does not replace it, so cartons and cobwebs still cannot be
  // displaced.
  bool CanSwap(ITEM_STATUS s) const override { return MainBoardPolicy::CanSwap(s) && s != ITEM_STATUS::SEAL_TO_NONE; }
  bool OpensSealToNone() const override { return true; }
  bool ProducesOnceOpen(ItemKind kind) const override { return kind.IsChest() || kind.IsOven(); }
  // Ovens are left out, so they do not compete for the one opening slot that chests share.
  bool OpensOneAtATime(ItemKind kind) const override { return kind.IsChest(); }
};

TEST(BoardModelPolicy, AnEventBoardsDifferencesAreItsPolicys) {
  Rig rig;
  // The facts after the first four are left at their defaults, and the bubble gate is an empty
  // function. The merge below still works without them.
  EventLikePolicy event(MainBoardPolicy::Facts{{}, {}, [](const std::string&) { return true; }, [] { return 3; }});
  BoardModelParts parts;
  // A second model on the Rig's own lists, so Put and the account serve it as well. From here on
  // the commands go to `model`; the Rig's model, with the main board's policy, is not used.
  parts.lists = {&rig.board, &rig.inventory, &rig.queue, &rig.levels, &rig.opening};
  parts.definitions = [&](const std::string& id) -> std::shared_ptr<const ItemDataBase> {
    auto it = rig.defs.find(id);
    return it == rig.defs.end() ? nullptr : it->second;
  };
  parts.now = [&] { return rig.now; };
  parts.random = &rig.scripted;
  parts.guids = &rig.guids;
  parts.account = &rig.account;
  parts.policy = &event;
  BoardModel model(std::move(parts));

  rig.Producer("70_2_1", 2);
  const ItemRef sealed = rig.Put("70_2_1", {3, 4}, ITEM_STATUS::SEAL_TO_NONE);
  rig.Put("1_1_1", {0, 0});
  // The ids differ, so no merge is possible and the drop comes down to displacing the sealed item,
  // which this policy forbids.
  EXPECT_EQ(model.Drop({0, 0}, {3, 4}).refusal, Refusal::kCannotSwap);
  rig.Put("1_1_2", {3, 3});
  rig.Put("1_1_2", {0, 1});
  ASSERT_TRUE(model.Merge({0, 1}, {3, 3}).ok());
  // (3, 4) is next to the merge on (3, 3). The main board leaves such an item sealed; here it
  // becomes free at once, without the cobweb stage of a carton.
  EXPECT_EQ(sealed->ITEM_STATUS, ITEM_STATUS::NONE);
  EXPECT_EQ(sealed->CurrentItemCandrop, 2) << "opened with one stack";

  ItemDataBase& oven = rig.Producer("95_9_1", 9);
  oven.StackRecharge = 60;
  const ItemRef baking = rig.Put("95_9_1", {6, 8});
  ASSERT_TRUE(model.StartOpening({6, 8}).ok());
  EXPECT_EQ(rig.opening, "") << "ovens bake side by side";
  rig.now += 60;
  model.Tick();
  EXPECT_EQ(baking->UnlockStart, 2);
  EXPECT_TRUE(model.Tap({6, 8}).ok()) << "a baked oven produces";
}

// --- ids, seeds and the invariant ---------------------------------------------------------

TEST(BoardModelRecords, AnUnknownIdBecomesTheGemItemInItsPlace) {
  Rig rig;
  rig.Put("1_1_1", {0, 0});
  const ItemRef unknown = rig.Put("404_1_1", {4, 4});
  rig.Put("1_1_2", {0, 1});
  // Has to exist before the call, because it records what is logged during its lifetime.
  platform::LogCapture log;
  const ItemRef fresh = rig.model->ReplaceUnknown(unknown);
  EXPECT_TRUE(log.Contains("Board: no definition for 404_1_1; it becomes 35_4_1"));
  EXPECT_EQ(fresh->ID, "35_4_1");
  EXPECT_EQ(*fresh->Point, Point(4, 4));
  EXPECT_NE(fresh->InstanceID, unknown->InstanceID);
  // The new record takes the old one's place in the list as well as its cell, so the order of the
  // other records does not change. It is a new item with its own instance id, though.
  EXPECT_EQ(rig.board[1], fresh);
  // A record whose id is known comes back unchanged, so the call can be made on any record without
  // checking first.
  EXPECT_EQ(rig.model->ReplaceUnknown(rig.board[0]), rig.board[0]);
  // A merge whose next level has no definition gives the gem item.
  rig.Def("9_1_1", 1, 1, "9_1_2");
  rig.Put("9_1_1", {6, 7});
  rig.Put("9_1_1", {6, 8});
  const BoardOutcome o = rig.model->Merge({6, 8}, {6, 7});
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(o.result->ID, "35_4_1");
  EXPECT_EQ(rig.model->At({6, 7}), o.result);
}

TEST(BoardModelRecords, TheInvariantCatchesAShuffledSave) {
  Rig rig;
  const ItemRef a = rig.Put("1_1_1", {0, 0});
  EXPECT_TRUE(rig.model->InvariantHolds());
  // The same record now sits in both lists. Records are shared pointers, so nothing but this check
  // would notice.
  rig.inventory.push_back(a);
  std::string why;
  EXPECT_FALSE(rig.model->InvariantHolds(&why));
  EXPECT_NE(why.find("two places"), std::string::npos);
  // Cleared so that the second failure has one cause, the shared cell, and its message can be
  // matched.
  rig.inventory.clear();
  rig.Put("1_1_2", {0, 0});
  EXPECT_FALSE(rig.model->InvariantHolds(&why));
  EXPECT_NE(why.find("two records on cell 0_0"), std::string::npos);
}

// Plays 200 rounds of tap, merge and tick and compares the boards as text. The seed is the one
// input that differs between runs: the clock and the guid source start the same in each Rig.
TEST(BoardModelRecords, OneSeedPlaysTheSameBoard) {
  auto play = [](std::uint64_t seed) {
    Rig rig(seed);
    rig.bubbles = true;
    rig.bubbleConfig.PerLevel = {30};
    rig.bubbleConfig.Max = {60};
    ItemDataBase& p = rig.Producer("70_7_1", 7);
    // Two candidates, so the rolls decide what drops; with the single default entry the seed would
    // matter far less.
    p.DropItem = std::vector<KeyValue>{{"1_1_1", "50"}, {"1_1_2", "49"}};
    p.DropItemPoint = std::vector<KeyValue>{{"1_1_1", "9"}, {"1_1_2", "9"}};
    rig.Put("70_7_1", {3, 4})->CurrentItemCandrop = 1000;
    for (int step = 0; step < 200; ++step) {
      // The outcome is ignored because a tap may be refused, for instance on a full board; the
      // round goes on and the refusal is as repeatable as a drop.
      rig.model->Tap({3, 4});
      // Merge the first pair found, as a player would.
      for (const ItemRef& a : rig.board) {
        const auto other = std::find_if(rig.board.begin(), rig.board.end(), [&](const ItemRef& b) {
          // Compares the pointers, so an item is not paired with itself while a twin with the same
          // id is accepted.
          return b != a && rig.model->CanMerge(*a->Point, *b->Point);
        });
        if (other != rig.board.end()) {
          rig.model->Merge(*a->Point, *(*other)->Point);
          // The merge changes the list both loops walk, so going on would use invalid iterators.
          // The next pair waits for the next round.
          break;
        }
      }
      // 200 rounds of 7 s are 1400 s, which covers two recharges of 600 s, and a bubble's minute
      // passes within nine rounds. The clock rules thus take part in the comparison as well as the
      // rolls.
      rig.now += 7;
      rig.model->Tick();
    }
    std::vector<std::string> cells;
    for (const ItemRef& r : rig.board) {
      // Id, cell index and status, in list order, so two runs that end with the same items in
      // another order count as different.
      cells.push_back(*r->ID + "@" + std::to_string(r->Point->ToArrayIndex()) + ":" +
                      std::to_string(static_cast<int>(r->ITEM_STATUS)));
    }
    return cells;
  };
  EXPECT_EQ(play(11), play(11));
  // Guards the line above: a model that ignored its generator would pass that comparison but fail
  // this one.
  EXPECT_NE(play(11), play(12));
}

}  // namespace
}  // namespace lumidell
