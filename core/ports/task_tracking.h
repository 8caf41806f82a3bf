#pragma once
// The task tracking of the maker's log server: one record per step of a task ("ta_" + task id,
// and "tastart", "tacandone" or "tadone"). Fire and forget.

#include <string>

namespace lumidell {

class ITaskTracking {
 public:
  virtual ~ITaskTracking() = default;
  virtual void TaskTracking(const std::string& name, const std::string& value) = 0;
};

// Until the log-server client exists: nothing is sent.
class NoTaskTracking final : public ITaskTracking {
 public:
  void TaskTracking(const std::string&, const std::string&) override {}
};

}  // namespace lumidell
