#pragma once
// The configuration texts by key ("Task_Data", "First_Board_Data", ...): the packaged text, or
// its remote override in test mode. The remote-configuration layer fills this in.

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell {

class IConfigTexts {
 public:
  virtual ~IConfigTexts() = default;
  virtual platform::Result<std::string> GetText(std::string_view key) = 0;
};

}  // namespace lumidell
