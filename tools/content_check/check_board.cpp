// The new player's first board and first drops, and the tutorial drills that are played on
// fixed cells of that board.

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"

namespace lumidell::content_check {
namespace {

using CellKey = std::pair<int, int>;
using Board = std::map<CellKey, const IngameItemData*>;

std::string CellName(CellKey cell) {
  return "(" + std::to_string(cell.first) + "," + std::to_string(cell.second) + ")";
}

bool OnBoard(int x, int y) { return x >= 0 && x < rules::kBoardColumns && y >= 0 && y < rules::kBoardRows; }

// The free cell nearest to `p` in the board's ring order: up the right column, along the top to
// the left, down the left column, along the bottom to the right, back up to the row of p.
std::optional<CellKey> NearestFree(const std::set<CellKey>& occupied, CellKey p) {
  const int x = p.first;
  const int y = p.second;
  // Enough rings to reach the farthest side of a board whose last column is 7 and last row is 9.
  // These two numbers must agree with rules::kBoardColumns and rules::kBoardRows, or distant cells
  // would be missed.
  const int rings = std::max({x, 7 - x, y, 9 - y});
  for (int i = 1; i <= rings; ++i) {
    std::vector<CellKey> ring;
    // Rings start at 1, so p itself is not a candidate. Around (2,5) the first ring runs (3,5),
    // (3,6), (2,6), (1,6), (1,5), (1,4), (2,4), (3,4). The side loops list corners twice, which
    // changes nothing because the first free cell wins. The order of the five loops decides where
    // a drop lands.
    for (int k = 0; k <= i; ++k) ring.emplace_back(x + i, y + k);
    for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(x + i - k, y + i);
    for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(x - i, y + i - k);
    for (int k = 0; k <= 2 * i; ++k) ring.emplace_back(x - i + k, y - i);
    for (int k = 0; k <= i; ++k) ring.emplace_back(x + i, y - i + k);
    for (CellKey cell : ring) {
      if (OnBoard(cell.first, cell.second) && occupied.count(cell) == 0) return cell;
    }
  }
  return std::nullopt;
}

// An unknown id gives an empty id. The static string is there so that the returned reference stays
// valid after the call.
const std::string& MergeOf(const Content& content, const std::string& id) {
  static const std::string kNone;
  const ItemDataBase* item = content.Item(id);
  return item == nullptr ? kNone : Str(item->MergeID);
}

// The five drills and two producer taps of the tutorial, with the board as the new player gets
// it: each drill needs two equal free items on its cells, and the last merge must make the item
// of the first task.
void CheckTutorial(const Content& content, Problems& problems, const Board& board) {
  auto report = [&](const std::string& message) { problems.Add(text::kFirstBoard, "tutorial", message); };
  // An empty cell and an item with any status other than NONE both give an empty id, so an item
  // that is not free fails a drill just as a missing one does.
  auto itemAt = [&](CellKey cell) -> std::string {
    auto it = board.find(cell);
    if (it == board.end() || it->second->ITEM_STATUS != ITEM_STATUS::NONE) return "";
    return Str(it->second->ID);
  };
  // The cells in the order the drills use them: a and b are the first twins, c and d hold the
  // partners of the second and third merges, and e and f those of the fourth and fifth. The checks
  // below stop at the first failure, because each later step needs the item made by the one
  // before.
  const CellKey a{2, 4}, b{3, 4}, c{4, 4}, d{2, 5}, e{3, 3}, f{4, 5};
  const std::string first = itemAt(a);
  if (first.empty() || itemAt(b) != first) {
    report("the first drill merges free twins on " + CellName(a) + " and " + CellName(b));
    return;
  }
  const std::string second = MergeOf(content, first);
  if (itemAt(c) != second) {
    report("the second drill needs " + second + " on " + CellName(c));
    return;
  }
  const std::string third = MergeOf(content, second);
  if (itemAt(d) != third) {
    report("the third drill needs " + third + " on " + CellName(d));
    return;
  }
  const std::string producer = MergeOf(content, third);
  if (producer != rules::kFirstProducer) {
    report("the third drill must make " + std::string(rules::kFirstProducer) + ", the producer the tutorial taps");
    return;
  }
  // The producer's two drops land on the nearest free cells; the drills moved a, b and c away.
  std::set<CellKey> occupied;
  // Items of any status block a cell here, unlike in itemAt. Cell d stays occupied, as the
  // producer made by the third drill stands there.
  for (const auto& [cell, item] : board) occupied.insert(cell);
  occupied.erase(a);
  occupied.erase(b);
  occupied.erase(c);
  std::vector<std::string> drops;
  for (const InitItemIDs& row : content.firstDrops) {
    // The first matching row is taken, in line with CheckFirstDrops, which reports later rows of
    // the same root.
    if (Str(row.ItemIDRoots) == "1_2") {
      drops = row.DropIDs;
      break;
    }
  }
  if (drops.size() < 2) {
    report("First_Drops_Data needs two scripted drops for the root 1_2, the producer taps of the tutorial");
    return;
  }
  std::map<CellKey, std::string> dropped;
  for (int i = 0; i < 2; ++i) {
    // The search starts at d, (2,5). With (3,5), (3,6), (2,6), (1,6), (1,5) and (1,4) filled, the
    // first drop lands on a and the second on b. A free cell among those six would take a drop
    // first and b would stay empty.
    auto cell = NearestFree(occupied, d);
    if (!cell) break;
    // Marked before the next search, or both drops would be given the same cell.
    occupied.insert(*cell);
    dropped[*cell] = drops[static_cast<std::size_t>(i)];
  }
  if (dropped.count(b) == 0) {
    report("the producer's two drops must land on " + CellName(b) + "; keep the cells nearer to " + CellName(d) +
           " in its ring order filled");
    return;
  }
  // The entry for b is known to exist after the test above, so the lookup does not add an empty
  // one. It holds whichever of the two drops landed there.
  if (itemAt(e) != dropped[b]) {
    report("the fourth drill merges the drop on " + CellName(b) + " with a free " + dropped[b] + " on " + CellName(e));
    return;
  }
  const std::string fifth = MergeOf(content, dropped[b]);
  if (itemAt(f) != fifth) {
    report("the fifth drill needs " + fifth + " on " + CellName(f));
    return;
  }
  const std::string made = MergeOf(content, fifth);
  if (made != rules::kFirstTaskItem) {
    report("the drills must end with " + std::string(rules::kFirstTaskItem) + ", which the task hint points at");
    return;
  }
  // A start task that is not found is passed over here without a report. One condition asking for
  // the item is enough.
  const GameTask* firstTask = content.Task(std::string(rules::kStartTask));
  if (firstTask != nullptr) {
    bool asks = false;
    for (const KeyValue& condition : firstTask->CompleteCondition) asks = asks || Str(condition.Key) == made;
    if (!asks) report("the first task should ask for " + made + ", the item the drills make");
  }
}

// Checks the records one by one while building the map of cells that the tutorial check plays on.
// The map borrows pointers to the records, so it must not outlive content.
void CheckFirstBoard(const Content& content, Problems& problems) {
  Board board;
  if (content.firstBoard.size() > static_cast<std::size_t>(rules::kBoardColumns * rules::kBoardRows)) {
    problems.Add(text::kFirstBoard, "", "holds more items than the board has cells");
  }
  for (const ItemRef& record : content.firstBoard) {
    const std::string& id = Str(record->ID);
    if (content.Has(text::kItems) && content.Item(id) == nullptr) {
      problems.Add(text::kFirstBoard, id, "has no definition");
    }
    // An item without a valid cell cannot enter the map, so the cell and status checks below are
    // skipped for it.
    if (!record->Point || !OnBoard(record->Point->X, record->Point->Y)) {
      problems.Add(text::kFirstBoard, id, "is not on a board cell");
      continue;
    }
    const CellKey cell{record->Point->X, record->Point->Y};
    // emplace keeps the item that came first; the later one is reported, and the drills see the
    // first.
    if (!board.emplace(cell, record.get()).second) {
      problems.Add(text::kFirstBoard, id, "shares the cell " + CellName(cell) + " with another item");
    }
    if (record->ITEM_STATUS == ITEM_STATUS::SEAL_TO_NONE) {
      problems.Add(text::kFirstBoard, id, "status 4 belongs to the event boards");
    }
  }
  // The drills follow merges through the item definitions and read the scripted drops, so they
  // need both tables.
  if (content.Has(text::kItems) && content.Has(text::kFirstDrops)) CheckTutorial(content, problems, board);
}

void CheckFirstDrops(const Content& content, Problems& problems) {
  std::set<std::string> roots;
  for (const InitItemIDs& row : content.firstDrops) {
    const std::string& root = Str(row.ItemIDRoots);
    // A repeated root is reported, yet its row still goes through the checks below.
    if (!roots.insert(root).second) problems.Add(text::kFirstDrops, root, "only the first row of a root is used");
    // A root holds just chain and type, so "_0" is added to give the parser a full id; the root
    // "1_2" is parsed as "1_2_0". A root that does not parse matches no item and is reported as
    // having no producer.
    auto key = ParseItemId(root + "_0");
    bool producer = false;
    for (const auto& item : content.items) {
      const bool drops = item->Kind().Drops();
      producer = producer || (key && drops && item->ItemTypeID == key->chain && item->ItemType == key->type);
    }
    if (!producer) problems.Add(text::kFirstDrops, root, "no producer has this chain and type");
    for (const std::string& id : row.DropIDs) {
      if (content.Item(id) == nullptr)
        problems.Add(text::kFirstDrops, root, "drops \"" + id + "\", which has no definition");
    }
  }
}

}  // namespace

// The drops are checked only along with the items, since both the producers and the dropped ids
// are looked up there.
void CheckBoard(const Content& content, Problems& problems) {
  if (content.Has(text::kFirstBoard)) CheckFirstBoard(content, problems);
  if (content.Has(text::kFirstDrops) && content.Has(text::kItems)) CheckFirstDrops(content, problems);
}

}  // namespace lumidell::content_check
