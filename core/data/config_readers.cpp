/*
 * Turns each configuration text into records by way of a temporary, which reaches the caller's
 * table only after the parse has succeeded. Three templates carry this: one appends rows, one
 * replaces a list and one replaces a single record with a parser passed in. Failures go through
 * one helper that logs them under the text's key and returns the same message. Reading a text
 * twice therefore doubles the rows of an appending reader, while a replacing one ends with the
 * last text that read well.
 */
#include "core/data/config_readers.h"

#include <string>

#include "platform/base/log.h"
#include "platform/json/reader.h"

namespace lumidell {
namespace {

namespace json = platform::json;

// The failure is logged here, so the readers above this helper pass the status on without logging
// it a second time.
platform::Status Failed(std::string_view key, const platform::Status& status) {
  std::string message = std::string(key) + ": " + status.message();
  platform::Log::Error("Cannot read the configuration text " + message);
  return platform::Error{std::move(message)};
}

// Appends only when every row reads, so a broken text leaves the table as it was.
template <class E>
platform::Status AppendRows(std::string_view key, std::string_view text, std::vector<E>& rows) {
  std::vector<E> read;
  if (auto status = json::ReadFullList(text, read); !status) return Failed(key, status);
  rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return platform::Status::Ok();
}

template <class E>
platform::Status ReplaceRows(std::string_view key, std::string_view text, std::vector<E>& rows) {
  std::vector<E> read;
  if (auto status = json::ReadFullList(text, read); !status) return Failed(key, status);
  // A text that reads well as an empty list empties the table too.
  rows = std::move(read);
  return platform::Status::Ok();
}

template <class R, class Reader>
platform::Status ReplaceRecord(std::string_view key, std::string_view text, R& record, Reader read) {
  // The parser starts on a default-built record, so nothing that the old record held carries over
  // into the new one.
  R fresh;
  if (auto status = read(text, fresh); !status) return Failed(key, status);
  record = std::move(fresh);
  return platform::Status::Ok();
}

// A null row would be a hole every lookup has to step around; the texts never mean one.
template <class R>
void DropNullRows(std::vector<std::shared_ptr<R>>& rows) {
  std::erase(rows, nullptr);
}

}  // namespace

platform::Status ReadVersionData(std::string_view text, VersionApp& version) {
  // The lambda gives the reader template a fixed record type so that it can be passed as a value;
  // the other two records take the full reader in the same way.
  return ReplaceRecord(ConfigKey::kVersionData, text, version,
                       [](std::string_view t, VersionApp& r) { return json::ReadEngine(t, r); });
}

platform::Status ReadInfoMaxLevel(std::string_view text, std::vector<KeyValueMaxLevel>& rows) {
  return AppendRows(ConfigKey::kInfoMaxLevel, text, rows);
}

platform::Status ReadItemData(std::string_view text, std::vector<std::shared_ptr<ItemDataBase>>& rows) {
  // AppendRows fills a list of its own here, so that null rows are dropped from the new rows alone
  // and whatever `rows` already holds is left untouched.
  std::vector<std::shared_ptr<ItemDataBase>> read;
  if (auto status = AppendRows(ConfigKey::kItemData, text, read); !status) return status;
  DropNullRows(read);
  rows.insert(rows.end(), read.begin(), read.end());
  return platform::Status::Ok();
}

platform::Status ReadTaskData(std::string_view text, std::vector<std::shared_ptr<GameTask>>& rows) {
  std::vector<std::shared_ptr<GameTask>> read;
  if (auto status = AppendRows(ConfigKey::kTaskData, text, read); !status) return status;
  // Dropped before the insert, so no null task from this text ever reaches the shared table.
  DropNullRows(read);
  rows.insert(rows.end(), read.begin(), read.end());
  return platform::Status::Ok();
}

platform::Status ReadBuySlot(std::string_view text, std::vector<int>& prices) {
  return ReplaceRows(ConfigKey::kBuySlot, text, prices);
}

platform::Status ReadLevelData(std::string_view text, std::vector<PlayerLevelData>& rows) {
  return ReplaceRows(ConfigKey::kLevelData, text, rows);
}

platform::Status ReadDoubleBubbleConfig(std::string_view text, DoubleBubbleConfig& config) {
  return ReplaceRecord(ConfigKey::kDoubleBubbleConfig, text, config,
                       [](std::string_view t, DoubleBubbleConfig& r) { return json::ReadFull(t, r); });
}

platform::Status ReadShopItemConfig(std::string_view text, std::vector<ShopItemConfig>& rows) {
  return ReplaceRows(ConfigKey::kShopItemConfig, text, rows);
}

platform::Status ReadIapConfig(std::string_view text, Packs& packs) {
  return ReplaceRecord(ConfigKey::kIapConfig, text, packs,
                       [](std::string_view t, Packs& r) { return json::ReadFull(t, r); });
}

platform::Status ReadFirstBoardData(std::string_view text, std::vector<ItemRef>& board, platform::IGuidSource& guids) {
  std::vector<ItemRef> read;
  if (auto status = AppendRows(ConfigKey::kFirstBoardData, text, read); !status) return status;
  // Done before the insert: the new records have their identities by the time the board lists
  // them, and items already on the board are not gone through again.
  CompleteLoadedItems(read, guids);
  board.insert(board.end(), read.begin(), read.end());
  return platform::Status::Ok();
}

platform::Status ReadFirstDropsData(std::string_view text, std::vector<InitItemIDs>& rows) {
  return AppendRows(ConfigKey::kFirstDropsData, text, rows);
}

}  // namespace lumidell
