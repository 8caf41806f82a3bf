/*
 * Checks that two ways of copying a record, field by field and through JSON text, give equal but
 * separate copies. A filled record is copied, compared as text, then changed through the copy
 * while the original's text must stay the same. The same check is instantiated for both copy
 * functions, and a last test copies a bare list.
 */
#include "platform/json/clone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/json/writer.h"
#include "tests/platform/json/sample_records.h"

namespace lumidell::platform::json {
namespace {

using testing::Cell;
using testing::Item;
using testing::Mark;
using testing::Pair;

// Only lists its constructor leaves empty, so both copies must give back the same text.
struct Board {
  NullableString Owner;
  double Stamp = 0;
  Cell Where;
  std::shared_ptr<Pair> Shared;
  std::unique_ptr<Pair> Unique;
  std::optional<std::vector<std::string>> Tags;
  std::vector<std::shared_ptr<Item>> Items;

  template <class V>
  void Fields(V& v) {
    v("Owner", Owner);
    v("Stamp", Stamp);
    v("Where", Where);
    v("Shared", Shared);
    v("Unique", Unique);
    v("Tags", Tags);
    v("Items", Items);
  }
};

Board FilledBoard() {
  Board board;
  board.Owner = "me";
  board.Stamp = 1.0 / 3.0;
  board.Where = {6, 8};
  board.Shared = std::make_shared<Pair>(Pair{"k", "v"});
  board.Unique = std::make_unique<Pair>(Pair{"u", std::nullopt});
  board.Tags = std::vector<std::string>{"t"};
  auto item = std::make_shared<Item>();
  item->Id = "1_1_1";
  item->Status = Mark::Bubble;
  item->Drops.push_back({"a", "50"});
  board.Items = {item, item, nullptr};  // the same item twice
  return board;
}

// The copy function is a template argument, so both ways of copying go through identical checks.
template <Board (*Copy)(const Board&)>
void ExpectIndependentCopy() {
  const Board original = FilledBoard();
  const std::string before = Write(original);
  Board copy = Copy(original);
  // Compared before the copy is changed, since the edits below make the two texts differ on
  // purpose.
  ASSERT_EQ(Write(copy), before);

  // Equal text would also come from shared pointers, so the addresses are compared as well.
  EXPECT_NE(copy.Shared, original.Shared);
  EXPECT_NE(copy.Unique.get(), original.Unique.get());
  EXPECT_NE(copy.Items[0], original.Items[0]);
  copy.Owner.reset();
  copy.Where.X = 0;
  copy.Shared->Key = "changed";
  copy.Unique->Value = "changed";
  copy.Tags->push_back("more");
  copy.Items[0]->Drops[0].Value = "changed";
  copy.Items[1]->Status = Mark::None;
  copy.Items.pop_back();
  // The edits reach through pointers, optionals and nested lists, so a part still shared with the
  // original would alter this text.
  EXPECT_EQ(Write(original), before);
}

TEST(JsonClone, FieldByFieldCopyIsIndependent) { ExpectIndependentCopy<&Clone<Board>>(); }

TEST(JsonClone, JsonRoundTripCopyIsIndependent) { ExpectIndependentCopy<&CloneJson<Board>>(); }

TEST(JsonClone, ListsAtTheRoot) {
  const std::vector<std::shared_ptr<Item>> items = FilledBoard().Items;
  for (const auto& copy : {Clone(items), CloneJson(items)}) {
    ASSERT_EQ(Write(copy), Write(items));
    EXPECT_NE(copy[0], items[0]);
  }
}

}  // namespace
}  // namespace lumidell::platform::json
