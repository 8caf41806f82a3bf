#pragma once
// The game's bundle file: one file holding a bundle's pictures (PNG, with their pixel size and
// pivot), room layouts (JSON) and texts under unique names.
//
//   header  "LUMIBNDL", format version (u32), bundle name (u16 length + bytes), entry count (u32)
//   table   per entry: name (u16 length + bytes), kind (u8), offset (u32), length (u32),
//           width (u32), height (u32), pivot x and y (u32 each, in 1/10000 of the picture)
//   data    the entries' bytes; offsets count from the start of the file
//
// All numbers are little-endian. Bundles come from the app, the cache folder and downloads, so
// the reader takes every file as hostile: each bound is checked before it is used, and a
// truncated, oversized or malformed file is an error, never a crash or a huge allocation.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell::platform {

enum class BundleEntryKind : std::uint8_t { Sprite = 1, Layout = 2, Text = 3 };

struct BundleEntry {
  std::string name;
  BundleEntryKind kind = BundleEntryKind::Text;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  // Pictures only: the PNG's size in pixels and the pivot as a fraction of it (0 to 1).
  int width = 0;
  int height = 0;
  double pivotX = 0.5;
  double pivotY = 0.5;
};

// Bundle names become cache-file names, so only the names the game makes are accepted: 1 to 64
// letters, digits and "_".
bool IsBundleName(std::string_view name);

// The CRC-32 of zip and PNG (polynomial 0xEDB88320), the checksum of a whole bundle file. Pass
// the previous result to go on over the next piece: Crc32(b, Crc32(a)) == Crc32(a + b).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous = 0);

class BundleFile {
 public:
  static constexpr std::string_view kMagic{"LUMIBNDL", 8};
  static constexpr std::uint32_t kFormatVersion = 1;
  // Far above any bundle the game ships; a longer file is refused before it is read.
  static constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;
  static constexpr std::uint32_t kMaxEntries = 65536;
  static constexpr int kMaxPictureSide = 8192;

  static Result<BundleFile> Parse(std::string bytes);
  // Refuses a file longer than kMaxFileBytes without reading it.
  static Result<BundleFile> Load(const std::filesystem::path& path);

  const std::string& name() const { return name_; }
  const std::vector<BundleEntry>& entries() const { return entries_; }
  std::size_t sizeBytes() const { return bytes_.size(); }
  // The whole file as read.
  std::string_view bytes() const { return bytes_; }
  // Exact, case-sensitive lookup; null when there is no entry of that name.
  const BundleEntry* Find(std::string_view entryName) const;
  const BundleEntry* Find(std::string_view entryName, BundleEntryKind kind) const;
  std::string_view Bytes(const BundleEntry& entry) const;

 private:
  std::string bytes_;
  std::string name_;
  std::vector<BundleEntry> entries_;
};

// Builds a bundle file. The bytes depend only on what was added and in which order.
class BundleWriter {
 public:
  explicit BundleWriter(std::string bundleName) : name_(std::move(bundleName)) {}

  // The picture's size is read from its PNG header; the pivot is clamped to 0..1.
  Status AddSprite(std::string entryName, std::string png, double pivotX = 0.5, double pivotY = 0.5);
  Status AddLayout(std::string entryName, std::string json);
  Status AddText(std::string entryName, std::string text);

  // Refuses a bundle that the reader would refuse (bad or duplicate names, too large).
  Result<std::string> Finish() const;

 private:
  Status Add(BundleEntry entry, std::string bytes);

  std::string name_;
  std::vector<BundleEntry> entries_;
  std::vector<std::string> data_;
};

}  // namespace lumidell::platform
