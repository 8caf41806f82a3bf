/*
 * Wraps the record's JSON text in a binary stream and unwraps it in the reverse order.
 */
#include "core/data/save_file.h"

#include "core/data/game_data.h"
#include "platform/json/nrbf.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace lumidell::SaveFile {

std::string Encode(const GameData& record) { return platform::nrbf::EncodeString(platform::json::Write(record)); }

platform::Status Decode(std::string_view bytes, GameData& into) {
  auto text = platform::nrbf::DecodeString(bytes);
  // A broken stream returns here, before `into` is touched.
  if (!text) return text.error();
  return platform::json::ReadFull(std::string_view(*text), into);
}

}  // namespace lumidell::SaveFile
