// Scripts played by the real executable: on the widget gallery (taps, drags, names and
// screenshots through the game's own input) and on the normal start of a new player (the values
// of the loaded save, game time stepped without sleeping), and the ways a script stops a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "platform/render/png.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

testkit::ProcessResult PlayScript(const TempDir& dir, const std::string& script, std::vector<std::string> more = {}) {
  testkit::WriteFile(dir / "test.play", script);
  std::vector<std::string> args{"--headless", "--tutorials",          "done", "--play", (dir / "test.play").string(),
                                "--data-dir", (dir / "data").string()};
  args.insert(args.end(), more.begin(), more.end());
  return RunProcess(LUMIDELL_EXE, args);
}

platform::PixelImage Picture(const std::filesystem::path& path) {
  auto decoded = platform::DecodePng(ReadFile(path));
  EXPECT_TRUE(decoded.ok()) << path << ": " << decoded.message();
  return decoded.ok() ? decoded.value() : platform::PixelImage{};
}

// The square of `half` pixels either side of a canvas point (the off-screen picture is the
// canvas at one pixel a unit, rows from the top).
std::vector<std::uint8_t> Square(const platform::PixelImage& shot, int canvasX, int canvasY, int half = 40) {
  std::vector<std::uint8_t> out;
  const int y0 = shot.height - canvasY;
  for (int y = y0 - half; y < y0 + half; ++y) {
    for (int x = canvasX - half; x < canvasX + half; ++x)
      out.insert(out.end(), shot.PixelAt(x, y), shot.PixelAt(x, y) + 4);
  }
  return out;
}

GameData ReadSave(const std::filesystem::path& folder) {
  GameData record;
  const auto decoded = SaveFile::Decode(ReadFile(folder / "data.dat"), record);
  EXPECT_TRUE(decoded.ok()) << decoded.message();
  return record;
}

TEST(Play, DragsTapsAndScreenshotsReachTheGallery) {
  TempDir dir;
  // The gallery's top row: cell 0 at x 180, cell 1 at x 300, both at y 1730.
  const auto run = PlayScript(dir,
                              "wait 0.2\n"
                              "expect scene gallery\n"
                              "screenshot " +
                                  (dir / "before.png").string() +
                                  "\n"
                                  "drag 180 1730 300 1730   # swap the first two tiles\n"
                                  "wait 0.1\n"
                                  "screenshot " +
                                  (dir / "swapped.png").string() +
                                  "\n"
                                  "tapname OpenPanel\n"
                                  "wait 0.5\n"
                                  "screenshot " +
                                  (dir / "panel.png").string() +
                                  "\n"
                                  "tapname Close\n"
                                  "wait 0.5\n",
                              {"--scene", "gallery"});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const platform::PixelImage before = Picture(dir / "before.png");
  const platform::PixelImage swapped = Picture(dir / "swapped.png");
  const platform::PixelImage panel = Picture(dir / "panel.png");
  ASSERT_EQ(before.width, 1080);
  ASSERT_EQ(before.height, 1920);
  ASSERT_EQ(swapped.width, 1080);
  ASSERT_NE(Square(before, 180, 1730), Square(before, 300, 1730)) << "two different tiles";
  EXPECT_EQ(Square(swapped, 180, 1730), Square(before, 300, 1730)) << "the drag swapped them";
  EXPECT_EQ(Square(swapped, 300, 1730), Square(before, 180, 1730));
  EXPECT_EQ(Square(swapped, 540, 500), Square(before, 540, 500)) << "nothing else moved";
  EXPECT_NE(Square(panel, 100, 1000, 4), Square(swapped, 100, 1000, 4)) << "the panel's shade is over the screen";

  // Only the pictures named: no other file beside them.
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"before.png", "data", "panel.png", "swapped.png", "test.play"}));

  // The panel closed again, so its button is gone from the screen.
  const auto closed = PlayScript(dir, "wait 0.2\ntapname OpenPanel\nwait 0.5\ntapname Close\nwait 0.5\ntapname Close\n",
                                 {"--scene", "gallery"});
  EXPECT_EQ(closed.exitCode, 3) << closed.output;
  EXPECT_NE(closed.output.find("script line 6: no active object is called 'Close'"), std::string::npos)
      << closed.output;
}

TEST(Play, ANewPlayersValuesAndGameTimeWithoutSleeping) {
  TempDir dir;
  const auto first = PlayScript(dir,
                                "wait 2\n"
                                "expect scene Login\n"
                                "expect energy 100\n"
                                "expect gold 100\n"
                                "expect gem 100\n"
                                "expect level 1\n"
                                "expect exp 0\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const GameData made = ReadSave(dir / "data");
  ASSERT_FALSE(made.IIDOnBoard.empty());
  const ItemRef& item = made.IIDOnBoard.front();
  const std::string cell = std::to_string(item->Point->X) + " " + std::to_string(item->Point->Y);

  // Ten minutes of game time pass in one step a frame, and the board is the save's.
  const auto second = PlayScript(dir, "wait 1\nexpect cell " + cell + " " + item->ID.value_or("") + "\nwait 600\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const GameData later = ReadSave(dir / "data");
  // The first run saved 2 s in, the second 601 s in, moments later.
  EXPECT_GT(later.SaveTime - made.SaveTime, 590) << "the game clock ran through the wait";

  const auto wrong = PlayScript(dir, "wait 1\nexpect energy 7\n");
  EXPECT_EQ(wrong.exitCode, 3);
  EXPECT_NE(wrong.output.find("script line 2: expected energy 7, found 100"), std::string::npos) << wrong.output;
}

TEST(Play, ABadScriptStopsBeforeTheGameStarts) {
  TempDir dir;
  const auto bad = PlayScript(dir, "wait 1\n" + std::string(38, '\n') + "tapcell 7 0\n");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("test.play: line 40: the column must be 0 to 6, not '7'"), std::string::npos) << bad.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing was started";

  const auto missing = RunProcess(LUMIDELL_EXE, {"--headless", "--play", (dir / "none.play").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos) << missing.output;

  const auto both = RunProcess(LUMIDELL_EXE, {"--play", "a.play", "--screenshot", "a.png"});
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.output.find("--play and --screenshot do not go together"), std::string::npos) << both.output;

  // No board is on screen yet.
  const auto noBoard = PlayScript(dir, "wait 1\ntapcell 0 0\n");
  EXPECT_EQ(noBoard.exitCode, 3);
  EXPECT_NE(noBoard.output.find("script line 2: no board is on screen"), std::string::npos) << noBoard.output;

  // A typein without its text is a bad line; one into a dialog not on screen cannot act, and what
  // it would have typed is nowhere in the output.
  TempDir other;
  const auto noText = PlayScript(other, "wait 1\ntypein loginNameInput\n");
  EXPECT_EQ(noText.exitCode, 2);
  EXPECT_NE(noText.output.find("line 2: typein takes an object name and the text"), std::string::npos) << noText.output;
  const auto hidden = PlayScript(dir, "wait 1\ntypein loginPasswordInput s3cret-w0rd\n");
  EXPECT_EQ(hidden.exitCode, 3);
  EXPECT_NE(hidden.output.find("script line 2: no active object is called 'loginPasswordInput'"), std::string::npos)
      << hidden.output;
  EXPECT_EQ(hidden.output.find("s3cret-w0rd"), std::string::npos) << hidden.output;
}

}  // namespace
}  // namespace lumidell
