/*
 * Runs the scene side of a merge board: it ties the saved records to item objects and the slots
 * they stand in, while a BoardModel built here works on the same record lists. InitInGameData
 * binds the lists and creates the model, then CollectItemHolders gathers the slots, and
 * BuildBoardFromRecords fills them once and sets isInit; that order matters, since each step reads
 * what the one before left. Afterwards items enter through SpawnItemController and leave through
 * DestroyItem or ForgetItem. Records, live item handles and slots are separate lists, so a change
 * to one does not update the others. The rest answers lookups, tracks the highest level per chain
 * and picks the pair to hint as mergeable.
 */
#include "board/board_controller.h"

#include <algorithm>
#include <utility>

#include "board/base_item_controller.h"
#include "board/ports/board_display.h"
#include "board/ports/board_hooks.h"
#include "core/data/number_text.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/input.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;
using platform::Vec3;

namespace {

bool Listed(const std::vector<ItemRef>& list, const ItemRef& iid) {
  return std::find(list.begin(), list.end(), iid) != list.end();
}

// Cuts at each underscore and keeps empty pieces: "20_4_2" gives "20", "4", "2", and a text
// without an underscore comes back as a single part. The result therefore has at least one
// element.
std::vector<std::string> SplitIdParts(const std::string& id) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto sep = id.find('_', start);
    parts.push_back(id.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) return parts;
    start = sep + 1;
  }
}

// Missing text and text that is not a number both read as 0, so a caller for whom 0 is a real
// value must test for absence itself.
int TextAsInt(const std::optional<std::string>& text) {
  if (!text) return 0;
  auto value = ParseIntText(std::string_view(*text));
  return value.ok() ? *value : 0;
}

}  // namespace

// Only stores the services. The account, the policy and the model are made in InitInGameData, once
// the lists they work on are known.
BoardController::BoardController(BoardServices services)
    : data_(services.data),
      clock_(services.clock),
      resources_(services.resources),
      pool_(services.pool),
      audio_(services.audio),
      random_(services.random),
      guids_(services.guids),
      taskPanel_(services.taskPanel),
      tutorial_(services.tutorial) {}

// The player's purse is the data controller's; it may go before the board (a scene torn down).
class BoardController::Account final : public IBoardAccount {
 public:
  // Keeps the board and asks it for the data controller on every call. Once that is gone, balances
  // read as 0 and additions are dropped.
  explicit Account(const BoardController& board) : board_(board) {}
  int Energy() const override { return board_.data() ? board_.data()->Energy() : 0; }
  void AddEnergy(int amount) override {
    if (DataController* d = board_.data()) d->AddEnergy(amount, true);
  }
  int Gems() const override { return board_.data() ? board_.data()->Gem() : 0; }
  void AddGems(int amount) override {
    if (DataController* d = board_.data()) d->AddGem(amount, true);
  }
  int Coins() const override { return board_.data() ? board_.data()->Gold() : 0; }
  void AddCoins(int amount) override {
    if (DataController* d = board_.data()) d->AddGold(amount, true);
  }

 private:
  const BoardController& board_;
};

BoardController::~BoardController() = default;

std::shared_ptr<const ItemDataBase> BoardController::ItemDefinition(const std::string& id) const {
  return data() ? data()->GetItemDataBase(id) : nullptr;
}

// The facts are callbacks that look up data() each time they are asked, so the policy sees current
// values and gets a plain default when there is no data controller. The bubble configuration
// differs: its pointer is taken once, here, and keeps its initial value if no data controller
// exists at this moment.
std::unique_ptr<BoardPolicy> BoardController::MakeBoardPolicy() {
  MainBoardPolicy::Facts facts;
  facts.canDropBubble = [this] { return data() && data()->CanDropBubble; };
  facts.taskWants = [this](const std::string& id) { return data() && data()->TaskConditionContainItem(id); };
  facts.isDoneTask = [this](const std::string& id) { return data() && data()->IsDoneTask(id); };
  facts.inventorySlots = [this] { return data() ? data()->GetGameData().InventorySlot : 0; };
  if (DataController* d = data()) facts.bubbles = &d->DoubleBubbleConfig;
  facts.nextFirstDrop = [this](const std::string& root) { return GetInitItemID(root); };
  facts.addToQueue = [this](const ItemRef& record) {
    if (DataController* d = data()) d->AddItemInQueue(record, true);
  };
  facts.setOpeningChest = [this](const std::string& id) {
    if (DataController* d = data()) d->SetCurrentUnlockChest(id);
  };
  return std::make_unique<MainBoardPolicy>(std::move(facts));
}

void BoardController::Awake() {
  // Items, panels and the cheat panel find the board of the scene on screen here.
  if (ResourceHelper* catalogue = resources()) catalogue->BoardController = *this;
}

void BoardController::OnDestroy() {
  // Unregisters only if the catalogue still points at this board. Another board may have
  // registered itself in Awake before this one is destroyed, and that entry must stay.
  if (ResourceHelper* catalogue = resources(); catalogue && catalogue->BoardController.get() == this) {
    catalogue->BoardController.reset();
  }
}

// Without a game clock the time is 0, not an error.
double BoardController::Now() const {
  const GlobalTimer* clock = gameClock();
  return clock ? clock->GetUnixTimeStampNow() : 0.0;
}

IBoardDisplay* BoardController::Display() const { return world().parts().Get<IBoardDisplay>(); }

// This implementation has no scripted first drop to offer; the policy reaches it through the
// nextFirstDrop fact.
std::string BoardController::GetInitItemID(const std::string&) { return ""; }

void BoardController::PlaySound(const std::string& clip) const {
  if (AudioController* sounds = audio()) sounds->PlaySoundGamePlay(clip);
}

// Passing false is a temporary block: the flag goes back to true by itself after 0.5 seconds.
// Passing true takes effect at once and schedules nothing.
void BoardController::SetGlobalMove(bool value) {
  _GlobalMove = value;
  if (value) return;
  world().Invoke(
      *this, 0.5, [this] { _GlobalMove = true; }, true);
}

void BoardController::OnReShowInfo(const ItemRef&) {}
void BoardController::OnShowInfo(const ItemRef&) {}
void BoardController::ShowLisItemByItemTypeID(const std::string&) {}

// --- binding and record lists -------------------------------------------------------------

void BoardController::InitInGameData(std::vector<ItemRef>& onBoard, std::vector<ItemRef>& inQueue,
                                     std::vector<ItemRef>& inInventory, std::vector<KeyValue>& unlockItemLevel,
                                     std::vector<InitItemIDs>& initItemIDs) {
  // isInit is set at the end of BuildBoardFromRecords, so the lists can be bound again until the
  // board is built, but not after that.
  if (isInit) return;
  // Only addresses are kept. The caller's vectors must stay alive and in place as long as this
  // board uses them, and every change made through them is a change to the caller's data.
  IIDOnBoard = &onBoard;
  ListItemInQueue = &inQueue;
  IIDInInventory = &inInventory;
  CurrentUnlockItemLevel = &unlockItemLevel;
  ListInitItemIDs = &initItemIDs;
  // The account and the policy come before the model because the model is handed plain pointers to
  // both.
  account_ = std::make_unique<Account>(*this);
  policy_ = MakeBoardPolicy();
  BoardModelParts parts;
  parts.lists = {IIDOnBoard, IIDInInventory, ListItemInQueue, CurrentUnlockItemLevel,
                 data() ? &data()->GetGameData().CurrentUnlockChest : nullptr};
  parts.definitions = [this](const std::string& id) { return ItemDefinition(id); };
  parts.now = [this] { return Now(); };
  parts.random = &random_;
  parts.guids = &guids_;
  parts.account = account_.get();
  parts.policy = policy_.get();
  model_ = std::make_unique<BoardModel>(std::move(parts));
}

// Duplicates are recognised by the record object, not by its id: two separate records with the
// same ID are both listed, while listing one record twice has no effect. A newly listed record
// also raises the highest level noted for its chain.
void BoardController::AddIngameItemData(const ItemRef& iid) {
  if (!iid || !IIDOnBoard || Listed(*IIDOnBoard, iid)) return;
  IIDOnBoard->push_back(iid);
  if (iid->ID) SetCurrentUnlockItemLevel(*iid->ID);
}

// Takes the record off the board list only; the item object and the slot that show it are left as
// they are.
void BoardController::RemoveIngameItemData(const ItemRef& iid) {
  if (!IIDOnBoard) return;
  if (auto it = std::find(IIDOnBoard->begin(), IIDOnBoard->end(), iid); it != IIDOnBoard->end()) IIDOnBoard->erase(it);
}

void BoardController::RemoveItemController(const IItem* ic) {
  if (auto it =
          std::find_if(ItemControllers.begin(), ItemControllers.end(), [&](const ItemHandle& h) { return h.Is(ic); });
      it != ItemControllers.end()) {
    ItemControllers.erase(it);
  }
}

void BoardController::DestroyItem(const ItemRef& iid) {
  if (!iid) return;
  IItem* item = GetItemController(iid->InstanceID);
  if (!item) return;
  // Unlisted before OnRemove runs, so a lookup made during the removal no longer finds this item.
  RemoveItemController(item);
  item->OnRemove();
  if (iid->Point) {
    // The slot is emptied only if it still holds this very item; a different occupant of the same
    // cell is left alone.
    if (IHolder* holder = GetItemHolder(*iid->Point); holder && holder->GetIItem() == item) holder->SetIItem(nullptr);
  }
}

// --- lookups ------------------------------------------------------------------------------

IHolder* BoardController::GetItemHolder(Point point) const {
  for (const HolderHandle& h : ItemHolders) {
    if (IHolder* holder = h.get(); holder && holder->GetPoint() == point) return holder;
  }
  return nullptr;
}

// Returns a snapshot of the handles that still resolve. Callers can loop over it while item calls
// add to or erase from ItemControllers, but the pointers are not owned and should not be kept
// beyond the call.
std::vector<IItem*> BoardController::LiveItems() const {
  std::vector<IItem*> items;
  items.reserve(ItemControllers.size());
  for (const ItemHandle& h : ItemControllers) {
    if (IItem* item = h.get()) items.push_back(item);
  }
  return items;
}

IItem* BoardController::GetItemController(const std::string& instanceID) const {
  for (IItem* item : LiveItems()) {
    if (ItemRef record = item->GetIngameItemData(); record && record->InstanceID == instanceID) return item;
  }
  return nullptr;
}

IItem* BoardController::GetItemControllerByItemID(const std::string& ItemID) const {
  for (IItem* item : LiveItems()) {
    ItemRef record = item->GetIngameItemData();
    // Only an item with status NONE counts, so a cobwebbed or bubbled item with the same ID is
    // passed over. The earliest match in ItemControllers wins.
    if (record && record->ID == ItemID && record->ITEM_STATUS == ITEM_STATUS::NONE) return item;
  }
  return nullptr;
}

std::vector<IHolder*> BoardController::GetNeighbor10Point(Point point) const {
  std::vector<IHolder*> out;
  // The four cells that share an edge with the point. Cells without a slot are left out, so a
  // corner of a fully slotted board yields two.
  for (Point p : {Point(point.X - 1, point.Y), Point(point.X, point.Y - 1), Point(point.X, point.Y + 1),
                  Point(point.X + 1, point.Y)}) {
    if (IHolder* holder = GetItemHolder(p)) out.push_back(holder);
  }
  return out;
}

std::vector<IHolder*> BoardController::GetNeighborsPoint(Point point) const {
  std::vector<IHolder*> out;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      // Skips the centre, which leaves up to eight cells, diagonals included.
      if (dx == 0 && dy == 0) continue;
      if (IHolder* holder = GetItemHolder(Point(point.X + dx, point.Y + dy))) out.push_back(holder);
    }
  }
  return out;
}

std::vector<int> BoardController::FreeIndices() const {
  // Occupancy is judged by the listed records, not by what the slots hold, so a record whose
  // object could not be made still blocks its cell. IndexDefault is filled by
  // BuildBoardFromRecords; before that no cell counts as free.
  std::vector<int> free = IndexDefault;
  if (!IIDOnBoard) return free;
  for (const ItemRef& record : *IIDOnBoard) {
    // A cell off the board must not take away the cell whose flat index it happens to share.
    if (!record || !record->Point || !OnBoard(*record->Point)) continue;
    if (auto it = std::find(free.begin(), free.end(), record->Point->ToArrayIndex()); it != free.end()) free.erase(it);
  }
  return free;
}

IHolder* BoardController::GetEmptyItemHolderNearest(Point p) const {
  const std::vector<int> free = FreeIndices();
  if (free.empty()) return GetRandomEmptyItemHolder();
  auto isFree = [&](Point c) {
    return OnBoard(c) && std::find(free.begin(), free.end(), c.ToArrayIndex()) != free.end();
  };
  // The distance to the farthest side, so the last ring reaches every remaining cell from wherever
  // p lies.
  const int rings = std::max({p.X, MaxX - p.X, p.Y, MaxY - p.Y});
  for (int i = 1; i <= rings; ++i) {
    std::vector<Point> ring;
    // Walks the square ring at distance i, starting at (X+i, Y) and returning there. From (3, 3)
    // the first ring tries (4, 3), (4, 4), (3, 4), (2, 4) and so on, so diagonal cells count as no
    // farther than straight ones. The sides share their corners, and testing such a cell twice
    // changes nothing. The first free cell with a slot wins.
    for (int k = 0; k <= i; ++k) ring.emplace_back(p.X + i, p.Y + k);
    for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(p.X + i - k, p.Y + i);
    for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(p.X - i, p.Y + i - k);
    for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(p.X - i + k, p.Y - i);
    for (int k = 0; k <= i; ++k) ring.emplace_back(p.X + i, p.Y - i + k);
    for (Point c : ring) {
      if (!isFree(c)) continue;
      if (IHolder* holder = GetItemHolder(c)) return holder;
    }
  }
  // The rings never contain p itself. If p is the only free cell, this fallback is what finds it.
  return GetRandomEmptyItemHolder();
}

IHolder* BoardController::GetRandomEmptyItemHolder() const {
  const std::vector<int> free = FreeIndices();
  if (free.empty()) return nullptr;
  // The clamp keeps the index inside the list whatever the random source returns.
  const int pick = std::clamp(random_.Range(0, static_cast<int>(free.size())), 0, static_cast<int>(free.size()) - 1);
  return GetItemHolder(Point(free[static_cast<std::size_t>(pick)]));
}

int BoardController::CountBubbleItem() const {
  int count = 0;
  for (IItem* item : LiveItems()) {
    if (ItemRef record = item->GetIngameItemData(); record && record->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE)
      ++count;
  }
  return count;
}

// --- placing ------------------------------------------------------------------------------

IItem* BoardController::SpawnItemController(const ItemRef& iid, IHolder& ih, Vec3 spawnpos) {
  // A null record yields no item. Otherwise the record is placed on the slot's cell and listed
  // before any object is made, so a failure further down cannot lose it.
  if (!iid) return nullptr;
  // Every record gets a cell object of its own: two records must never move together.
  iid->Point = std::make_shared<Point>(ih.GetPoint());
  AddIngameItemData(iid);
  hollern::tools::SmartPool* objects = pool();
  GameObject* go = objects && pfIem ? objects->Spawn(pfIem, ih.GetTransform()) : nullptr;
  IItem* item = go ? go->GetComponent<IItem>() : nullptr;
  if (!item) {
    // The record stays on the board at that cell; the next build shows it.
    Log::Error("BoardController: no item object could be made for " + iid->ID.value_or(""));
    return nullptr;
  }
  go->SetPosition(spawnpos);
  // The board is set before SetUpData so that the item can already reach it while it binds the
  // record.
  if (auto* base = dynamic_cast<BaseItemController*>(item)) base->boardController = *this;
  item->SetUpData(iid);
  // The record may have been replaced (an id without a definition).
  ih.SetIItem(item);
  if (ItemRef bound = item->GetIngameItemData(); bound && bound->ID) go->SetName(*bound->ID);
  // Listed only after set-up, so board lookups made while the record is being bound do not find
  // this item yet.
  ItemControllers.emplace_back(item);
  item->DOSpawnAnimation();
  ItemRef bound = item->GetIngameItemData();
  // The object was put at spawnpos above and travels from there into its slot; the effect is asked
  // for only when the bound record has status NONE.
  item->DoMoveToCenter(bound && bound->ITEM_STATUS == ITEM_STATUS::NONE);
  return item;
}

IItem* BoardController::SpawnItemController(const std::string& ID, IHolder& ih, Vec3 spawnpos, ITEM_STATUS itemStatus) {
  // An empty ID creates nothing. Otherwise a new record is made with the slot's cell and the given
  // status, and the record overload does the rest.
  if (ID.empty()) return nullptr;
  auto record = std::make_shared<IngameItemData>(ID, std::make_shared<Point>(ih.GetPoint()), guids_);
  record->ITEM_STATUS = itemStatus;
  return SpawnItemController(record, ih, spawnpos);
}

// --- highest level per chain --------------------------------------------------------------

void BoardController::SetCurrentUnlockItemLevel(const std::string& ID) {
  // Once the model exists it keeps the levels; the parsing below serves calls made before the
  // lists are bound.
  if (model_) {
    model_->RecordChainLevel(ID);
    return;
  }
  if (ID.find('_') == std::string::npos) return;
  const auto parts = SplitIdParts(ID);
  // The first part is the chain and the third the level, so "20_4_2" records level 2 for chain 20
  // and the middle part is ignored. IDs with fewer parts or with text in those places are skipped.
  if (parts.size() < 3) return;
  auto chain = ParseIntText(std::string_view(parts[0]));
  auto level = ParseIntText(std::string_view(parts[2]));
  if (!chain.ok() || !level.ok()) return;
  SetCurrentUnlockItemLevel(*chain, *level);
}

void BoardController::SetCurrentUnlockItemLevel(int ID, int Value) {
  if (!CurrentUnlockItemLevel) return;
  for (KeyValue& entry : *CurrentUnlockItemLevel) {
    // A missing key also reads as 0, so it is ruled out separately; otherwise it would pass for
    // chain 0.
    if (TextAsInt(entry.Key) != ID || !entry.Key) continue;
    // Levels only go up: with "3" stored, 2 changes nothing and 5 is written as "5".
    if (TextAsInt(entry.Value) < Value) entry.Value = std::to_string(Value);
    return;
  }
  CurrentUnlockItemLevel->emplace_back(std::to_string(ID), std::to_string(Value));
}

int BoardController::GetCurrentUnlockItemLevel(int ID) const {
  if (!CurrentUnlockItemLevel) return 0;
  for (const KeyValue& entry : *CurrentUnlockItemLevel) {
    if (entry.Key && TextAsInt(entry.Key) == ID) return TextAsInt(entry.Value);
  }
  return 0;
}

// --- hint and wiggles ---------------------------------------------------------------------

void BoardController::CheckCanMerge() {
  // No hint is sought while an item is being moved.
  if (CurrentMoveItem) return;
  struct Group {
    std::string id;
    std::vector<IItem*> members;
  };
  std::vector<Group> groups;
  for (IItem* item : LiveItems()) {
    ItemRef record = item->GetIngameItemData();
    // Items that may take part in a hint are cobwebbed ones, and free ones that no task asks for.
    // They are grouped by ID below; the others only get their priority recalculated.
    const bool candidate = record && (record->ITEM_STATUS == ITEM_STATUS::COBWEBBED ||
                                      (record->ITEM_STATUS == ITEM_STATUS::NONE && !item->TaskRequired()));
    if (candidate && item->IsMaxLevel()) continue;
    if (candidate) {
      const std::string id = record->ID.value_or("");
      auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.id == id; });
      if (group == groups.end()) group = groups.insert(groups.end(), Group{id, {}});
      group->members.push_back(item);
    }
    item->CalculatePriority();
  }

  IItem* best1 = nullptr;
  IItem* best2 = nullptr;
  int bestScore = 0;
  for (Group& group : groups) {
    if (group.members.size() < 2) continue;
    // Highest priority first. The stable sort keeps equal items in ItemControllers order, so the
    // same board gives the same hint.
    std::stable_sort(group.members.begin(), group.members.end(),
                     [](IItem* a, IItem* b) { return a->GetPriority() > b->GetPriority(); });
    // One of the two must be free, so a group made up of cobwebbed items alone gives no hint.
    auto free = std::find_if(group.members.begin(), group.members.end(), [](IItem* m) {
      ItemRef r = m->GetIngameItemData();
      return r && r->ITEM_STATUS == ITEM_STATUS::NONE;
    });
    if (free == group.members.end()) continue;
    // The best free item is paired with the best of the others. With cobwebbed items at 9 and 7
    // and a free one at 5, the pair is 5 and 9, score 14; if the free item leads the group, it is
    // paired with the runner-up.
    IItem* first = *free == group.members[0] ? group.members[0] : *free;
    IItem* second = *free == group.members[0] ? group.members[1] : group.members[0];
    const int score = first->GetPriority() + second->GetPriority();
    // The strict comparison lets the earlier group win a tie, and the test for an empty best1 lets
    // a first pair through even when its score is zero or negative.
    if (!best1 || score > bestScore) {
      best1 = first;
      best2 = second;
      bestScore = score;
    }
  }
  if (!best1) return;
  icCanMerge1 = best1;
  icCanMerge2 = best2;
  best1->DOCanMergeAnimation();
  best2->DOCanMergeAnimation();
}

void BoardController::AddItemDoCanMergeAnimation(IItem* it) {
  if (!it) return;
  const bool listed = std::any_of(ItemDoCanMergeAnimation.begin(), ItemDoCanMergeAnimation.end(),
                                  [&](const ItemHandle& h) { return h.Is(it); });
  if (!listed) ItemDoCanMergeAnimation.emplace_back(it);
}

void BoardController::KillCanMergeAnimation() {
  // The list is emptied before the items are called, so a call that comes back to the board cannot
  // disturb the loop.
  auto listed = std::exchange(ItemDoCanMergeAnimation, {});
  for (const ItemHandle& h : listed) {
    if (IItem* item = h.get()) item->KillCanMergeAnimation();
  }
}

void BoardController::CheckKillCanMergeAnimation(const IItem* ic) {
  if (IsHintPair(ic)) KillCanMergeAnimation();
}

// Acts only when the item belongs to the hinted pair: both animations stop, the pair is forgotten
// and CheckCanMergeTime starts again from its full value. Other items leave the hint running.
void BoardController::ReSetCanMerge(const IItem* ic) {
  if (!IsHintPair(ic)) return;
  KillCanMergeAnimation();
  icCanMerge1.reset();
  icCanMerge2.reset();
  CheckCanMergeTime = CHECK_CAN_MERGE_TIME;
}

// Leaves only the current pair animating. If either half of the pair is gone, the animation stops
// for every listed item, the surviving half included.
void BoardController::CheckItemDoCanMergeAnimation() {
  const bool complete = icCanMerge1 && icCanMerge2;
  auto listed = std::exchange(ItemDoCanMergeAnimation, {});
  for (const ItemHandle& h : listed) {
    IItem* item = h.get();
    if (!item) continue;
    if (complete && IsHintPair(item)) {
      ItemDoCanMergeAnimation.push_back(h);
    } else {
      item->KillCanMergeAnimation();
    }
  }
}

// --- other --------------------------------------------------------------------------------

void BoardController::CheckItemOnBoardTask() {
  for (IItem* item : LiveItems()) item->CheckTaskComplete();
}

platform::Routine BoardController::SubTypeDropSweep() {
  // The items are collected after the wait, so those that left in the meantime are skipped and new
  // ones are included.
  co_await platform::WaitForSeconds{0.05};
  for (IItem* item : LiveItems()) item->CheckSubTypeDrop();
}

void BoardController::CheckSubTypeDrop() {
  // While the board is inactive the request is dropped, not saved for later.
  if (isActiveAndEnabled()) StartCoroutine(SubTypeDropSweep());
}

void BoardController::OnUseItemSpeedUp(int sec) {
  if (GlobalTimer* clock = gameClock()) clock->OnAddTime(sec);
}

void BoardController::OnDeselectCurrentItem() {
  if (IItem* selected = CurrentSelectedItem.get()) selected->OnDeselectItem();
}

Vec3 BoardController::ScreenToWorldPoint(platform::Vec2 screen) const {
  // Without an input service the screen coordinates are passed on unconverted, with z at 0.
  if (const auto* input = world().services().Get<platform::Input>()) return input->ScreenToWorldPoint(screen);
  return {screen.x, screen.y, 0.0};
}

// Drops the board's own handles to the item: the item list, the hint pair, the moved item and the
// selected one. Expired handles in the animation list go at the same time. Slots and records are
// not touched.
void BoardController::ForgetItem(const IItem* item) {
  RemoveItemController(item);
  std::erase_if(ItemDoCanMergeAnimation, [&](const ItemHandle& h) { return !h || h.Is(item); });
  for (ItemHandle* h : {&icCanMerge1, &icCanMerge2, &CurrentMoveItem, &CurrentSelectedItem}) {
    if (h->Is(item)) h->reset();
  }
}

// Rebuilds the list from the direct children of the container; children without an IHolder are
// passed over. This has to run before BuildBoardFromRecords, which would otherwise find no slot
// and move every record to the reward queue.
void BoardController::CollectItemHolders() {
  ItemHolders.clear();
  GameObject* container = itemHoldersContain.get();
  if (!container) return;
  for (int i = 0; i < container->childCount(); ++i) {
    if (auto* holder = container->GetChild(i)->GetComponent<IHolder>()) ItemHolders.emplace_back(holder);
  }
}

void BoardController::BuildBoardFromRecords() {
  if (isInit) return;
  IndexDefault.clear();
  for (int i = 0; i < MaxX * MaxY; ++i) IndexDefault.push_back(i);
  if (!IIDOnBoard) {
    // isInit stays false on this path, so the build can be called again after the lists are bound.
    Log::Error("BoardController: built before its lists were bound");
    return;
  }
  // Null entries must go first, because the loops below use each record without checking it.
  std::erase(*IIDOnBoard, nullptr);

  // Every record on a cell of its own and on a slot; the others are moved, never dropped.
  std::vector<bool> taken(static_cast<std::size_t>(MaxX * MaxY), false);
  std::vector<ItemRef> misplaced;
  for (const ItemRef& record : *IIDOnBoard) {
    // The order of the tests matters: the flat index is used on taken only after OnBoard has
    // accepted the cell. When several records claim one cell, the first in the list keeps it.
    const bool placeable = record->Point && OnBoard(*record->Point) && GetItemHolder(*record->Point) &&
                           !taken[static_cast<std::size_t>(record->Point->ToArrayIndex())];
    if (placeable) {
      taken[static_cast<std::size_t>(record->Point->ToArrayIndex())] = true;
    } else {
      misplaced.push_back(record);
    }
  }
  // Moved only after all well-placed records have claimed their cells. With A and B both at index
  // 0 and C at index 1, A and C stay and B goes to index 2 if that has a slot; placing B at once
  // would have pushed C off its cell.
  for (const ItemRef& record : misplaced) {
    auto cell = std::find_if(IndexDefault.begin(), IndexDefault.end(), [&](int index) {
      return !taken[static_cast<std::size_t>(index)] && GetItemHolder(Point(index)) != nullptr;
    });
    if (cell != IndexDefault.end()) {
      taken[static_cast<std::size_t>(*cell)] = true;
      Log::Warning("BoardController: " + record->ID.value_or("") + " had no cell of its own; moved to a free one");
      record->Point = std::make_shared<Point>(*cell);
      continue;
    }
    Log::Warning("BoardController: no free cell for " + record->ID.value_or("") + "; it waits in the reward queue");
    RemoveIngameItemData(record);
    if (ListItemInQueue) ListItemInQueue->push_back(record);
  }

  // Iterates over a copy, so the loop stays valid even if setting up an item changes IIDOnBoard.
  const std::vector<ItemRef> records = *IIDOnBoard;
  for (const ItemRef& record : records) {
    IHolder* holder = GetItemHolder(*record->Point);
    if (holder) PlaceSavedItem(record, *holder);
  }
  isInit = true;
}

// The saved items appear in their slots as they are: the records stay as listed, no spawn
// animation plays, and each can be tapped at once.
IItem* BoardController::PlaceSavedItem(const ItemRef& iid, IHolder& ih) {
  hollern::tools::SmartPool* objects = pool();
  GameObject* go = objects && pfIem ? objects->Spawn(pfIem, ih.GetTransform()) : nullptr;
  IItem* item = go ? go->GetComponent<IItem>() : nullptr;
  if (!item) {
    Log::Error("BoardController: no item object could be made for " + iid->ID.value_or(""));
    return nullptr;
  }
  // A pooled object can come back with the position and scale of its previous use, so both are
  // reset to sit exactly in the slot.
  go->SetLocalPosition({0.0, 0.0, 0.0});
  go->SetLocalScale({1.0, 1.0, 1.0});
  auto* base = dynamic_cast<BaseItemController*>(item);
  if (base) base->boardController = *this;
  item->SetUpData(iid);
  ih.SetIItem(item);
  if (ItemRef bound = item->GetIngameItemData(); bound && bound->ID) go->SetName(*bound->ID);
  ItemControllers.emplace_back(item);
  // Set after SetUpData, so that neither the set-up nor an earlier use of the pooled object can
  // leave the item untappable.
  if (base) base->canTap = true;
  return item;
}

}  // namespace lumidell
