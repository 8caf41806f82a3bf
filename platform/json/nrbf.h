#pragma once
// The save file's container: a binary-serialization stream whose root object is one string.
// The layout is fixed byte for byte:
//
//   00                    header record
//   01 00 00 00           root id 1        (32-bit values are little-endian)
//   FF FF FF FF           header id -1
//   01 00 00 00           major version 1
//   00 00 00 00           minor version 0
//   06                    string object record
//   01 00 00 00           object id 1
//   1 to 5 bytes          the string's length in UTF-8 bytes, 7 bits a byte, lowest group first,
//                         the top bit set on every byte but the last
//   the bytes
//   0B                    end of stream
//
// Saves overwrite the file without shortening it, so bytes of an older, longer save may follow
// the end record; the decoder ignores them.

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::platform::nrbf {

std::string EncodeString(std::string_view utf8);

// Accepts exactly the layout above (every header value and record type as written) and checks
// each length against the bytes that remain. The string comes back as stored; the JSON reader
// checks that it is UTF-8.
Result<std::string> DecodeString(std::string_view bytes);

}  // namespace lumidell::platform::nrbf
