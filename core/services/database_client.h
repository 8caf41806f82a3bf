#pragma once
// The cloud copy of one save: who wrote it, the save's time stamp at the upload, and the whole
// save record, nested as an object (not as a string holding its text).

#include <string>

#include "core/data/game_data.h"

namespace lumidell {

class DatabaseClient {
 public:
  std::string ClientID = "null";
  double DateTime = 0;
  lumidell::GameData GameData;

  // 1 when this copy has more finished tasks than `other`, else -1 (equal counts too).
  int CompareData(const lumidell::GameData& other) const {
    return GameData.DoneTasks.size() > other.DoneTasks.size() ? 1 : -1;
  }

  template <class V>
  void Fields(V& v) {
    v("ClientID", ClientID);
    v("DateTime", DateTime);
    v("GameData", GameData);
  }
};

// The node's text for the live record, written like the save file: {"ClientID":...,
// "DateTime":...,"GameData":{...}}. Writes the record in place rather than copying it.
std::string DatabaseClientJson(const std::string& clientId, const GameData& gameData);

// Which progress a login keeps.
enum class ProgressChoice {
  KeepLocal,
  TakeCloud,
  // The save on this device belongs to another account: the player chooses.
  AskPlayer,
};

// `cloud` null: no copy came with this login.
ProgressChoice ChooseProgress(const DatabaseClient* cloud, const GameData& local);

}  // namespace lumidell
