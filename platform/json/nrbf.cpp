/*
 * Wraps one string in a small binary stream and takes it out again. The stream is a header record
 * with four 32-bit integers, a string record with an id, a length prefix and the bytes, then an
 * end record. EncodeString and DecodeString share the constants below, and the decoder accepts
 * only those exact values. It reads through a Cursor and stops at the first mismatch, which Fail
 * logs and turns into the returned Error.
 */
#include "platform/json/nrbf.h"

#include <cstddef>
#include <cstdint>

#include "platform/base/log.h"

namespace lumidell::platform::nrbf {
namespace {

constexpr unsigned char kHeaderRecord = 0x00;
constexpr unsigned char kStringRecord = 0x06;
constexpr unsigned char kEndRecord = 0x0B;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kObjectId = 1;
// Five groups of 7 bits hold 35 bits, enough for the 31-bit length limit; four would hold only 28.
constexpr int kMaxLengthBytes = 5;

void AppendInt32(std::string& out, std::int32_t value) {
  // Writes the lowest byte first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

// Reads the stream front to back; every read checks what is left first.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  std::size_t left() const { return bytes_.size() - at_; }
  std::size_t at() const { return at_; }

  // When too little is left, this and Int32 return false and leave both the position and the
  // output untouched.
  bool Byte(unsigned char& out) {
    if (left() < 1) return false;
    out = static_cast<unsigned char>(bytes_[at_++]);
    return true;
  }

  bool Int32(std::int32_t& out) {
    if (left() < 4) return false;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      // The inner cast matters where char is signed: a byte of 0xFF would otherwise widen to all
      // ones and overwrite the higher bytes.
      bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    }
    at_ += 4;
    out = static_cast<std::int32_t>(bits);
    return true;
  }

  // The caller must have compared count with left() first: substr would shorten the part, but at_
  // would still move by the full count and left() would wrap round. The view points into the
  // input.
  std::string_view Take(std::size_t count) {
    std::string_view part = bytes_.substr(at_, count);
    at_ += count;
    return part;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

Error Fail(std::string message) {
  message = "save stream: " + message;
  Log::Warning(message);
  return Error{std::move(message)};
}

std::string Hex(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

}  // namespace

std::string EncodeString(std::string_view utf8) {
  std::string out;
  // 28 is the most the framing takes: 17 bytes of header, 5 of string record and id, up to 5 of
  // length and 1 end byte.
  out.reserve(utf8.size() + 28);
  out += static_cast<char>(kHeaderRecord);
  AppendInt32(out, kRootId);
  AppendInt32(out, kHeaderId);
  AppendInt32(out, kMajorVersion);
  AppendInt32(out, kMinorVersion);
  out += static_cast<char>(kStringRecord);
  AppendInt32(out, kObjectId);
  // A save text is far below 2 GiB; longer input would not read back (the decoder's limit).
  std::uint64_t length = utf8.size();
  // Length goes out 7 bits at a time, lowest first, with the high bit set while more follow: 300
  // becomes AC 02. The do-while still writes one 00 byte for an empty string.
  do {
    auto group = static_cast<unsigned char>(length & 0x7F);
    length >>= 7;
    if (length != 0) group |= 0x80;
    out += static_cast<char>(group);
  } while (length != 0);
  out += utf8;
  out += static_cast<char>(kEndRecord);
  return out;
}

Result<std::string> DecodeString(std::string_view bytes) {
  if (bytes.empty()) return Fail("empty");
  Cursor in(bytes);
  unsigned char record = 0;
  // The result can be ignored, as the input is known not to be empty.
  in.Byte(record);
  if (record != kHeaderRecord) return Fail("expected the header record 0x00, found " + Hex(record));

  struct HeaderValue {
    const char* name;
    std::int32_t expected;
  };
  for (const HeaderValue& field :
       {HeaderValue{"root id", kRootId}, HeaderValue{"header id", kHeaderId},
        HeaderValue{"major version", kMajorVersion}, HeaderValue{"minor version", kMinorVersion}}) {
    std::int32_t value = 0;
    if (!in.Int32(value)) return Fail(std::string("cut short in the header (") + field.name + ")");
    if (value != field.expected) {
      return Fail(std::string(field.name) + " is " + std::to_string(value) + ", expected " +
                  std::to_string(field.expected));
    }
  }

  if (!in.Byte(record)) return Fail("cut short after the header: no string record");
  if (record != kStringRecord) return Fail("expected the string record 0x06, found " + Hex(record));
  std::int32_t objectId = 0;
  if (!in.Int32(objectId)) return Fail("cut short in the string record (object id)");
  if (objectId != kObjectId) {
    return Fail("string object id is " + std::to_string(objectId) + ", expected " + std::to_string(kObjectId));
  }

  std::uint64_t length = 0;
  for (int i = 0;; ++i) {
    if (i == kMaxLengthBytes) return Fail("string length prefix longer than 5 bytes");
    unsigned char group = 0;
    if (!in.Byte(group)) return Fail("cut short in the string length");
    // Widened to 64 bits before the shift, so a fifth group, shifted by 28, keeps its top bits and
    // an oversized length reaches the limit check below intact.
    length |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
    if ((group & 0x80) == 0) break;
  }
  if (length > static_cast<std::uint64_t>(INT32_MAX)) {
    return Fail("string length " + std::to_string(length) + " is over the 2147483647 limit");
  }
  // This check is what Take relies on, and it also comes before the copy, so a damaged length
  // can't ask for more memory than the input holds.
  if (length > in.left()) {
    return Fail("string length " + std::to_string(length) + " runs past the end: " + std::to_string(in.left()) +
                " bytes remain");
  }
  std::string text(in.Take(static_cast<std::size_t>(length)));

  if (!in.Byte(record)) return Fail("missing the end record 0x0B");
  if (record != kEndRecord) return Fail("expected the end record 0x0B, found " + Hex(record));
  return text;
}

}  // namespace lumidell::platform::nrbf
