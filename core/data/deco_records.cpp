#include "core/data/deco_records.h"

#include <algorithm>

namespace lumidell {

// A null entry (only a hand-edited save has one) is neither a record nor finished.

bool InGameDecoRoom::IsFinish() const {
  if (!Furniture) return true;
  return std::all_of(Furniture->begin(), Furniture->end(), [](const auto& f) { return f && f->IsFinish(); });
}

int InGameDecoRoom::NumberFurnitureUnlock() const {
  if (!Furniture) return 0;
  return static_cast<int>(
      std::count_if(Furniture->begin(), Furniture->end(), [](const auto& f) { return f && f->IsFinish(); }));
}

bool InGameDecoHouse::IsFinish() const {
  if (!Rooms || Rooms->empty()) return false;
  return std::all_of(Rooms->begin(), Rooms->end(), [](const auto& r) { return r && r->IsFinish(); });
}

}  // namespace lumidell
