#pragma once
// Small bundle files for tests: a PNG header of any size (the reader never decodes pixels) and a
// bundle with one entry of each kind.

#include <cstdint>
#include <string>

#include "platform/bundle/bundle_file.h"

namespace lumidell::testing_bundles {

inline void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Signature, IHDR chunk with the size, and a few pixel bytes; enough for the reader.
inline std::string FakePng(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutBig32(png, 13);
  png += "IHDR";
  PutBig32(png, width);
  PutBig32(png, height);
  png += std::string("\x08\x06\x00\x00\x00", 5);
  PutBig32(png, 0);
  png += "IDAT....";
  return png;
}

inline std::string SmallBundle(const std::string& name = "room_0_1") {
  platform::BundleWriter writer(name);
  (void)writer.AddSprite("CH0_ROOM1_1_1", FakePng(30, 20), 0.25, 1.0);
  (void)writer.AddLayout("0_1", R"({"RoomID":"CH0_ROOM1","width":100,"height":80,"background":"0_1_BG","slots":[]})");
  (void)writer.AddText("about", "hello");
  return writer.Finish().value();
}

}  // namespace lumidell::testing_bundles
