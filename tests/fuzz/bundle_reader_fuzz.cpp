// Feeds arbitrary bytes to the bundle reader, and whatever it accepts to the readers of what a
// bundle holds (room layouts, the versions text), as a hostile download or cache file would.

#include <cstddef>
#include <cstdint>
#include <string>

#include "decoration/bundles/bundle_records.h"
#include "decoration/bundles/room_layout.h"
#include "platform/bundle/bundle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumidell;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto file = platform::BundleFile::Parse(bytes);
  if (file) {
    for (const platform::BundleEntry& entry : file->entries()) {
      const std::string_view content = file->Bytes(entry);
      if (content.size() != entry.length) __builtin_trap();
      if (entry.kind == platform::BundleEntryKind::Layout) (void)RoomLayout::Parse(content);
      if (entry.kind == platform::BundleEntryKind::Text) (void)VersionDataCollection::Parse(content);
    }
  }
  (void)CurrentDownLoadedBundleInfo::Parse(bytes);
  return 0;
}
