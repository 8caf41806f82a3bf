/*
 * Checks the bundle format from both ends: BundleWriter builds the bytes and BundleFile parses
 * them back into named entries. SmallBundle is the intact sample that tests read, cut short, patch
 * at known positions or damage at random. The reader must either refuse the result or give entries
 * that lie within the file. The patch positions follow from the sample's name and first entry, so
 * they must change along with it. Checksums and the rule for bundle names are checked at the end.
 */
#include "platform/bundle/bundle_file.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/platform/bundle/bundle_test_files.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testing_bundles::FakePng;
using testing_bundles::SmallBundle;

// Writes the lowest byte first whatever the machine's own byte order: 10001, or 0x2711, becomes 11
// 27 00 00. The four bytes must already exist, as the string is not grown.
void PutLittle32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Where the first table row's fields are in SmallBundle(): magic 8, version 4, name 2 + 8,
// count 4, then the row: name length 2 + "CH0_ROOM1_1_1" (13), kind 1, offset, length, width,
// height, pivot x, pivot y.
constexpr std::size_t kRow = 8 + 4 + 2 + 8 + 4;
// With kRow at 26 the name starts at 28, the kind is at 41, the offset at 42, the length at 46,
// the width at 50 and the first pivot at 58. A different name length would move everything after
// it.
constexpr std::size_t kName = kRow + 2;
constexpr std::size_t kKind = kName + 13;
constexpr std::size_t kOffset = kKind + 1;
constexpr std::size_t kLength = kOffset + 4;
constexpr std::size_t kWidth = kLength + 4;
constexpr std::size_t kPivotX = kWidth + 8;

TEST(BundleFileTest, WhatTheWriterAddsReadsBackByExactName) {
  auto file = BundleFile::Parse(SmallBundle());
  ASSERT_TRUE(file) << file.message();
  EXPECT_EQ(file->name(), "room_0_1");
  ASSERT_EQ(file->entries().size(), 3u);

  const BundleEntry* sprite = file->Find("CH0_ROOM1_1_1", BundleEntryKind::Sprite);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->width, 30);
  EXPECT_EQ(sprite->height, 20);
  EXPECT_DOUBLE_EQ(sprite->pivotX, 0.25);
  EXPECT_DOUBLE_EQ(sprite->pivotY, 1.0);
  EXPECT_EQ(file->Bytes(*sprite), FakePng(30, 20));
  // Without a kind, Find goes by name alone. With one, both must match, so asking for "about" as a
  // sprite finds nothing.
  EXPECT_EQ(file->Bytes(*file->Find("about")), "hello");
  EXPECT_NE(file->Find("0_1", BundleEntryKind::Layout), nullptr);

  EXPECT_EQ(file->Find("ch0_room1_1_1"), nullptr) << "names are looked up exactly";
  EXPECT_EQ(file->Find("CH0_ROOM1_1"), nullptr);
  EXPECT_EQ(file->Find("about", BundleEntryKind::Sprite), nullptr);
}

// Nothing that varies between runs of the writer, such as a time, may get into the output.
TEST(BundleFileTest, TheSameEntriesGiveTheSameBytes) { EXPECT_EQ(SmallBundle(), SmallBundle()); }

TEST(BundleFileTest, TheWriterRefusesWhatTheReaderWould) {
  BundleWriter writer("room_0_1");
  ASSERT_TRUE(writer.AddText("a", "1"));
  EXPECT_FALSE(writer.AddText("a", "2")) << "duplicate";
  EXPECT_FALSE(writer.AddText("", "x"));
  EXPECT_FALSE(writer.AddText("a b", "x"));
  EXPECT_FALSE(writer.AddSprite("p", "not a png"));
  // The PNG bytes are examined when the sprite is added, so a picture without width is refused at
  // that point.
  EXPECT_FALSE(writer.AddSprite("p", FakePng(0, 5)));
  // A bad bundle name shows up as a failed Finish, since a constructor has no status to return.
  EXPECT_FALSE(BundleWriter("../room").Finish());
}

TEST(BundleFileTest, EveryTruncationIsRefused) {
  const std::string whole = SmallBundle();
  // Stops one short of the full length, as the whole file is valid. Cuts that fall inside the last
  // entry's data must be noticed too, not just those in the header or table.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(BundleFile::Parse(whole.substr(0, length))) << "cut at " << length;
  }
}

TEST(BundleFileTest, BrokenFilesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> breakIt;
  };
  // Offset 4 points back into the header. A length of 0xFFFFFFFF added to an offset in 32 bits
  // would wrap to a small number and seem to fit. A pivot is stored in ten-thousandths, so 10001
  // is just above 1. The width becomes 31 while the PNG still says 30. Byte 14 is the first letter
  // of the bundle name, after 8 + 4 + 2 bytes.
  const Case cases[] = {
      {"bad magic", [](std::string& b) { b[0] = 'X'; }},
      {"unknown version", [](std::string& b) { PutLittle32(b, 8, 2); }},
      {"offset past the end", [](std::string& b) { PutLittle32(b, kOffset, static_cast<std::uint32_t>(b.size())); }},
      {"offset into the table", [](std::string& b) { PutLittle32(b, kOffset, 4); }},
      {"length past the end", [](std::string& b) { PutLittle32(b, kLength, static_cast<std::uint32_t>(b.size())); }},
      {"length that overflows 32 bits", [](std::string& b) { PutLittle32(b, kLength, 0xFFFFFFFFu); }},
      {"entry count beyond the file", [](std::string& b) { PutLittle32(b, kRow - 4, 60000); }},
      {"entry count beyond the limit", [](std::string& b) { PutLittle32(b, kRow - 4, 0xFFFFFFFFu); }},
      {"unknown kind", [](std::string& b) { b[kKind] = 9; }},
      {"pivot above 1", [](std::string& b) { PutLittle32(b, kPivotX, 10001); }},
      {"picture size unlike its PNG", [](std::string& b) { PutLittle32(b, kWidth, 31); }},
      {"control byte in a name", [](std::string& b) { b[kName] = '\n'; }},
      {"bad bundle name", [](std::string& b) { b[14] = '/'; }},
  };
  for (const Case& c : cases) {
    // Each case starts from an intact copy, so the one change is the reason for the refusal.
    std::string bytes = SmallBundle();
    c.breakIt(bytes);
    EXPECT_FALSE(BundleFile::Parse(bytes)) << c.what;
  }
}

TEST(BundleFileTest, DuplicateNamesAreRefused) {
  BundleWriter writer("newbundle");
  ASSERT_TRUE(writer.AddText("aaa", "1"));
  ASSERT_TRUE(writer.AddText("aab", "2"));
  std::string bytes = writer.Finish().value();
  ASSERT_TRUE(BundleFile::Parse(bytes));
  // The writer refuses duplicates itself, so the test writes two different names and turns "aab"
  // into a second "aaa" afterwards. The lengths stay the same, so the rest of the table remains
  // valid.
  bytes[bytes.find("aab") + 2] = 'a';
  const auto second = bytes.find("aaa", bytes.find("aaa") + 1);
  // Makes sure that both names are really there, or the refusal below could have another cause.
  ASSERT_NE(second, std::string::npos);
  EXPECT_FALSE(BundleFile::Parse(bytes));
}

TEST(BundleFileTest, NotAPngInASpriteIsRefused) {
  BundleWriter writer("iconitem");
  ASSERT_TRUE(writer.AddSprite("icon_1", FakePng(4, 4)));
  std::string bytes = writer.Finish().value();
  // The single sprite's data ends the file, so counting back by its size gives the first byte of
  // the PNG signature.
  bytes[bytes.size() - FakePng(4, 4).size()] = 'Z';
  EXPECT_FALSE(BundleFile::Parse(bytes));
}

TEST(BundleFileTest, AFileAboveTheLimitIsRefusedWithoutBeingRead) {
  testkit::TempDir dir;
  const auto path = dir / "huge";
  testkit::WriteFile(path, SmallBundle());
  // Lengthens the file to one byte above the limit without the test having to build that much
  // data. The message about size shows which check refused it.
  std::filesystem::resize_file(path, BundleFile::kMaxFileBytes + 1);
  auto file = BundleFile::Load(path);
  ASSERT_FALSE(file);
  EXPECT_NE(file.message().find("larger"), std::string::npos);
  EXPECT_FALSE(BundleFile::Load(dir / "missing"));
  testkit::WriteFile(path, SmallBundle());
  EXPECT_TRUE(BundleFile::Load(path));
}

// The reader's fuzz target runs in CI under libFuzzer; this keeps a quick randomized pass in
// every test run too.
TEST(BundleFileTest, RandomDamageNeverCrashesTheReader) {
  const std::string whole = SmallBundle();
  // The seed is fixed, so a round that fails can be repeated exactly.
  std::mt19937 random(20261226);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = whole;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      // Each change overwrites a byte, cuts the end off, or inserts a byte. The "+ 1" lets a cut
      // keep the full length and an insertion land after the last byte.
      switch (random() % 3) {
        case 0: bytes[random() % bytes.size()] = static_cast<char>(random()); break;
        case 1: bytes.resize(random() % (bytes.size() + 1)); break;
        default: bytes.insert(random() % (bytes.size() + 1), 1, static_cast<char>(random())); break;
      }
      // A cut may leave nothing, and overwriting a byte next would then take a remainder by zero.
      if (bytes.empty()) break;
    }
    auto file = BundleFile::Parse(bytes);
    if (!file) continue;
    ++accepted;
    for (const BundleEntry& entry : file->entries()) {
      const std::string_view data = file->Bytes(entry);
      // The sum is made in 64 bits so that a large offset and length cannot wrap and pass the
      // check.
      ASSERT_LE(entry.offset + std::uint64_t{entry.length}, bytes.size());
      ASSERT_EQ(data.size(), entry.length);
    }
  }
  // If no damaged file were accepted, the bounds checks above would never run.
  EXPECT_GT(accepted, 0) << "damage inside an entry's bytes is still a readable file";
}

TEST(Crc32Test, MatchesTheStandardCheckValueAndGoesOnPieceByPiece) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  // The second argument is the checksum of the bytes so far, so "1234" followed by "56789" must
  // equal the whole in one go.
  EXPECT_EQ(Crc32("56789", Crc32("1234")), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
}

TEST(BundleNameTest, OnlyLettersDigitsAndUnderscore) {
  for (const char* good : {"room_0_1", "iconitem", "ss_event100", "A9"}) EXPECT_TRUE(IsBundleName(good)) << good;
  for (const char* bad : {"", "../room_0_1", "room 0", "room_0_1.bundle", "a/b", "room-1", "r\xc3\xa9"}) {
    EXPECT_FALSE(IsBundleName(bad)) << bad;
  }
  // Valid letters alone are not enough, as 65 characters are too long for a name.
  EXPECT_FALSE(IsBundleName(std::string(65, 'a')));
}

}  // namespace
}  // namespace lumidell::platform
