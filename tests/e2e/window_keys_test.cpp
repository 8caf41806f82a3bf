// The window and the keyboard through the real executable: Escape closes the open panel, and a
// window resized on the board letterboxes the canvas with bars of the background's colour and
// leaves nothing of the home screen over the cells once it is back to its size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/render/png.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using e2e::Play;
using testkit::TempDir;

using e2e::kToHome;

platform::PixelImage Picture(const std::string& path) {
  auto image = platform::DecodePng(testkit::ReadFile(path));
  EXPECT_TRUE(image.ok()) << path;
  return image.ok() ? std::move(image.value()) : platform::PixelImage{};
}

int Distance(const std::uint8_t* a, const std::uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The task panel opened from the home screen: Escape closes it; without the key it stays.
TEST(WindowAndKeys, EscapeClosesTheOpenPanel) {
  TempDir dir;
  const std::string open = kToHome + "tapname goBtnTask\nwait 1\n";
  const auto closed = Play(dir, "escape.play", open + "key escape\nwait 1\nwaitgone TaskPanel 0.1\n");
  EXPECT_EQ(closed.exitCode, 0) << closed.output;
  TempDir other;
  const auto kept = Play(other, "kept.play", open + "wait 1\nwaitgone TaskPanel 0.1\n");
  EXPECT_EQ(kept.exitCode, 3) << kept.output;
  EXPECT_NE(kept.output.find("'TaskPanel' is still there"), std::string::npos) << kept.output;
}

// On the board the window goes wide and back. Wide, the bars beside the canvas are all of the
// canvas's own background colour (no home button sits in them); back at its size the board's
// cells look as they did before the resize.
TEST(WindowAndKeys, AResizeOnTheBoardLetterboxesAndLeavesTheCellsClear) {
  TempDir dir;
  const std::string before = (dir / "before.png").string();
  const std::string wide = (dir / "wide.png").string();
  const std::string back = (dir / "back.png").string();
  const auto played = Play(dir, "resize.play",
                           kToHome +
                               "tapname goBtnPlay\n"
                               "wait 2\n"
                               "screenshot " +
                               before +
                               "\n"
                               "resize 1600 900\n"
                               "wait 0.5\n"
                               "screenshot " +
                               wide +
                               "\n"
                               "resize 1080 1920\n"
                               "wait 0.5\n"
                               "screenshot " +
                               back +
                               "\n"
                               "tapcell 0 1\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;

  const platform::PixelImage w = Picture(wide);
  ASSERT_EQ(w.width, 1600);
  ASSERT_EQ(w.height, 900);
  // 1080 x 1920 scaled to 900 high is about 506 wide, from x 547 to 1053.
  const std::uint8_t* background = w.PixelAt(552, 3);
  int off = 0;
  for (int y = 0; y < w.height; y += 6) {
    for (int x : {0, 120, 270, 400, 535, 1065, 1200, 1400, 1599})
      off += Distance(w.PixelAt(x, y), background) > 3 ? 1 : 0;
  }
  EXPECT_EQ(off, 0) << "bar pixels not of the background colour (" << int(background[0]) << "," << int(background[1])
                    << "," << int(background[2]) << ")";

  const platform::PixelImage a = Picture(before);
  const platform::PixelImage b = Picture(back);
  ASSERT_EQ(a.width, 1080);
  ASSERT_EQ(b.width, 1080);
  ASSERT_EQ(b.height, 1920);
  // The cells: the board's frame from under the top buttons to the information bar.
  int changed = 0, all = 0;
  for (int y = 350; y < 1680; y += 4) {
    for (int x = 20; x < 1060; x += 4) {
      ++all;
      changed += Distance(a.PixelAt(x, y), b.PixelAt(x, y)) > 40 ? 1 : 0;
    }
  }
  EXPECT_LT(changed, all / 100) << changed << " of " << all << " probes over the cells changed";
}

}  // namespace
}  // namespace lumidell
