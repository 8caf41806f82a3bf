/*
 * Keeps the bot's record as one JSON file in the data folder: loading gives a default record, a
 * filled one or an error, and saving replaces the file as a whole.
 */
#include "app/bot/bot_record.h"

#include <system_error>

#include "platform/base/file_io.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace lumidell::app::bot {

// Searches by name; the returned reference points into Rooms, so it holds only until a later call
// adds a new room and the vector may reallocate.
RoomFigures& BotRecord::Room(const std::string& room) {
  for (RoomFigures& figures : Rooms) {
    if (figures.Room == room) return figures;
  }
  Rooms.push_back(RoomFigures{.Room = room});
  return Rooms.back();
}

platform::Result<BotRecord> LoadBotRecord(const std::filesystem::path& dataFolder) {
  const std::filesystem::path path = dataFolder / BotRecord::kFileName;
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return BotRecord{};
  auto text = platform::ReadFileBytes(path, platform::FinalLink::Refuse);
  if (!text) return platform::Error{"cannot read " + path.string() + ": " + text.message()};
  BotRecord record;
  if (auto read = platform::json::ReadFull(*text, record); !read) {
    return platform::Error{path.string() + " is damaged: " + read.message()};
  }
  return record;
}

platform::Status SaveBotRecord(const std::filesystem::path& dataFolder, const BotRecord& record) {
  return platform::WriteFileAtomic(dataFolder / BotRecord::kFileName, platform::json::Write(record));
}

}  // namespace lumidell::app::bot
