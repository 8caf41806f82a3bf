#pragma once
// Deep copies of records: nothing of the copy is shared with the source (every record it holds
// by pointer is a new object), so a drop table or a task can be changed without touching the
// configuration it came from.
//
// Clone copies field by field; CloneJson goes through the save text's writer and reader and so
// copies exactly what the text carries. A null source gives null.

#include <memory>

#include "platform/json/clone.h"

namespace lumidell::ToolHelper {

template <class T>
T Clone(const T& source) {
  return platform::json::Clone(source);
}

template <class T>
std::shared_ptr<T> Clone(const std::shared_ptr<T>& source) {
  return source ? std::make_shared<T>(platform::json::Clone(*source)) : nullptr;
}

template <class T>
T CloneJson(const T& source) {
  return platform::json::CloneJson(source);
}

template <class T>
std::shared_ptr<T> CloneJson(const std::shared_ptr<T>& source) {
  return source ? std::make_shared<T>(platform::json::CloneJson(*source)) : nullptr;
}

}  // namespace lumidell::ToolHelper
