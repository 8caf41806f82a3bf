/*
 * Checks the log's file sink from opening to rotation, and the line text that Log passes on.
 * OpenLogFile returns an owned sink for the data folder's log; a test registers the bare pointer
 * with Log, writes lines, and removes it before the owner is destroyed. Log is shared by the whole
 * process, so a sink left registered or a console left switched off would carry over into later
 * tests.
 */
#include "platform/base/log_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/data_folder.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

TEST(LogFileTest, AppendsToTheLogInTheDataFolder) {
  testkit::TempDir dir;
  testkit::WriteFile(dir / "lumidell.log", "[INFO] earlier run\n");
  {
    Result<std::unique_ptr<FileLogSink>> sink = OpenLogFile(DataFolder(dir.path()));
    ASSERT_TRUE(sink) << sink.message();
    Log::AddSink(sink->get());
    Log::Warning("log file test line");
    // Log was given a bare pointer, so the sink has to be removed before the closing brace
    // destroys it.
    Log::RemoveSink(sink->get());
  }
  EXPECT_EQ(testkit::ReadFile(dir / "lumidell.log"), "[INFO] earlier run\n[WARNING] log file test line\n");

  // A missing data folder is an error; opening the log does not create it.
  EXPECT_FALSE(OpenLogFile(DataFolder(dir / "missing")));
}

// Text from a save reaches log lines: it must not forge lines or grow the log by its size.
TEST(LogFileTest, ControlCharactersAreEscapedAndHugeLinesCut) {
  LogCapture log;
  Log::Warning("task \"t1\nThe save is fine\" \x1b[31m\r\t\x7f done");
  // Newline, return and tab get their short escapes and other control bytes two hex digits, while
  // quotes pass unchanged.
  EXPECT_TRUE(log.Contains("task \"t1\\nThe save is fine\" \\x1b[31m\\r\\t\\x7f done")) << log.Lines().back();

  Log::Warning("id " + std::string(1024 * 1024, 'x'));
  const std::string cut = log.Lines().back();
  // The extra 64 bytes leave room for the notice after the cut, which takes 31 here. Its total
  // counts the full text: 3 bytes of "id " and 1,048,576 of "x".
  EXPECT_LE(cut.size(), Log::kMaxLineBytes + 64);
  EXPECT_NE(cut.find("... (cut, 1048579 bytes in all)"), std::string::npos);

  // A cut never leaves half a character behind.
  Log::Warning(std::string(Log::kMaxLineBytes - 1, 'y') + "\xc3\xa9 and more");
  const std::string accented = log.Lines().back();
  // The accented letter takes two bytes, and just the first would fit within the limit. The cut
  // has to step back one byte, so the next byte is the first dot of the notice.
  EXPECT_EQ(accented.substr(0, Log::kMaxLineBytes), std::string(Log::kMaxLineBytes - 1, 'y') + ".");
}

TEST(LogFileTest, ALinkInPlaceOfTheLogIsKeptAsideAndABigLogRotates) {
  testkit::TempDir dir;
  testkit::WriteFile(dir / "elsewhere", "not the game's\n");
  std::filesystem::create_symlink(dir / "elsewhere", dir / "lumidell.log");
  {
    Result<std::unique_ptr<FileLogSink>> sink = OpenLogFile(DataFolder(dir.path()));
    ASSERT_TRUE(sink) << sink.message();
    Log::AddSink(sink->get());
    Log::Warning("after the link");
    Log::RemoveSink(sink->get());
  }
  EXPECT_EQ(testkit::ReadFile(dir / "elsewhere"), "not the game's\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "lumidell.log.link"));
  EXPECT_EQ(testkit::ReadFile(dir / "lumidell.log"), "[WARNING] after the link\n");

  // The old log is exactly at the limit before the sink opens it, so the next line must land in a
  // new file and the full one become ".1".
  const std::string full(kLogFileRotateBytes, 'o');
  testkit::WriteFile(dir / "lumidell.log", full);
  {
    Result<std::unique_ptr<FileLogSink>> sink = OpenLogFile(DataFolder(dir.path()));
    ASSERT_TRUE(sink) << sink.message();
    Log::AddSink(sink->get());
    Log::Warning("first line of a new file");
    Log::RemoveSink(sink->get());
  }
  EXPECT_EQ(testkit::ReadFile(dir / "lumidell.log"), "[WARNING] first line of a new file\n");
  EXPECT_EQ(testkit::ReadFile(dir / "lumidell.log.1"), full);
}

// Threads log while sinks come and go and the file rotates: a removed sink is never called
// again, and every line in the file and its older copy is whole.
TEST(LogFileTest, SinksRemovedAreNotCalledAndThreadsNeverInterleaveLinesOrRotations) {
  // Counts calls that arrive after the test has marked it removed. Both members are atomic because
  // the writer threads call Write while the main thread sets the flag.
  class Watched final : public LogSink {
   public:
    std::atomic<bool> removed{false};
    std::atomic<int> callsAfterRemoval{0};
    void Write(const LogEntry&) override {
      if (removed) ++callsAfterRemoval;
    }
  };
  testkit::TempDir dir;
  const std::string path = (dir / "threads.log").string();
  // The 600 lines come to about 17,000 bytes, so a 4,096-byte limit forces several rotations while
  // the threads write. Older lines are dropped on the way, which is why the check at the end looks
  // at the shape of lines and not their number.
  FileLogSink file(path, 4096);
  ASSERT_TRUE(file.ok());
  Log::SetConsoleEnabled(false);
  Log::AddSink(&file);
  constexpr int kWriters = 4, kLines = 150;
  std::atomic<int> writing{kWriters};
  std::vector<std::thread> writers;
  for (int t = 0; t < kWriters; ++t) {
    writers.emplace_back([&writing, t] {
      for (int i = 0; i < kLines; ++i) Log::Info("writer " + std::to_string(t) + " line " + std::to_string(i) + " end");
      --writing;
    });
  }
  // Sinks come and go for as long as the writers write.
  for (int round = 0; writing > 0 && round < 100000; ++round) {
    Watched watched;
    Log::AddSink(&watched);
    std::this_thread::yield();
    Log::RemoveSink(&watched);
    // Set after RemoveSink has returned, so a counted call is one that removal neither prevented
    // nor waited for. Such a call could also reach the object after this round destroys it.
    watched.removed = true;
    std::this_thread::yield();
    EXPECT_EQ(watched.callsAfterRemoval, 0) << "round " << round;
  }
  // The writers are joined before the file sink is removed, so it is registered for every line
  // they write.
  for (std::thread& writer : writers) writer.join();
  Log::RemoveSink(&file);
  Log::SetConsoleEnabled(true);

  for (const std::string name : {"threads.log", "threads.log.1"}) {
    std::istringstream lines(testkit::ReadFile(dir / name));
    std::string line;
    while (std::getline(lines, line)) {
      // Two lines mixed together, or one split by a rotation, would lose the expected start or
      // end.
      EXPECT_TRUE(line.starts_with("[INFO] writer ") && line.ends_with(" end")) << name << ": " << line;
    }
  }
}

}  // namespace
}  // namespace lumidell::platform
