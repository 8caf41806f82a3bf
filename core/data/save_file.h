#pragma once
// The bytes of "data.dat": one binary-serialization stream whose root object is a single string,
// the compact JSON text of the GameData.

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell {

class GameData;

namespace SaveFile {

inline constexpr std::string_view kFileName = "data.dat";

std::string Encode(const GameData& record);

// Reads the stream and its JSON text into `into`, which holds the constructor values that keys
// absent from the text keep. Bytes after the end record are ignored (older saves left them).
// On an error `into` may be partly filled.
platform::Status Decode(std::string_view bytes, GameData& into);

}  // namespace SaveFile
}  // namespace lumidell
