#pragma once
// Small records that use every supported field type, shared by the JSON tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/fields.h"

namespace lumidell::platform::json::testing {

enum class Mark { None = 0, Bubble = 1, Cobweb = 2 };

struct Pair {
  NullableString Key;
  NullableString Value;

  template <class V>
  void Fields(V& v) {
    v("Key", Key);
    v("Value", Value);
  }
};

struct Cell {
  int X = 3;
  int Y = 4;

  template <class V>
  void Fields(V& v) {
    v("X", X);
    v("Y", Y);
  }
};

struct Item {
  std::string Id;
  Mark Status = Mark::None;
  std::vector<Pair> Drops;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Status", Status);
    v("Drops", Drops);
  }
};

// Constructor values differ from the type defaults so the tests see what a read kept.
struct Sample {
  int Count = 7;
  std::int64_t Big = 0;
  bool Flag = false;
  double Stamp = 0;
  float Ratio = 0;
  Mark Status = Mark::None;
  std::string Name = "start";
  NullableString Owner;
  Cell Where;
  std::shared_ptr<Pair> Shared;
  std::unique_ptr<Pair> Unique;
  std::vector<int> Numbers{1, 2};
  std::optional<std::vector<std::string>> Tags;
  std::vector<std::shared_ptr<Item>> Items;
  unsigned Hidden = 99;  // not listed: never written, read or copied

  bool IsEmpty() const { return Items.empty(); }
  int Total() const { return Count + static_cast<int>(Numbers.size()); }

  template <class V>
  void Fields(V& v) {
    v("Count", Count);
    v("Big", Big);
    v("Flag", Flag);
    v("Stamp", Stamp);
    v("Ratio", Ratio);
    v("Status", Status);
    v("Name", Name);
    v("Owner", Owner);
    v("Where", Where);
    v("Shared", Shared);
    v("Unique", Unique);
    v("Numbers", Numbers);
    v("Tags", Tags);
    v("Items", Items);
  }

  template <class V>
  void Properties(V& v) const {
    v("IsEmpty", IsEmpty());
    v("Total", Total());
  }
};

// Nests without bound, for hostile-depth input.
struct Node {
  int Value = 0;
  std::vector<std::shared_ptr<Node>> Children;

  template <class V>
  void Fields(V& v) {
    v("Value", Value);
    v("Children", Children);
  }
};

}  // namespace lumidell::platform::json::testing
