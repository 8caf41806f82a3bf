// A new player's first minutes through the real executable and the shipped content: from the
// title to the board, merges up the first chain into a producer, taps it for energy, merges its
// drops, and quits; a second run finds the same board, currencies and energy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::RunProcess;
using testkit::TempDir;

testkit::ProcessResult Play(const TempDir& dir, const std::string& name, const std::string& script) {
  testkit::WriteFile(dir / name, script);
  return RunProcess(LUMIDELL_EXE,
                    {"--headless", "--play", (dir / name).string(), "--data-dir", (dir / "data").string()});
}

TEST(FirstBoard, ANewPlayersMergesAndDropsSurviveARestart) {
  TempDir dir;
  const auto first = Play(dir, "first.play",
                          "wait 2\n"
                          "expect scene Login\n"
                          "tapname btnTitlePlay\n"
                          "wait 4\n"
                          "expect scene GamePlay\n"
                          "tapname goBtnPlay\n"
                          "wait 2\n"  // the board opens behind the curtain
                          // The first chain: 1 + 1 → 2, 2 + 2 → 3, 3 + 3 → the toolbox.
                          "expect cell 2 4 1_1_1\n"
                          "dragcell 2 4 3 4\n"
                          "wait 1\n"
                          "expect cell 3 4 1_1_2\n"
                          "expect cell 2 4 empty\n"
                          "dragcell 3 4 4 4\n"
                          "wait 1\n"
                          "dragcell 4 4 2 5\n"
                          "wait 1\n"
                          "expect cell 2 5 1_2_4\n"
                          // Select it, then two taps drop its first two candles beside it.
                          "tapcell 2 5\n"
                          "wait 0.5\n"
                          "tapcell 2 5\n"
                          "wait 1\n"
                          "tapcell 2 5\n"
                          "wait 1\n"
                          "expect energy 98\n"
                          "expect cell 2 4 3_1_1\n"
                          "expect cell 3 4 3_1_1\n"
                          "dragcell 2 4 3 4\n"
                          "wait 1\n"
                          "expect cell 3 4 3_1_2\n"
                          "expect cell 2 4 empty\n"
                          "expect gold 100\n"
                          "expect gem 100\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;

  const auto second = Play(dir, "second.play",
                           "wait 2\n"
                           "expect scene Login\n"  // a player who is not signed in starts at the title
                           "tapname btnTitlePlay\n"
                           "wait 4\n"
                           "tapname goBtnPlay\n"
                           "wait 2\n"  // the board opens behind the curtain
                           "expect cell 2 5 1_2_4\n"
                           "expect cell 3 4 3_1_2\n"
                           "expect cell 3 3 3_1_1\n"
                           "expect cell 2 4 empty\n"
                           "expect energy 98\n"
                           "expect gold 100\n"
                           "expect gem 100\n"
                           "expect level 1\n");
  EXPECT_EQ(second.exitCode, 0) << second.output;
}

}  // namespace
}  // namespace lumidell
