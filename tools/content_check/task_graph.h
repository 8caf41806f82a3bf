#pragma once
// The prerequisite graph of the main tasks: which tasks a player can ever reach, in an order
// they can be finished, and which tasks are certainly done before a given one.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/content_check/content.h"

namespace lumidell::content_check {

struct TaskGraph {
  // The prerequisite task ids (requirements with the key "1") of each task.
  std::map<std::string, std::vector<std::string>> prerequisites;
  // Tasks a new player starts with: the key "0" marks them, and a task without prerequisites
  // is taken up by the first look for new tasks.
  std::set<std::string> startTasks;
  // Every task a player can reach, in an order in which they can be finished.
  std::vector<std::string> order;
  std::set<std::string> reachable;
  // The tasks that are necessarily finished before each task (its prerequisites, theirs, ...).
  std::map<std::string, std::set<std::string>> ancestors;
};

TaskGraph BuildTaskGraph(const Content& content);

}  // namespace lumidell::content_check
