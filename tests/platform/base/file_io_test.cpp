#include "platform/base/file_io.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/base/log.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;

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
  ASSERT_TRUE(WriteFileAtomic(file, ""));
  EXPECT_EQ(ReadFile(file), "");
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"data.dat"}));
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_read,
            std::filesystem::perms::owner_read);
}

TEST(WriteFileAtomicTest, LargeBinaryContentRoundTrips) {
  TempDir dir;
  std::string bytes(24 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
  ASSERT_TRUE(WriteFileAtomic(dir / "big.bin", bytes));
  Result<std::string> read = ReadFileBytes(dir / "big.bin");
  ASSERT_TRUE(read) << read.message();
  EXPECT_TRUE(*read == bytes);
}

TEST(WriteFileAtomicTest, EveryFailingStepKeepsThePreviousFileAndRemovesTheTemporary) {
  const AtomicWriteStep beforeRename[] = {AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,
                                          AtomicWriteStep::SyncFile, AtomicWriteStep::Close,
                                          AtomicWriteStep::Rename};
  for (AtomicWriteStep step : beforeRename) {
    SCOPED_TRACE(ToString(step));
    TempDir dir;
    const auto file = dir / "prefs.json";
    WriteFile(file, "previous");
    LogCapture log;
    Status written = WriteFileAtomicFailingAt(file, "replacement", step);
    ASSERT_FALSE(written);
    EXPECT_NE(written.message().find(ToString(step)), std::string::npos) << written.message();
    EXPECT_NE(written.message().find("Input/output error"), std::string::npos) << written.message();
    EXPECT_TRUE(log.ContainsFragment(written.message()));
    EXPECT_EQ(ReadFile(file), "previous");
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
  EXPECT_EQ(ReadFile(file), "replacement");
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"prefs.json"}));
}

// Failures that happen for root too (CI runs as root, so permissions would not do).
TEST(WriteFileAtomicTest, RealFailuresLeaveNoTrace) {
  TempDir dir;
  std::filesystem::create_directory(dir / "occupied");
  WriteFile(dir / "occupied" / "keep.txt", "inside");
  Status onFolder = WriteFileAtomic(dir / "occupied", "bytes");
  EXPECT_FALSE(onFolder);
  EXPECT_NE(onFolder.message().find("rename"), std::string::npos) << onFolder.message();
  EXPECT_EQ(ReadFile(dir / "occupied" / "keep.txt"), "inside");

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

  Result<std::string> folder = ReadFileBytes(dir.path());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind, ErrorKind::Failed);
}

TEST(MoveAsideTest, RenamesWithinTheFolderAndRefusesPaths) {
  TempDir dir;
  WriteFile(dir / "prefs.json", "{broken");
  WriteFile(dir / "prefs.json.corrupt", "older");
  ASSERT_TRUE(MoveAside(dir / "prefs.json", "prefs.json.corrupt"));
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"prefs.json.corrupt"}));
  EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "{broken");

  WriteFile(dir / "a", "a");
  EXPECT_FALSE(MoveAside(dir / "a", "../a"));
  EXPECT_FALSE(MoveAside(dir / "a", ".."));
  EXPECT_FALSE(MoveAside(dir / "a", ""));
  EXPECT_EQ(ReadFile(dir / "a"), "a");
  EXPECT_EQ(MoveAside(dir / "absent", "b").error().kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace lumidell::platform
