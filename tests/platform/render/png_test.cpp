// PNG encoding and decoding, and what damaged files do.

#include "platform/render/png.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

// Each channel follows its own formula, so swapped channels, rows or columns show up. Alpha falls
// from 255 as x grows, which tests transparency as well.
PixelImage Gradient(int w, int h) {
  PixelImage image{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                                           static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return image;
}

TEST(PngTest, PicturesSurviveARoundTripThroughAFile) {
  testkit::TempDir dir;
  const PixelImage image = Gradient(13, 7);
  ASSERT_TRUE(SavePng(image, dir / "shot.png").ok());
  const std::string bytes = testkit::ReadFile(dir / "shot.png");
  auto decoded = DecodePng(bytes);
  ASSERT_TRUE(decoded.ok()) << decoded.message();
  EXPECT_EQ(*decoded, image);
  // Encoding must depend on the pixels alone, with nothing in the file that changes from run to
  // run.
  EXPECT_EQ(EncodePng(image).value(), bytes) << "the same pixels give the same file";
  auto header = ReadPngHeader(bytes);
  ASSERT_TRUE(header.ok());
  EXPECT_EQ(header->width, 13);
  EXPECT_EQ(header->height, 7);
}

TEST(PngTest, DamagedOrHugeFilesAreErrorsNotCrashes) {
  LogCapture log;
  const std::string good = EncodePng(Gradient(8, 8)).value();
  std::string huge = good;
  // The width is a big-endian number in bytes 16 to 19, so this makes it 0x7F000008, or
  // 2130706440, instead of 8.
  huge[16] = '\x7F';  // width 2^31-ish
  std::string zero = good;
  for (int i = 16; i < 20; ++i) zero[static_cast<std::size_t>(i)] = '\0';
  std::string flipped = good;
  // The header chunk ends at byte 33, so the size still reads as 8 x 8 and only the later chunks
  // are damaged.
  for (std::size_t i = 40; i < flipped.size(); i += 3) flipped[i] = static_cast<char>(~flipped[i]);
  // Cut to 8 bytes only the signature is left; cut to 30 the file ends inside the header chunk's
  // checksum.
  const std::string cases[] = {
      "", "GIF89a", good.substr(0, 8), good.substr(0, 30), good.substr(0, good.size() / 2), huge, zero, flipped};
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(DecodePng(bytes).ok()) << bytes.size() << " bytes";
  }
  EXPECT_FALSE(log.Entries().empty()) << "failures are logged";
}

TEST(PngTest, EncodingRefusesPixelsThatDoNotMatchTheSize) {
  LogCapture log;
  // A 4 x 4 picture needs 64 bytes and this has 10.
  PixelImage wrong{4, 4, std::vector<std::uint8_t>(10, 0)};
  EXPECT_FALSE(EncodePng(wrong).ok());
  EXPECT_FALSE(EncodePng(PixelImage{}).ok());
  testkit::TempDir dir;
  EXPECT_FALSE(SavePng(wrong, dir / "x.png").ok());
  // A refused save must not leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
}  // namespace lumidell::platform
