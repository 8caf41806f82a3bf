/*
 * Reads and writes the bundle format, with one set of limits and name rules shared by both
 * directions. Parse walks the header and table with a Cursor, then checks each entry's range and
 * picture against the whole file, and only then takes ownership of the bytes. Entries hold offsets
 * rather than pointers, so Bytes cuts its views out of bytes_ on demand. BundleWriter collects
 * entries and their data in two parallel lists, and Finish works out the offsets and lays
 * everything out in the order it was added.
 */
#include "platform/bundle/bundle_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <system_error>

#include "platform/base/file_io.h"

namespace lumidell::platform {
namespace {

constexpr std::size_t kMaxEntryName = 255;
constexpr std::size_t kMaxBundleName = 64;
constexpr std::uint32_t kPivotScale = 10000;
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

bool IsEntryName(std::string_view name) {
  if (name.empty() || name.size() > kMaxEntryName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// The caller must have checked that four bytes exist from `at` on. The cast to unsigned char keeps
// a byte such as 0x89 from being sign-extended.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  const auto b = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[at + i])}; };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The picture size from a PNG's header chunk; the pixels are decoded only when drawn.
Result<std::pair<int, int>> PngSize(std::string_view png) {
  // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
  // checksum 4. The reads at 16 and 20 below rely on this.
  if (png.size() < 33 || png.substr(0, 8) != kPngSignature || png.substr(12, 4) != "IHDR") {
    return Error{"not a PNG picture"};
  }
  const std::uint32_t width = BigEndian32(png, 16);
  const std::uint32_t height = BigEndian32(png, 20);
  if (width == 0 || height == 0 || width > BundleFile::kMaxPictureSide || height > BundleFile::kMaxPictureSide) {
    return Error{"PNG picture of a refused size"};
  }
  return std::pair<int, int>{static_cast<int>(width), static_cast<int>(height)};
}

// Reads little-endian fields, never past the end.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  bool U8(std::uint8_t& out) { return Fixed(1, out); }
  bool U16(std::uint16_t& out) { return Fixed(2, out); }
  bool U32(std::uint32_t& out) { return Fixed(4, out); }
  bool Text(std::size_t length, std::string& out) {
    // Compared with what is left rather than as at_ + length, which could wrap. at_ never passes
    // the end, so the subtraction cannot go below zero. A failed read moves nothing.
    if (length > bytes_.size() - at_) return false;
    out.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  template <class T>
  bool Fixed(std::size_t size, T& out) {
    if (size > bytes_.size() - at_) return false;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      // The first byte is the lowest: 2C 01 gives 0x2C + (0x01 << 8) = 300.
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    }
    out = static_cast<T>(value);
    at_ += size;
    return true;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

void PutLittle(std::string& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Turns a fraction into the table's whole units, so 0.25 becomes 2500. Rounding to nearest means a
// value read back from a file is written again as the same number of units.
std::uint32_t PivotUnits(double pivot) {
  if (!(pivot >= 0.0)) pivot = 0.0;  // also NaN
  if (pivot > 1.0) pivot = 1.0;
  return static_cast<std::uint32_t>(std::lround(pivot * kPivotScale));
}

Error Broken(const std::string& what) { return Error{"bundle file: " + what}; }

}  // namespace

bool IsBundleName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBundleName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous) {
  // Built once, on the first call; the initialisation of a function's static is thread-safe.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Undoes the final inversion of the previous piece, which is what lets calls be chained. With
  // previous 0 the register starts as all ones, the usual CRC-32 start.
  std::uint32_t crc = previous ^ 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

Result<BundleFile> BundleFile::Parse(std::string bytes) {
  if (bytes.size() > kMaxFileBytes) return Broken("larger than " + std::to_string(kMaxFileBytes) + " bytes");
  const std::string_view all(bytes);
  // substr shortens itself at the end of the text, so a file of fewer than 8 bytes simply fails
  // the comparison.
  if (all.substr(0, kMagic.size()) != kMagic) return Broken("not a bundle (bad magic)");
  Cursor in(all.substr(kMagic.size()));

  std::uint32_t version = 0;
  if (!in.U32(version)) return Broken("truncated header");
  if (version != kFormatVersion) return Broken("unknown format version " + std::to_string(version));

  BundleFile file;
  std::uint16_t nameLength = 0;
  if (!in.U16(nameLength) || !in.Text(nameLength, file.name_)) return Broken("truncated header");
  if (!IsBundleName(file.name_)) return Broken("bad bundle name");

  std::uint32_t count = 0;
  if (!in.U32(count)) return Broken("truncated header");
  if (count > kMaxEntries) return Broken("too many entries");
  // Each table row is at least 28 bytes, so a count the file cannot hold is refused before any
  // memory is reserved for it.
  if (std::uint64_t{count} * 28 > all.size()) return Broken("truncated entry table");
  // The 28 is 27 fixed bytes plus a name of at least one. With this reserve the loop below fills
  // the vector without moving its entries.
  file.entries_.reserve(count);

  std::set<std::string_view> seen;
  for (std::uint32_t i = 0; i < count; ++i) {
    BundleEntry entry;
    std::uint16_t length = 0;
    std::uint8_t kind = 0;
    std::uint32_t width = 0, height = 0, pivotX = 0, pivotY = 0;
    if (!in.U16(length) || !in.Text(length, entry.name) || !in.U8(kind) || !in.U32(entry.offset) ||
        !in.U32(entry.length) || !in.U32(width) || !in.U32(height) || !in.U32(pivotX) || !in.U32(pivotY)) {
      return Broken("truncated entry table");
    }
    if (!IsEntryName(entry.name)) return Broken("bad entry name at row " + std::to_string(i));
    if (kind < 1 || kind > 3) return Broken("entry \"" + entry.name + "\" of unknown kind");
    entry.kind = static_cast<BundleEntryKind>(kind);
    if (pivotX > kPivotScale || pivotY > kPivotScale) return Broken("entry \"" + entry.name + "\": bad pivot");
    entry.pivotX = pivotX / double{kPivotScale};
    entry.pivotY = pivotY / double{kPivotScale};
    // A width above the int range would turn negative in the cast. Anything too large becomes 8193
    // instead, a size PngSize never returns, so a sprite with such a row fails the comparison
    // further down.
    entry.width = static_cast<int>(std::min<std::uint32_t>(width, kMaxPictureSide + 1));
    entry.height = static_cast<int>(std::min<std::uint32_t>(height, kMaxPictureSide + 1));
    file.entries_.push_back(std::move(entry));
  }
  // The cursor started after the magic, while offsets count from the start of the file, so the
  // magic's length is added back.
  const std::size_t dataStart = kMagic.size() + in.at();
  for (BundleEntry& entry : file.entries_) {
    // The names are checked in a second pass, when the vector has stopped growing. A view of a
    // short string can point into the string object itself and would dangle if the entry moved.
    if (!seen.insert(entry.name).second) return Broken("duplicate entry \"" + entry.name + "\"");
    // Summed in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and pass the
    // check.
    const std::uint64_t end = std::uint64_t{entry.offset} + entry.length;
    if (entry.offset < dataStart || end > all.size()) {
      return Broken("entry \"" + entry.name + "\" lies outside the file");
    }
    if (entry.kind == BundleEntryKind::Sprite) {
      auto size = PngSize(all.substr(entry.offset, entry.length));
      if (!size) return Broken("entry \"" + entry.name + "\": " + size.message());
      if (entry.width != size->first || entry.height != size->second) {
        return Broken("entry \"" + entry.name + "\": the table's picture size is not the PNG's");
      }
    }
  }
  // The set held views of the entries' names; it must not outlive this function's checks.
  seen.clear();
  // Moved only now, because `all` is a view of `bytes` and every check above reads through it.
  file.bytes_ = std::move(bytes);
  return file;
}

Result<BundleFile> BundleFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return Error{"bundle file " + path.string() + ": " + ec.message(), ErrorKind::NotFound};
  if (size > kMaxFileBytes)
    return Broken(path.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  auto bytes = ReadFileBytes(path);
  if (!bytes) return bytes.error();
  // Parse repeats the size check on the bytes actually read, which matters if the file grew after
  // its size was taken.
  auto parsed = Parse(std::move(bytes).value());
  if (!parsed) return Error{parsed.message() + " (" + path.string() + ")"};
  return parsed;
}

// The result points into entries_, so it lasts no longer than this object's list.
const BundleEntry* BundleFile::Find(std::string_view entryName) const {
  for (const BundleEntry& entry : entries_) {
    if (entry.name == entryName) return &entry;
  }
  return nullptr;
}

const BundleEntry* BundleFile::Find(std::string_view entryName, BundleEntryKind kind) const {
  // Names are unique across all kinds, so a match of the wrong kind means there is no other entry
  // to look for.
  const BundleEntry* entry = Find(entryName);
  return entry && entry->kind == kind ? entry : nullptr;
}

// The entry must come from this same file, whose Parse has checked its range. The view is valid
// only while bytes_ stays in place.
std::string_view BundleFile::Bytes(const BundleEntry& entry) const {
  return std::string_view(bytes_).substr(entry.offset, entry.length);
}

Status BundleWriter::Add(BundleEntry entry, std::string bytes) {
  if (!IsEntryName(entry.name)) return Broken("bad entry name \"" + entry.name + "\"");
  for (const BundleEntry& other : entries_) {
    if (other.name == entry.name) return Broken("duplicate entry \"" + entry.name + "\"");
  }
  // entries_[i] and data_[i] belong together, so both lists grow here and nowhere else. The
  // entry's offset and length stay 0; Finish computes the real ones.
  entries_.push_back(std::move(entry));
  data_.push_back(std::move(bytes));
  return Status::Ok();
}

Status BundleWriter::AddSprite(std::string entryName, std::string png, double pivotX, double pivotY) {
  auto size = PngSize(png);
  if (!size) return Broken("entry \"" + entryName + "\": " + size.message());
  BundleEntry entry{.name = std::move(entryName), .kind = BundleEntryKind::Sprite};
  entry.width = size->first;
  entry.height = size->second;
  // Stored already rounded to table units, so the writer's entry holds the value a reader will get
  // back.
  entry.pivotX = PivotUnits(pivotX) / double{kPivotScale};
  entry.pivotY = PivotUnits(pivotY) / double{kPivotScale};
  return Add(std::move(entry), std::move(png));
}

Status BundleWriter::AddLayout(std::string entryName, std::string json) {
  return Add(BundleEntry{.name = std::move(entryName), .kind = BundleEntryKind::Layout}, std::move(json));
}

Status BundleWriter::AddText(std::string entryName, std::string text) {
  return Add(BundleEntry{.name = std::move(entryName), .kind = BundleEntryKind::Text}, std::move(text));
}

// Each row carries an absolute offset, so the size of the whole table must be known before its
// first row is written.
Result<std::string> BundleWriter::Finish() const {
  if (!IsBundleName(name_)) return Broken("bad bundle name \"" + name_ + "\"");
  std::string out(BundleFile::kMagic);
  PutLittle(out, BundleFile::kFormatVersion, 4);
  PutLittle(out, name_.size(), 2);
  out += name_;
  PutLittle(out, entries_.size(), 4);
  std::uint64_t tableSize = 0;
  // The 25 is the kind byte and six 4-byte fields. For bundle "ui" with one entry "a", the header
  // is 8 + 4 + 2 + 2 + 4 = 20 bytes and the table 2 + 1 + 25 = 28, so the data starts at 48.
  for (const BundleEntry& entry : entries_) tableSize += 2 + entry.name.size() + 25;
  std::uint64_t offset = out.size() + tableSize;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const BundleEntry& entry = entries_[i];
    // Checked before the row is written; the limit also keeps the offset and length within their
    // 4-byte fields.
    if (offset + data_[i].size() > BundleFile::kMaxFileBytes) return Broken("bundle too large");
    PutLittle(out, entry.name.size(), 2);
    out += entry.name;
    PutLittle(out, static_cast<std::uint8_t>(entry.kind), 1);
    PutLittle(out, offset, 4);
    PutLittle(out, data_[i].size(), 4);
    PutLittle(out, static_cast<std::uint32_t>(entry.width), 4);
    PutLittle(out, static_cast<std::uint32_t>(entry.height), 4);
    PutLittle(out, PivotUnits(entry.pivotX), 4);
    PutLittle(out, PivotUnits(entry.pivotY), 4);
    offset += data_[i].size();
  }
  // Must follow the order of the rows, since the offsets were summed in that order.
  for (const std::string& bytes : data_) out += bytes;
  return out;
}

}  // namespace lumidell::platform
