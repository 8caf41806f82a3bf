#pragma once
// Bringing a save just read from the file up to date (the energy regenerated while the game was
// closed, the task lists). A failure counts as an unreadable save file.

#include "platform/base/result.h"

namespace lumidell {

class GameData;

class ILoadedDataUpdate {
 public:
  virtual ~ILoadedDataUpdate() = default;
  // `gameData` is already the live record.
  virtual platform::Status BringUpToDate(GameData& gameData) = 0;
};

// Until the loading rules exist: nothing to bring up to date.
class NoLoadedDataUpdate final : public ILoadedDataUpdate {
 public:
  platform::Status BringUpToDate(GameData&) override { return platform::Status::Ok(); }
};

}  // namespace lumidell
