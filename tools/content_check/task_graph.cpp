/*
 * Reads the prerequisites of each task, then repeats passes over the tasks to find the reachable
 * ones and their order, and last collects ancestors by a memoized recursive walk. The later steps
 * rely on the prerequisites being complete.
 */
#include "tools/content_check/task_graph.h"

#include <functional>

namespace lumidell::content_check {

TaskGraph BuildTaskGraph(const Content& content) {
  TaskGraph graph;
  std::vector<std::string> ids;
  for (const auto& task : content.tasks) {
    const std::string& id = Str(task->TaskID);
    if (graph.prerequisites.count(id) != 0) continue;  // a twin row; the first one counts
    ids.push_back(id);
    auto& prerequisites = graph.prerequisites[id];
    bool start = false;
    for (const KeyValue& requirement : task->UnlockRequirements) {
      if (Str(requirement.Key) == "1") prerequisites.push_back(Str(requirement.Value));
      if (Str(requirement.Key) == "0") start = true;
    }
    // A task marked "0" starts at once even if it also lists prerequisites.
    if (start || prerequisites.empty()) graph.startTasks.insert(id);
  }

  // Finish whatever qualifies, pass after pass, as the task engine opens tasks.
  for (bool progressed = true; progressed;) {
    // If B needs A and B's row comes first, pass one adds only A, pass two adds B, and pass three
    // adds nothing and ends the loop.
    progressed = false;
    for (const std::string& id : ids) {
      if (graph.reachable.count(id) != 0) continue;
      bool ready = graph.startTasks.count(id) != 0;
      if (!ready) {
        ready = true;
        for (const std::string& p : graph.prerequisites[id]) ready = ready && graph.reachable.count(p) != 0;
      }
      if (ready) {
        graph.reachable.insert(id);
        graph.order.push_back(id);
        progressed = true;
      }
    }
  }

  // Ancestors; a task on a cycle never becomes reachable, and the walk stops at revisits.
  std::function<const std::set<std::string>&(const std::string&, std::set<std::string>&)> walk;
  walk = [&](const std::string& id, std::set<std::string>& onPath) -> const std::set<std::string>& {
    if (auto it = graph.ancestors.find(id); it != graph.ancestors.end()) return it->second;
    std::set<std::string> result;
    onPath.insert(id);
    for (const std::string& p : graph.prerequisites[id]) {
      // Ids that name no task are left out of the ancestors.
      if (graph.prerequisites.count(p) == 0 || onPath.count(p) != 0) continue;
      result.insert(p);
      const auto& above = walk(p, onPath);
      result.insert(above.begin(), above.end());
    }
    onPath.erase(id);
    // Returns a reference to the map's own entry, which stays valid while the recursion adds
    // others, because std::map does not move its elements.
    return graph.ancestors[id] = std::move(result);
  };
  for (const std::string& id : ids) {
    std::set<std::string> onPath;
    walk(id, onPath);
  }
  return graph;
}

}  // namespace lumidell::content_check
