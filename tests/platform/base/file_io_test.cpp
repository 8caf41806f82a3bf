/*
 * Checks the file helpers against real files: atomic replacement, whole-file reads, setting files
 * aside, appending with rotation, and clearing leftovers. The tests that touch the disk make their
 * own TempDir, plant files, links, pipes or folders in it, call a helper, and then look at both
 * the returned status and what is left on disk. Comparing the full set of names in the folder
 * catches stray files that a check of the contents would miss. Where a failure must also reach the
 * log, a LogCapture is made before the call that fails.
 */
#include "platform/base/file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/base/log.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;

// Lists one folder without descending into subfolders. The set makes comparisons independent of
// the order in which directory_iterator visits entries, which is unspecified. Names starting with
// a dot are included, so hidden temporaries show up too.
std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(WriteFileAtomicTest, CreatesAndReplacesLeavingNothingElse) {
  TempDir dir;
  const auto file = dir / "data.dat";
  ASSERT_TRUE(WriteFileAtomic(file, "first"));
  EXPECT_EQ(ReadFile(file), "first");
  ASSERT_TRUE(WriteFileAtomic(file, "second, longer than the first"));
  EXPECT_EQ(ReadFile(file), "second, longer than the first");
  // Empty content is a valid write: it must leave an empty file, neither removing it nor keeping
  // the older bytes.
  ASSERT_TRUE(WriteFileAtomic(file, ""));
  EXPECT_EQ(ReadFile(file), "");
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"data.dat"}));
  // The mask leaves just the owner's read bit, so the test does not depend on the other permission
  // bits.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_read,
            std::filesystem::perms::owner_read);
}

TEST(WriteFileAtomicTest, LargeBinaryContentRoundTrips) {
  TempDir dir;
  // The odd length, 25,165,841 bytes, is no multiple of an even block size, so a loop that copies
  // in such blocks has to handle a short last piece.
  std::string bytes(24 * 1024 * 1024 + 17, '\0');
  // The first term repeats every 256 bytes, so the second changes the pattern every 512: byte 0 is
  // 0 while byte 512 is 1. Neighbouring blocks therefore differ, and one written twice or out of
  // turn shows up.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
  ASSERT_TRUE(WriteFileAtomic(dir / "big.bin", bytes));
  Result<std::string> read = ReadFileBytes(dir / "big.bin");
  ASSERT_TRUE(read) << read.message();
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 24 MiB strings on a mismatch.
  EXPECT_TRUE(*read == bytes);
}

TEST(WriteFileAtomicTest, EveryFailingStepKeepsThePreviousFileAndRemovesTheTemporary) {
  // SyncFolder is left out because it comes after the rename, when the old content is already
  // gone; the next test covers it.
  const AtomicWriteStep beforeRename[] = {AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,
                                          AtomicWriteStep::SyncFile, AtomicWriteStep::Close, AtomicWriteStep::Rename};
  for (AtomicWriteStep step : beforeRename) {
    SCOPED_TRACE(ToString(step));
    // A new folder for each step, so that leftovers of one failure cannot be mistaken for those of
    // the next.
    TempDir dir;
    const auto file = dir / "prefs.json";
    WriteFile(file, "previous");
    LogCapture log;
    Status written = WriteFileAtomicFailingAt(file, "replacement", step);
    ASSERT_FALSE(written);
    // The message has to name the step that failed as well as the system's reason, and the same
    // text must appear in the log.
    EXPECT_NE(written.message().find(ToString(step)), std::string::npos) << written.message();
    EXPECT_NE(written.message().find("Input/output error"), std::string::npos) << written.message();
    EXPECT_TRUE(log.ContainsFragment(written.message()));
    EXPECT_EQ(ReadFile(file), "previous");
    // For the steps after CreateTemporary this is the check that the temporary was cleaned up,
    // since a leftover would be a second name in the set.
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"prefs.json"}));
  }
}

// Once renamed the new file is in place; a failed folder flush is still reported, since the
// rename may not survive a power cut.
TEST(WriteFileAtomicTest, FailedFolderSyncIsReportedAfterTheRename) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  WriteFile(file, "previous");
  Status written = WriteFileAtomicFailingAt(file, "replacement", AtomicWriteStep::SyncFolder);
  EXPECT_FALSE(written);
  // A kind of its own lets a caller tell this case, where the new content is in place, from
  // failures that kept the old file.
  EXPECT_EQ(written.error().kind, ErrorKind::NotDurable);
  EXPECT_NE(written.message().find("was written but may not survive a power cut"), std::string::npos)
      << written.message();
  EXPECT_EQ(ReadFile(file), "replacement");
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"prefs.json"}));
}

// Failures that happen for root too (CI runs as root, so permissions would not do).
TEST(WriteFileAtomicTest, RealFailuresLeaveNoTrace) {
  TempDir dir;
  std::filesystem::create_directory(dir / "occupied");
  WriteFile(dir / "occupied" / "keep.txt", "inside");
  // A file cannot be renamed over a folder, so this write gets as far as the rename and fails
  // there, with its temporary already written.
  Status onFolder = WriteFileAtomic(dir / "occupied", "bytes");
  EXPECT_FALSE(onFolder);
  EXPECT_NE(onFolder.message().find("rename"), std::string::npos) << onFolder.message();
  EXPECT_EQ(ReadFile(dir / "occupied" / "keep.txt"), "inside");

  // Here the parent folder is missing, so there is nowhere to put a file. The name check at the
  // end also shows that the parent was not created on the way.
  Status noFolder = WriteFileAtomic(dir / "missing" / "file.txt", "bytes");
  EXPECT_FALSE(noFolder);
  EXPECT_NE(noFolder.message().find("No such file or directory"), std::string::npos) << noFolder.message();

  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"occupied"}));
}

TEST(ReadFileBytesTest, MissingFileIsNotFoundOtherFailuresAreNot) {
  TempDir dir;
  Result<std::string> missing = ReadFileBytes(dir / "absent");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);

  // A path that exists but cannot be read as a file must not look like a missing one, or a caller
  // could take unreadable data for a first start.
  Result<std::string> folder = ReadFileBytes(dir.path());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind, ErrorKind::Failed);
}

TEST(MoveAsideTest, RenamesWithinTheFolderAndRefusesPaths) {
  TempDir dir;
  WriteFile(dir / "prefs.json", "{broken");
  WriteFile(dir / "prefs.json.corrupt", "older");
  // The target name is already taken by "older", and MoveAside replaces it. KeepAside, tested
  // further down, picks a free name instead.
  ASSERT_TRUE(MoveAside(dir / "prefs.json", "prefs.json.corrupt"));
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"prefs.json.corrupt"}));
  EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "{broken");

  WriteFile(dir / "a", "a");
  // The new name must be a plain name within the same folder. A path, the parent folder and an
  // empty name are refused, and the file stays where it was.
  EXPECT_FALSE(MoveAside(dir / "a", "../a"));
  EXPECT_FALSE(MoveAside(dir / "a", ".."));
  EXPECT_FALSE(MoveAside(dir / "a", ""));
  EXPECT_EQ(ReadFile(dir / "a"), "a");
  EXPECT_EQ(MoveAside(dir / "absent", "b").error().kind, ErrorKind::NotFound);
}

// Asking a success for its error or message is allowed and gives empty text, so code that logs a
// message need not check the outcome first.
TEST(StatusTest, ErrorOfASuccessIsEmpty) {
  const Status ok = Status::Ok();
  EXPECT_EQ(ok.error().message, "");
  EXPECT_EQ(ok.message(), "");
  const Result<int> value = 7;
  EXPECT_EQ(value.message(), "") << "a result's message on a success too";
  const Result<int> failed = Error{"no"};
  EXPECT_EQ(failed.message(), "no");
}

// The game's own files must not hang the start (a FIFO) or lead outside the folder (a link).
TEST(ReadFileBytesTest, OnlyRegularFilesAreReadAndOwnFilesNeverThroughALink) {
  TempDir dir;
  WriteFile(dir / "outside", "secret");
  std::filesystem::create_symlink(dir / "outside", dir / "link");
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a reader that opened it plainly would hang the test rather than fail it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  // The reason is a fragment to look for in the message, not the whole text.
  struct Case {
    const char* name;
    FinalLink link;
    ErrorKind kind;
    const char* reason;
  };
  const Case cases[] = {
      {"fifo", FinalLink::Refuse, ErrorKind::Failed, "not a regular file"},
      {"fifo", FinalLink::Follow, ErrorKind::Failed, "not a regular file"},
      {"folder", FinalLink::Refuse, ErrorKind::Failed, "it is a folder"},
      {"link", FinalLink::Refuse, ErrorKind::Link, "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Result<std::string> read = ReadFileBytes(dir / c.name, c.link);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, c.kind);
    EXPECT_NE(read.message().find(c.reason), std::string::npos) << read.message();
    EXPECT_TRUE(log.ContainsFragment(read.message()));
  }
  // With no second argument a link is followed, so refusing links is something the caller has to
  // ask for.
  EXPECT_EQ(ReadFileBytes(dir / "link").value_or("?"), "secret") << "assets may be links";
}

TEST(KeepAsideTest, TakesTheFirstFreeNameAndNeverReplaces) {
  TempDir dir;
  WriteFile(dir / "prefs.json.corrupt", "first");
  // A folder also counts as a taken name. With the plain name and "-2" both in use, "third" goes
  // to "-3" and "fourth" to "-4"; the numbering starts at 2.
  std::filesystem::create_directory(dir / "prefs.json.corrupt-2");
  for (const char* bytes : {"third", "fourth"}) {
    WriteFile(dir / "prefs.json", bytes);
    ASSERT_TRUE(KeepAside(dir / "prefs.json", "prefs.json.corrupt"));
  }
  EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "first");
  EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-3"), "third");
  EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-4"), "fourth");

  // A link is moved, its target left alone.
  WriteFile(dir / "outside", "x");
  std::filesystem::create_symlink(dir / "outside", dir / "data.dat");
  Result<std::filesystem::path> kept = KeepAside(dir / "data.dat", "data.dat.broken");
  ASSERT_TRUE(kept) << kept.message();
  // The returned path is where the entry ended up. It must still be a link there, not a copy of
  // the file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(*kept));
  EXPECT_EQ(ReadFile(dir / "outside"), "x");

  EXPECT_EQ(KeepAside(dir / "absent", "b").error().kind, ErrorKind::NotFound);
  EXPECT_FALSE(KeepAside(dir / "prefs.json.corrupt", "../up"));
}

TEST(AppendToFileTest, ALinkIsKeptAsideAndNotAppendedThrough) {
  TempDir dir;
  WriteFile(dir / "outside", "untouched\n");
  std::filesystem::create_symlink(dir / "outside", dir / "analytics.jsonl");
  // The link is first renamed with ".link" added, then the line goes into a new regular file under
  // the original name.
  ASSERT_TRUE(AppendToFile(dir / "analytics.jsonl", "line\n"));
  EXPECT_EQ(ReadFile(dir / "outside"), "untouched\n");
  EXPECT_EQ(ReadFile(dir / "analytics.jsonl"), "line\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "analytics.jsonl.link"));

  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Opening a FIFO for writing would normally wait for a reader, so the refusal must come without
  // such a wait.
  EXPECT_FALSE(AppendToFile(dir / "fifo", "line\n")) << "refused at once, not waiting for a reader";
}

TEST(AppendToFileTest, RotatesAtTheLimitKeepingOneOlderFile) {
  TempDir dir;
  const auto file = dir / "lumidell.log";
  // Each line is 5 bytes and the limit is 12. Two lines make 10, and a third would make 15, so
  // "cccc" starts a new file and "aaaa", "bbbb" move to ".1". "eeee" rotates again, and the pair
  // "cccc", "dddd" replaces that older copy.
  for (const char* line : {"aaaa\n", "bbbb\n", "cccc\n", "dddd\n", "eeee\n"}) ASSERT_TRUE(AppendToFile(file, line, 12));
  EXPECT_EQ(ReadFile(file), "eeee\n");
  EXPECT_EQ(ReadFile(dir / "lumidell.log.1"), "cccc\ndddd\n");
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"lumidell.log", "lumidell.log.1"}));

  // One line longer than the limit still goes in whole.
  ASSERT_TRUE(AppendToFile(file, std::string(40, 'x') + "\n", 12));
  // The 40 letters and the newline are alone in the file, so "eeee" was rotated out before the
  // long line was written.
  EXPECT_EQ(ReadFile(file).size(), 41u);
}

TEST(RemoveStaleTemporariesTest, RemovesOnlyTheLeftoversOfGoneWritersOfOwnFiles) {
  TempDir dir;
  // The parent process stands for a writer that is still running, whose temporary must not be
  // taken away.
  const std::string live = std::to_string(::getppid());
  // Process ids above the kernel's largest are never running.
  const std::set<std::string> kept = {"data.dat", ".data.dat.tmp-" + live + "-0", ".other.tmp-999999999-1",
                                      ".data.dat.tmp-x-1", "data.dat.tmp-999999999-1"};
  for (const std::string& name : kept) WriteFile(dir / name, "x");
  for (const char* stale : {".data.dat.tmp-999999999-0", ".prefs.json.tmp-999999999-12"}) WriteFile(dir / stale, "x");
  LogCapture log;
  // A leftover goes if its name has the leading dot, belongs to a listed file and carries the
  // number of a process that is gone. The names in "kept" each miss one of these: a live process,
  // an unlisted file, "x" for a number, and no leading dot.
  RemoveStaleTemporaries(dir.path(), {"data.dat", "prefs.json"});
  EXPECT_EQ(FileNames(dir.path()), kept);
  EXPECT_TRUE(log.ContainsFragment(".data.dat.tmp-999999999-0, left by a write that did not finish"));
}

}  // namespace
}  // namespace lumidell::platform
