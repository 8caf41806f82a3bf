// What the real executable does with a data folder somebody has tampered with: FIFOs, links out
// of the folder, leftovers of a killed save, text that would forge log lines, files it cannot
// read, damaged copies on top of damaged copies, and ids written another way. And a quit signal
// that reaches a run blocked in a write.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/testkit/temp_dir.h"

// Starts the game as a child process on prepared data folders and judges it by its exit code, its
// console output and the files it leaves. The first test walks a table: each case plants files in
// a fresh folder, the game runs for 60 frames, and the case's check inspects the result. The
// second fills a pipe, gives it to the game as its console and sends SIGTERM. Both go through the
// same spawn and wait helpers, where a deadline turns a hang into a failed test.
extern char** environ;

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;

// A started game whose stdout and stderr go to `outputFd`.
pid_t Spawn(const std::vector<std::string>& args, int outputFd) {
  std::vector<std::string> strings{LUMIDELL_EXE};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The argument array holds pointers into these strings, so the vector must not grow or change
  // from here until the spawn has returned.
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on stdout and stderr stay open in the game, while the original descriptor,
  // opened close-on-exec by both callers, does not reach it.
  posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawn reports failure by its return value and may leave the pid unspecified, so it is
  // set back to -1 for the callers to test.
  if (posix_spawn(&pid, LUMIDELL_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit code, or nothing when the game had to be killed after `seconds` (it hung).
std::optional<int> WaitFor(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // A game ended by a signal gives -1, which differs from every exit code expected here and from
    // the empty result that means a hang.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // SIGKILL cannot be caught or ignored, so the blocking wait after it ends and leaves no zombie
  // process behind.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

// When the game could not be started, the exit code is also empty and both texts stay empty.
struct GameRun {
  std::optional<int> exitCode;  // nothing: it hung
  std::string output;
  std::string log;  // what this run added to lumidell.log
};

GameRun RunGame(const TempDir& data, const TempDir& scratch) {
  // The console output goes to the scratch folder, so the checks that list the data folder do not
  // meet a file the test itself made there.
  const fs::path outputFile = scratch / "output.txt";
  const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = Spawn({"--headless", "--frames", "60", "--data-dir", data.str()}, out);
  ::close(out);
  GameRun run;
  if (pid <= 0) return run;
  run.exitCode = WaitFor(pid, 60);
  run.output = ReadFile(outputFile);
  // No case plants a regular lumidell.log, so the whole file belongs to this run.
  run.log = ReadFile(data / "lumidell.log");
  return run;
}

std::vector<std::string> Entries(const fs::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable. Links are listed
  // by their own names, whatever they point to.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns the encoded bytes without writing them, so a case can plant them and later compare the
// file with the very same bytes.
std::string Save(int gold, std::vector<std::string> currentTasks = {}) {
  GameData record;
  record.Gold = gold;
  record.CurrentTasks = std::move(currentTasks);
  return SaveFile::Encode(record);
}

std::optional<GameData> ReadSave(const fs::path& file) {
  GameData record;
  if (!SaveFile::Decode(ReadFile(file), record).ok()) return std::nullopt;
  return record;
}

// "data.dat.broken-<local time>" as the game names a copy made at `when`.
std::string BrokenName(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  char buffer[64];
  // The name must use local time, as the game does, or the planted copies would not collide with
  // the game's. 09:00:00 on 8 March 2027 gives "data.dat.broken-20270308-090000".
  std::strftime(buffer, sizeof buffer, "data.dat.broken-%Y%m%d-%H%M%S", &t);
  return buffer;
}

// One row of the table: plant runs before the game, check after it, and the exit code is compared
// in between. A failed ASSERT inside either function leaves just that function, so the loop goes
// on with the case.
struct Case {
  const char* name;
  std::function<void(const TempDir& data, const TempDir& outside)> plant;
  int exitCode;
  std::function<void(const TempDir& data, const TempDir& outside, const GameRun& run)> check;
  bool needsNonRoot = false;
};

TEST(DataFolder, TamperedFilesHaveTheirExpectedOutcome) {
  // Encoded once and captured by reference, so comparing a file with it shows that not one byte
  // has changed.
  const std::string outsideSave = Save(7);
  const Case cases[] = {
      {"a FIFO as data.dat stops the start instead of hanging it",
       [](const TempDir& d, const TempDir&) { ASSERT_EQ(::mkfifo((d / "data.dat").c_str(), 0600), 0); }, 1,
       [](const TempDir& d, const TempDir&, const GameRun& run) {
         EXPECT_NE(run.output.find("could not be read"), std::string::npos) << run.output;
         EXPECT_TRUE(fs::is_fifo(d / "data.dat"));
         // The trailing dot in the prefix leaves data.dat itself out, so an empty list means no
         // copy was set aside under a longer name.
         EXPECT_TRUE(Entries(d.path(), "data.dat.").empty());
         EXPECT_FALSE(fs::exists(d / "prefs.json")) << "nothing saved";
       }},
      {"a FIFO as prefs.json stops the start instead of hanging it",
       [](const TempDir& d, const TempDir&) { ASSERT_EQ(::mkfifo((d / "prefs.json").c_str(), 0600), 0); }, 1,
       [](const TempDir& d, const TempDir&, const GameRun& run) {
         EXPECT_NE(run.output.find("preferences file"), std::string::npos) << run.output;
         EXPECT_TRUE(fs::is_fifo(d / "prefs.json"));
         EXPECT_FALSE(fs::exists(d / "data.dat"));
       }},
      {"a FIFO as remote_config.json only costs the remote values",
       [](const TempDir& d, const TempDir&) { ASSERT_EQ(::mkfifo((d / "remote_config.json").c_str(), 0600), 0); }, 0,
       [](const TempDir& d, const TempDir&, const GameRun& run) {
         EXPECT_NE(run.log.find("LoadLocalData"), std::string::npos) << run.log;
         // A save that decodes shows the run went on past the unreadable file and stored the game.
         EXPECT_TRUE(ReadSave(d / "data.dat").has_value());
       }},
      {"a link as data.dat stops the start: the save behind it is neither read nor replaced",
       [&](const TempDir& d, const TempDir& o) {
         WriteFile(o / "save", outsideSave);
         fs::create_symlink(o / "save", d / "data.dat");
       },
       1,
       [&](const TempDir& d, const TempDir& o, const GameRun& run) {
         EXPECT_NE(run.output.find("is a symbolic link"), std::string::npos) << run.output;
         EXPECT_EQ(ReadFile(o / "save"), outsideSave);
         EXPECT_TRUE(fs::is_symlink(d / "data.dat"));
         EXPECT_TRUE(Entries(d.path(), "data.dat.").empty());
       }},
      {"links out of the folder are kept aside, never read or appended through",
       [&](const TempDir& d, const TempDir& o) {
         WriteFile(o / "log", "outside log\n");
         WriteFile(o / "analytics", "outside analytics\n");
         fs::create_symlink(o / "log", d / "lumidell.log");
         fs::create_symlink(o / "analytics", d / "analytics.jsonl");
       },
       0,
       [&](const TempDir& d, const TempDir& o, const GameRun&) {
         EXPECT_EQ(ReadFile(o / "log"), "outside log\n");
         EXPECT_EQ(ReadFile(o / "analytics"), "outside analytics\n");
         EXPECT_TRUE(fs::is_symlink(d / "lumidell.log.link"));
         EXPECT_TRUE(fs::is_symlink(d / "analytics.jsonl.link"));
         for (const char* own : {"data.dat", "lumidell.log", "analytics.jsonl"}) {
           // symlink_status looks at the entry itself. Plain status would follow a link to the
           // outside file and wrongly accept it as regular.
           EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / own))) << own;
         }
       }},
      {"a damaged account store is kept aside and a fresh one made; the files made are the player's alone",
       [](const TempDir& d, const TempDir&) {
         WriteFile(d / "cloud.db", "this is not a database, only damage " + std::string(4096, 'x'));
         // The file starts out readable by group and others. Its damaged copy is covered by the
         // permission loop below, so keeping it aside must also narrow its mode.
         fs::permissions(d / "cloud.db", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::others_read);
       },
       0,
       [](const TempDir& d, const TempDir&, const GameRun& run) {
         EXPECT_NE(run.log.find("kept aside"), std::string::npos) << run.log;
         EXPECT_TRUE(ReadFile(d / "cloud.db.damaged").starts_with("this is not a database"));
         // The SQLite header is 15 characters and a zero byte. The explicit length of 16 keeps
         // that zero, which a plain C string would drop.
         EXPECT_TRUE(ReadFile(d / "cloud.db").starts_with(std::string("SQLite format 3\0", 16)));
         for (const auto& entry : fs::directory_iterator(d.path())) {
           const fs::perms mode = fs::symlink_status(entry.path()).permissions();
           EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
               << entry.path().filename() << " is readable by others";
         }
       }},
      {"a stale temporary of a killed save is removed",
       [&](const TempDir& d, const TempDir&) {
         WriteFile(d / "data.dat", outsideSave);
         WriteFile(d / ".data.dat.tmp-999999999-0", std::string(4096, 's'));
         WriteFile(d / ".prefs.json.tmp-999999999-3", "{");
         WriteFile(d / ".reminders.json.tmp-999999999-1", "[");
         WriteFile(d / ".profile_pic.png.tmp-999999999-2", "png");
       },
       0,
       [](const TempDir& d, const TempDir&, const GameRun& run) {
         // The planted temporaries all begin with a dot, and directory iteration skips the "." and
         // ".." entries, so this one listing covers the four of them.
         EXPECT_TRUE(Entries(d.path(), ".").empty());
         EXPECT_NE(run.log.find("left by a write that did not finish"), std::string::npos) << run.log;
         auto loaded = ReadSave(d / "data.dat");
         ASSERT_TRUE(loaded);
         EXPECT_EQ(loaded->Gold, 7) << "the save itself is kept";
       }},
      {"text from the save cannot forge log lines nor grow the log by its size",
       [](const TempDir& d, const TempDir&) {
         // Two hostile task names: one has a line break followed by text shaped like a log entry,
         // the other is over 1 MiB long.
         WriteFile(d / "data.dat", Save(7, {"t1\n[ERROR] forged line", "big" + std::string(1024 * 1024, 'x')}));
       },
       0,
       [](const TempDir&, const TempDir&, const GameRun& run) {
         std::istringstream lines(run.log);
         // Splitting at real line breaks is what exposes a forgery: had the break been logged raw,
         // the forged text would start a line of its own.
         for (std::string line; std::getline(lines, line);) {
           EXPECT_FALSE(line.starts_with("[ERROR] forged")) << line;
           EXPECT_LE(line.size(), 9000u);
         }
         // The doubled backslash matches a backslash and the letter n, so the name is still
         // logged, with its line break escaped.
         EXPECT_NE(run.log.find("t1\\n[ERROR] forged line"), std::string::npos) << run.log.substr(0, 4000);
         EXPECT_LT(run.log.size(), 64u * 1024u);
       }},
      {"a save without read permission stops the start",
       [&](const TempDir& d, const TempDir&) {
         WriteFile(d / "data.dat", outsideSave);
         fs::permissions(d / "data.dat", fs::perms::none);
       },
       1,
       [&](const TempDir& d, const TempDir&, const GameRun& run) {
         EXPECT_NE(run.output.find("Permission denied"), std::string::npos) << run.output;
         // The permissions are given back first, because the test could not read the file to
         // compare it either.
         fs::permissions(d / "data.dat", fs::perms::owner_read | fs::perms::owner_write);
         EXPECT_EQ(ReadFile(d / "data.dat"), outsideSave);
         EXPECT_TRUE(Entries(d.path(), "data.dat.").empty());
       },
       /*needsNonRoot=*/true},
      {"a folder named data.dat stops the start and changes nothing",
       [](const TempDir& d, const TempDir&) {
         fs::create_directory(d / "data.dat");
         WriteFile(d / "data.dat" / "inside", "x");
         WriteFile(d / "prefs.json", R"({"LOGIN_TYPE":1})");
       },
       1,
       [](const TempDir& d, const TempDir&, const GameRun& run) {
         EXPECT_NE(run.output.find("The game stops and changes nothing"), std::string::npos) << run.output;
         EXPECT_EQ(ReadFile(d / "data.dat" / "inside"), "x");
         EXPECT_EQ(ReadFile(d / "prefs.json"), R"({"LOGIN_TYPE":1})");
         EXPECT_TRUE(Entries(d.path(), "data.dat.").empty());
       }},
      {"a second damaged copy in the same second gets its own name",
       [](const TempDir& d, const TempDir&) {
         // Every second the run may take already has its copy.
         const std::time_t now = std::time(nullptr);
         // Covers now - 5 to now + 59, 65 names in all, to match the 60 seconds a run is given
         // before it is killed.
         for (std::time_t t = now - 5; t < now + 60; ++t) WriteFile(d / BrokenName(t), "earlier");
         WriteFile(d / "data.dat", "damaged");
         WriteFile(d / "prefs.json.corrupt", "earlier");
         WriteFile(d / "prefs.json", "{damaged");
       },
       0,
       [](const TempDir& d, const TempDir&, const GameRun&) {
         std::vector<std::string> second;
         for (const std::string& name : Entries(d.path(), "data.dat.broken-")) {
           // The planted copies all contain "earlier", so the content, not the name, tells which
           // copy this run made.
           if (ReadFile(d / name) != "earlier") second.push_back(name);
         }
         ASSERT_EQ(second.size(), 1u);
         EXPECT_TRUE(second[0].ends_with("-2")) << second[0];
         EXPECT_EQ(ReadFile(d / second[0]), "damaged");
         EXPECT_EQ(ReadFile(d / "prefs.json.corrupt"), "earlier");
         // The preferences follow the same rule: the plain .corrupt name is taken, so the new copy
         // gets -2 and the earlier one keeps its content.
         EXPECT_EQ(ReadFile(d / "prefs.json.corrupt-2"), "{damaged");
       }},
      {"a device id in upper case or with dashes is kept",
       [](const TempDir& d, const TempDir&) { WriteFile(d / "device_id", "01234567-89AB-CDEF-0123-456789ABCDEF\n"); },
       0,
       [](const TempDir& d, const TempDir&, const GameRun&) {
         // Compared with its dashes, capitals and final line break, so rewriting the id in another
         // form would fail even if it meant the same value.
         EXPECT_EQ(ReadFile(d / "device_id"), "01234567-89AB-CDEF-0123-456789ABCDEF\n");
         EXPECT_TRUE(Entries(d.path(), "device_id.").empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads it anyway; the folder case stands in
    // Both folders are new for each case and removed at the end of the loop body, so no case sees
    // another's files.
    TempDir data;
    TempDir outside;
    c.plant(data, outside);
    const GameRun run = RunGame(data, outside);
    // Must come before the exit code is dereferenced below. It also ends the whole test, so the
    // cases after a hang are not run.
    ASSERT_TRUE(run.exitCode.has_value()) << "the game hung\n" << run.output;
    EXPECT_EQ(*run.exitCode, c.exitCode) << run.output;
    c.check(data, outside, run);
  }
}

// A quit signal must end a run even while it is blocked in a system call: here a write to its
// console, a pipe that is full and that nobody reads.
TEST(DataFolder, TerminateEndsARunBlockedInAWrite) {
  TempDir data;
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
  const int flags = ::fcntl(pipeFds[1], F_GETFL);
  // The pipe is filled in non-blocking mode so that the write which no longer fits fails and ends
  // the loop; in blocking mode the test itself would hang there.
  ASSERT_EQ(::fcntl(pipeFds[1], F_SETFL, flags | O_NONBLOCK), 0);
  const std::string filler(4096, 'f');
  while (::write(pipeFds[1], filler.data(), filler.size()) > 0) {
  }
  // The flag belongs to the open pipe end, which the game's copies share, so it has to be cleared
  // before the game starts.
  ASSERT_EQ(::fcntl(pipeFds[1], F_SETFL, flags), 0);  // the game's writes must block

  // The game is asked to run for 120 seconds, far beyond the 20 allowed after the signal, so an
  // exit in that time is not its normal end. The read end stays open in the test, since closing it
  // would make the game's writes fail instead of block.
  const pid_t pid = Spawn({"--headless", "--seconds", "120", "--data-dir", data.str()}, pipeFds[1]);
  ::close(pipeFds[1]);
  ASSERT_GT(pid, 0);
  // The log file is opened just before the first line, which the full console holds up.
  for (int i = 0; i < 500 && !fs::exists(data / "lumidell.log"); ++i) {
    // At most 500 rounds of 20 ms, so about 10 seconds for the log file to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The log file appears before the game is stuck, so this pause gives it time to reach the
  // blocking write.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(ReadFile(data / "lumidell.log"), "") << "blocked before its first line";

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  const std::optional<int> code = WaitFor(pid, 20);
  ::close(pipeFds[0]);
  ASSERT_TRUE(code.has_value()) << "still blocked after SIGTERM";
  // Zero means the game handled the signal and exited by itself; being killed by SIGTERM would
  // have given -1.
  EXPECT_EQ(*code, 0);
  // The closing line in the log shows that the game went through its own ending although its
  // console was never read.
  EXPECT_NE(ReadFile(data / "lumidell.log").find("Lumidell stopping after"), std::string::npos);
}

}  // namespace
}  // namespace lumidell
