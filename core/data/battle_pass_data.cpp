/*
 * Both pass tables go through one template that parses into a list of its own before it touches
 * the caller's rows. Earlier rows stay in front and are not compared with the new ones, so reading
 * the same text twice doubles them.
 */
#include "core/data/battle_pass_data.h"

#include <iterator>
#include <string>

#include "platform/base/log.h"
#include "platform/json/reader.h"

namespace lumidell {
namespace {

template <class E>
platform::Status ReadRows(std::string_view what, std::string_view text, std::vector<E>& rows) {
  std::vector<E> read;
  if (auto status = platform::json::ReadFullList(text, read); !status) {
    // `what` serves the log alone; the returned status carries the parser's message unchanged.
    platform::Log::Error("Cannot read " + std::string(what) + ": " + status.message());
    return status;
  }
  rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return platform::Status::Ok();
}

}  // namespace

platform::Status ReadBattlePassElementsData(std::string_view text, std::vector<BattlePassElementData>& rows) {
  return ReadRows("the battle pass rewards", text, rows);
}

platform::Status ReadBattlePassLevelData(std::string_view text, std::vector<BattlePassLevelData>& rows) {
  return ReadRows("the battle pass levels", text, rows);
}

}  // namespace lumidell
