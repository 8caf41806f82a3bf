/*
 * Checks the binary wrapping of one string: a fixed header, a string record, a length prefix, the
 * text and an end byte. Encoding is compared with exact bytes, and decoding is tested on its own
 * output, on leftover bytes after the end and on damaged input. The damaged inputs are built from
 * the same header and record constants, so byte positions in the tests depend on their sizes of 17
 * and 5.
 */
#include "platform/json/nrbf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace lumidell::platform::nrbf {
namespace {

using ::testing::HasSubstr;

// The size is passed because the literal contains zero bytes, and a plain conversion would stop at
// the first one.
const std::string kHeader("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17);
const std::string kStringRecord("\x06\x01\x00\x00\x00", 5);

TEST(Nrbf, GoldenBytes) {
  // The length stands in its own literal: written together, the letters a, b and c would be read
  // as more hex digits of the escape.
  EXPECT_EQ(EncodeString("abc"), kHeader + kStringRecord +
                                     "\x03"
                                     "abc\x0B");
  const struct {
    std::size_t length;
    // The length is stored seven bits at a time, lowest first, with the high bit set while more
    // follow. 300 is 2 * 128 + 44, so it becomes 0xAC (44 + 128) and 0x02.
    std::string prefix;
  } cases[] = {{0, std::string(1, '\0')}, {127, "\x7F"}, {128, "\x80\x01"}, {300, "\xAC\x02"}, {16384, "\x80\x80\x01"}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    EXPECT_EQ(EncodeString(text), kHeader + kStringRecord + c.prefix + text + "\x0B") << c.length;
  }
}

TEST(Nrbf, RoundTripIgnoringBytesAfterTheEnd) {
  // The length counts bytes: é takes two, so the text is 310 bytes long and needs a two-byte
  // prefix.
  const std::string text = "{\"a\":\"\xC3\xA9\"}" + std::string(300, ' ');
  auto decoded = DecodeString(EncodeString(text));
  ASSERT_TRUE(decoded) << decoded.message();
  EXPECT_EQ(*decoded, text);

  // A shorter save over a longer one leaves the old tail behind the end record.
  auto overwritten = DecodeString(EncodeString("new") + EncodeString("an older, longer save").substr(27));
  ASSERT_TRUE(overwritten) << overwritten.message();
  EXPECT_EQ(*overwritten, "new");
}

TEST(Nrbf, RefusesOtherLayouts) {
  const std::string abc = EncodeString("abc");
  std::string wrongVersion = abc;
  // Byte 9 is the low byte of the major version in the header, and byte 17 below is the first one
  // after it, the string record's type.
  wrongVersion[9] = 2;
  std::string wrongRecord = abc;
  wrongRecord[17] = 0x07;
  std::string wrongEnd = abc;
  wrongEnd.back() = 0x0C;
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "empty"},
      {kHeader, "no string record"},
      {kHeader.substr(0, 7), "cut short in the header (header id)"},
      {std::string("\x01") + abc.substr(1), "expected the header record 0x00, found 0x01"},
      {wrongVersion, "major version is 2, expected 1"},
      {wrongRecord, "expected the string record 0x06, found 0x07"},
      {kHeader + kStringRecord.substr(0, 3), "cut short in the string record"},
      {kHeader + kStringRecord, "cut short in the string length"},
      {kHeader + kStringRecord +
           "\x05"
           "abc",
       "string length 5 runs past the end: 3 bytes remain"},
      {abc.substr(0, abc.size() - 2), "string length 3 runs past the end: 2 bytes remain"},
      {kHeader + kStringRecord + "\x83\x80\x80\x80\x80\x01", "longer than 5 bytes"},
      {kHeader + kStringRecord + "\xFF\xFF\xFF\xFF\x08", "string length 2415919103 is over the 2147483647 limit"},
      {abc.substr(0, abc.size() - 1), "missing the end record 0x0B"},
      {wrongEnd, "expected the end record 0x0B, found 0x0C"},
  };
  for (const auto& c : cases) {
    auto decoded = DecodeString(c.bytes);
    ASSERT_FALSE(decoded) << c.message;
    EXPECT_THAT(decoded.message(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace lumidell::platform::nrbf
