/*
 * Checks where the game's data folder is placed, how it is created and which names may be joined
 * to it. The path is first chosen from an override and two environment values, without touching
 * the disk, and then opened, which creates what is missing. Once a folder is open, Join is the
 * gate for names below it. Failures come back as results whose messages are part of what is
 * tested.
 */
#include "platform/base/data_folder.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/base/safe_path.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testkit::TempDir;

TEST(DataFolderTest, ChoosesThePathByOverrideThenXdgThenHome) {
  // The environment holds the XDG data directory first and the home directory second. Either may
  // be unset, which differs from being set but empty.
  struct Case {
    const char* name;
    std::optional<std::string> overrideDir;
    DataFolderEnvironment environment;
    std::optional<std::string> expected;  // nullopt: an error
  };
  const std::string cwd = std::filesystem::current_path().string();
  // The folder name "lumidell" is added to the XDG and home paths but not to an override, which is
  // used as given. An unusable XDG value falls back to home, while an empty override is an error
  // and does not fall back.
  const Case cases[] = {
      {"xdg set", std::nullopt, {"/xdg", "/home/p"}, "/xdg/lumidell"},
      {"xdg unset", std::nullopt, {std::nullopt, "/home/p"}, "/home/p/.local/share/lumidell"},
      {"xdg empty", std::nullopt, {"", "/home/p"}, "/home/p/.local/share/lumidell"},
      {"xdg relative", std::nullopt, {"rel/xdg", "/home/p"}, "/home/p/.local/share/lumidell"},
      {"override wins", "/data/here", {"/xdg", "/home/p"}, "/data/here"},
      {"relative override", "saves/../mine", {"/xdg", "/home/p"}, cwd + "/mine"},
      {"override without home", "/data", {std::nullopt, std::nullopt}, "/data"},
      {"empty override", "", {"/xdg", "/home/p"}, std::nullopt},
      {"no home", std::nullopt, {std::nullopt, std::nullopt}, std::nullopt},
      {"relative home", std::nullopt, {"relative", "home"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::filesystem::path> path = ChooseDataFolderPath(c.overrideDir, c.environment);
    ASSERT_EQ(path.ok(), c.expected.has_value()) << (path ? path->string() : path.message());
    if (c.expected) {
      EXPECT_EQ(path->string(), *c.expected);
    }
  }
}

TEST(DataFolderTest, CreatesMissingFoldersPrivately) {
  TempDir dir;
  // Three levels are missing here: "xdg", "deep" and the "lumidell" added at the end. One call has
  // to create them all.
  Result<DataFolder> folder = ResolveDataFolder(std::nullopt, {(dir / "xdg" / "deep").string(), std::nullopt});
  ASSERT_TRUE(folder) << folder.message();
  EXPECT_EQ(folder->root(), dir / "xdg" / "deep" / "lumidell");
  EXPECT_TRUE(std::filesystem::is_directory(folder->root()));
  // The permissions must be exactly owner_all, mode 0700, so that other users of the machine
  // cannot read the saves.
  EXPECT_EQ(std::filesystem::status(folder->root()).permissions(), std::filesystem::perms::owner_all);
  // An existing folder is used as it is.
  EXPECT_TRUE(OpenDataFolder(folder->root()));
}

TEST(DataFolderTest, UnusablePathIsAClearError) {
  TempDir dir;
  testkit::WriteFile(dir / "file", "x");
  LogCapture log;
  Result<DataFolder> isFile = OpenDataFolder(dir / "file");
  ASSERT_FALSE(isFile);
  EXPECT_NE(isFile.message().find("is not a folder"), std::string::npos) << isFile.message();
  // Nothing can be created below a plain file, so this fails on a parent and not on the path
  // itself. The message must still name the same cause.
  Result<DataFolder> underFile = OpenDataFolder(dir / "file" / "sub");
  ASSERT_FALSE(underFile);
  EXPECT_NE(underFile.message().find("is not a folder"), std::string::npos) << underFile.message();
  EXPECT_TRUE(log.ContainsFragment("Cannot use data folder"));
}

TEST(DataFolderTest, JoinRefusesNamesThatLeaveTheFolder) {
  const DataFolder folder("/data");
  EXPECT_EQ(folder.Join("data.dat").value(), "/data/data.dat");
  EXPECT_EQ(folder.Join("PlenkoBrasko/room_1_2").value(), "/data/PlenkoBrasko/room_1_2");
  // Names are judged part by part and not by where they end up: "a/.." stays inside and "./a" is
  // harmless, yet both are refused. The last one needs its explicit length of 3 to keep the zero
  // byte, at which a system call would cut the name down to "a".
  const std::string_view refused[] = {
      "", "..", "../x", "a/../../x", "a/..", "/etc/passwd", "a//b", "a/", "./a", std::string_view("a\0b", 3)};
  for (std::string_view name : refused) {
    EXPECT_FALSE(folder.Join(name)) << "accepted \"" << name << "\"";
  }
  // A name that merely contains dots is fine.
  EXPECT_TRUE(folder.Join("..hidden"));
  EXPECT_TRUE(folder.Join("a..b"));
}

}  // namespace
}  // namespace lumidell::platform
