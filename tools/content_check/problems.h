#pragma once
// What the checker found: one problem per line, naming the text and the id it is about, so a
// content author can go straight to the row.

#include <string>
#include <vector>

namespace lumidell::content_check {

struct Problem {
  std::string text;  // "Item_Data", "Task_Data", "icons", "Languages/en", ...
  std::string id;    // the row: an item, task, slot, room or pack id; "" for the whole text
  std::string message;
};

// "Item_Data: 3_1_2: MergeID "3_1_99" has no definition" (the id part is left out when empty).
std::string FormatProblem(const Problem& problem);

class Problems {
 public:
  void Add(std::string text, std::string id, std::string message) {
    list_.push_back({std::move(text), std::move(id), std::move(message)});
  }
  const std::vector<Problem>& list() const { return list_; }
  std::vector<Problem> Take() { return std::move(list_); }

 private:
  std::vector<Problem> list_;
};

}  // namespace lumidell::content_check
