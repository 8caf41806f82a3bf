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
  // Either copy would lose progress of the other, or the save here is another account's: the
  // player chooses, and nothing is uploaded until then.
  AskPlayer,
};

// Progress is weighed by finished tasks, then by level; the time of the last save counts only
// between copies of equal progress (every run saves, so an old device merely opened is "later").
// Below 0: `a` holds less progress than `b`; 0: as much; above 0: more.
int CompareProgress(const GameData& a, const GameData& b);
// Nothing of `other`'s progress is lost by keeping `kept`: each task finished in `other` is
// finished in `kept`, and `kept`'s level is not lower.
bool HoldsAllProgressOf(const GameData& kept, const GameData& other);

// `cloud` null: no copy came with this login. A copy is taken or kept silently only when it holds
// all the other's progress and more of it; a device new to the account asks unless the account's
// copy holds more.
ProgressChoice ChooseProgress(const DatabaseClient* cloud, const GameData& local);

}  // namespace lumidell
