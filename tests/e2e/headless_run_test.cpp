// Starts the real executable headless and checks what it leaves behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

TEST(HeadlessRun, RunsForTheGivenTimeAndWritesItsLogInTheDataFolder) {
  TempDir dir;
  // The temporary folder serves as the data folder and as the evidence: the log and the
  // preferences are read from it once the process has ended.
  auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--seconds", "2", "--data-dir", dir.str()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadFile(dir / "lumidell.log");
  // The path must appear in the log spelled exactly as dir.str() gave it on the command line.
  EXPECT_NE(log.find("starting, data folder " + dir.str()), std::string::npos) << log;
  EXPECT_NE(log.find("Lumidell stopping after"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
}

TEST(HeadlessRun, FrameCountStopsTheRun) {
  TempDir dir;
  auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--frames", "5", "--data-dir", dir.str()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The count is part of the searched text, so a run of 4, 6 or 50 frames fails here even with
  // exit code 0.
  EXPECT_NE(ReadFile(dir / "lumidell.log").find("Lumidell stopping after 5 frames"), std::string::npos);
}

// Exit code 2 stands for a command line that is refused, 1 for valid options whose data folder
// cannot be used.
TEST(HeadlessRun, BadArgumentsAndAnUnusableDataFolderFailClearly) {
  TempDir dir;
  auto unknown = RunProcess(LUMIDELL_EXE, {"--no-such-option"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("unknown option '--no-such-option'"), std::string::npos) << unknown.output;

  auto badNumber = RunProcess(LUMIDELL_EXE, {"--headless", "--seconds", "soon"});
  EXPECT_EQ(badNumber.exitCode, 2);

  // A data folder that is a file cannot be used, whoever runs the test.
  testkit::WriteFile(dir / "file", "x");
  auto unusable = RunProcess(LUMIDELL_EXE, {"--headless", "--frames", "1", "--data-dir", (dir / "file").string()});
  EXPECT_EQ(unusable.exitCode, 1);
  EXPECT_NE(unusable.output.find("cannot use the data folder"), std::string::npos) << unusable.output;
}

TEST(HeadlessRun, ContentCheckPassesOnTheShippedContent) {
  // No data folder is passed; the exit code and the printed line must both report success.
  auto run = RunProcess(LUMIDELL_EXE, {"--check-content"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Content check passed."), std::string::npos) << run.output;
}

}  // namespace
}  // namespace lumidell
