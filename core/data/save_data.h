#pragma once
// Asking for the save to be written, for code that must not depend on who writes it (the game
// clock saves on focus and pause changes).

#include "platform/base/result.h"

namespace lumidell {

class ISaveData {
 public:
  virtual ~ISaveData() = default;
  // Stamps and writes the live record; with `postData` the cloud copy is updated afterwards.
  virtual platform::Status SaveData(bool postData) = 0;
};

}  // namespace lumidell
