/*
 * Checks a store of int and string values kept in prefs.json in the data folder. Constructing
 * Preferences loads the file, setters and deletes change memory, and Save writes it back, so tests
 * use a second object to see what reached the disk. A damaged file or a link is moved aside and
 * the store starts empty, while a file that cannot be read stays in place and blocks saving.
 * MemoryPreferences offers the same calls and counts saves.
 */
#include "platform/base/preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/base/data_folder.h"
#include "platform/base/log.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;

TEST(PreferencesTest, GetSetDeleteAndDefaults) {
  TempDir dir;
  Preferences prefs(DataFolder(dir.path()));
  EXPECT_FALSE(prefs.HasKey("LOGIN_TYPE"));
  // Without a default of its own, a missing int reads as 0, which is why HasKey is needed to tell
  // it from a stored 0.
  EXPECT_EQ(prefs.GetInt("LOGIN_TYPE"), 0);
  EXPECT_EQ(prefs.GetInt("music_audio", 1), 1);
  EXPECT_EQ(prefs.GetString("VersionsAssetBundle", "none"), "none");

  prefs.SetInt("LOGIN_TYPE", 3);
  prefs.SetString("URL_CH1_ROOM2", "http://127.0.0.1/room");
  EXPECT_TRUE(prefs.HasKey("LOGIN_TYPE"));
  EXPECT_EQ(prefs.GetInt("LOGIN_TYPE"), 3);
  EXPECT_EQ(prefs.GetString("URL_CH1_ROOM2"), "http://127.0.0.1/room");
  // Reading a key as the other type gives the default, and does not change the key.
  EXPECT_EQ(prefs.GetString("LOGIN_TYPE", "d"), "d");
  EXPECT_EQ(prefs.GetInt("URL_CH1_ROOM2", -7), -7);

  // Setting either type replaces the other.
  prefs.SetInt("URL_CH1_ROOM2", 5);
  EXPECT_EQ(prefs.GetInt("URL_CH1_ROOM2"), 5);
  EXPECT_EQ(prefs.GetString("URL_CH1_ROOM2", "gone"), "gone");
  prefs.SetString("LOGIN_TYPE", "1");
  // The text "1" is not converted to a number: the key now holds a string, so GetInt gives its
  // default.
  EXPECT_EQ(prefs.GetInt("LOGIN_TYPE", -1), -1);

  prefs.DeleteKey("LOGIN_TYPE");
  // Deleting a key that was never set does nothing and is no error.
  prefs.DeleteKey("never_set");
  EXPECT_FALSE(prefs.HasKey("LOGIN_TYPE"));
  EXPECT_TRUE(prefs.HasKey("URL_CH1_ROOM2"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("URL_CH1_ROOM2"));
}

TEST(PreferencesTest, SaveAndReloadKeepsEveryValue) {
  TempDir dir;
  {
    Preferences prefs(DataFolder(dir.path()));
    prefs.SetInt("max", INT_MAX);
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("zero", 0);
    prefs.SetString("empty", "");
    prefs.SetString("digits", "12");
    // JSON held as a value must come back as the same text, not as a nested object; its quotes
    // have to be escaped in the file.
    prefs.SetString("CurrentDownLoadedBundleInfo", R"({"CRCs":{},"Versions":{"room_1_2":3}})");
    prefs.SetString("weird \"key\"\n", "héllo 🏠");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences reloaded(DataFolder(dir.path()));
  EXPECT_EQ(reloaded.GetInt("max"), INT_MAX);
  EXPECT_EQ(reloaded.GetInt("min"), INT_MIN);
  // Zero and the empty string are stored values, not absent ones. Passing "d" as the default below
  // shows that the empty text really comes from the file.
  EXPECT_TRUE(reloaded.HasKey("zero"));
  EXPECT_TRUE(reloaded.HasKey("empty"));
  EXPECT_EQ(reloaded.GetString("empty", "d"), "");
  EXPECT_EQ(reloaded.GetString("digits"), "12");  // a numeric text stays a text
  EXPECT_EQ(reloaded.GetInt("digits", -1), -1);
  EXPECT_EQ(reloaded.GetString("CurrentDownLoadedBundleInfo"), R"({"CRCs":{},"Versions":{"room_1_2":3}})");
  EXPECT_EQ(reloaded.GetString("weird \"key\"\n"), "héllo 🏠");

  // Changes that were never saved are not on disk.
  reloaded.DeleteAll();
  // A separate object reads the file again and still finds the old value, since DeleteAll has so
  // far changed just the memory of "reloaded".
  EXPECT_EQ(Preferences(DataFolder(dir.path())).GetInt("max"), INT_MAX);
  ASSERT_TRUE(reloaded.Save());
  EXPECT_FALSE(Preferences(DataFolder(dir.path())).HasKey("max"));
}

TEST(PreferencesTest, CorruptedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Covers a cut-off object, an empty file, a list and a text that are valid JSON but not an
  // object, trailing text, and bytes that are not UTF-8. All count as damage.
  for (const char* damaged : {"{\"LOGIN_TYPE\": 1", "", "[1, 2]", "\"text\"", "{\"a\": 1} trailing", "\xff\xfe"}) {
    SCOPED_TRACE(damaged);
    TempDir dir;
    WriteFile(dir / "prefs.json", damaged);
    LogCapture log;
    Preferences prefs(DataFolder(dir.path()));
    EXPECT_FALSE(prefs.HasKey("LOGIN_TYPE"));
    EXPECT_TRUE(log.ContainsFragment("is corrupted"));
    // The damaged bytes are kept unchanged under the new name, and the old name is free again, so
    // the save below starts a new file.
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), damaged);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));

    prefs.SetInt("LOGIN_TYPE", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(DataFolder(dir.path())).GetInt("LOGIN_TYPE"), 1);
  }
}

TEST(PreferencesTest, ASecondDamagedFileDoesNotReplaceTheFirstCopyNorIsALinkFollowed) {
  TempDir dir;
  WriteFile(dir / "prefs.json", "{first");
  (void)Preferences(DataFolder(dir.path()));
  WriteFile(dir / "elsewhere.json", R"({"LOGIN_TYPE": 3})");
  std::filesystem::create_symlink(dir / "elsewhere.json", dir / "prefs.json");
  // The first damaged file already holds ".corrupt", so the link gets "-2". It is moved as a link,
  // and Save then creates a regular file instead of writing through to the target.
  Preferences prefs{DataFolder(dir.path())};
  EXPECT_FALSE(prefs.HasKey("LOGIN_TYPE")) << "the link's target is not read";
  EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "{first");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "prefs.json.corrupt-2"));
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(ReadFile(dir / "elsewhere.json"), R"({"LOGIN_TYPE": 3})");
}

// Root reads any file whatever its mode, so a folder of that name stands for every file that
// cannot be read.
TEST(PreferencesTest, AFileThatCannotBeReadIsNeverSavedOver) {
  TempDir dir;
  std::filesystem::create_directory(dir / "prefs.json");
  LogCapture log;
  Preferences prefs{DataFolder(dir.path())};
  EXPECT_FALSE(prefs.loadStatus());
  EXPECT_TRUE(log.ContainsFragment("could not be read"));
  prefs.SetInt("LOGIN_TYPE", 1);
  // The failed load makes Save refuse, because writing now would replace content that the store
  // has never seen.
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json"));
  // Setting aside is for damaged content; what cannot be read is left under its own name.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.corrupt"));
}

TEST(PreferencesTest, ValuesOfOtherTypesAreSkippedAndTheRestKept) {
  TempDir dir;
  WriteFile(dir / "prefs.json",
            R"({"rating": 4, "float": 1.5, "flag": true, "list": [1], "huge": 4294967296, "name": "x", "none": null})");
  LogCapture log;
  Preferences prefs(DataFolder(dir.path()));
  // One unusable value does not make the file corrupt: the good keys load and the file stays in
  // place. "huge" is 2 to the power 32, which would become 0 if it were cut to 32 bits, so it is
  // skipped with a warning that names the key.
  EXPECT_EQ(prefs.GetInt("rating"), 4);
  EXPECT_EQ(prefs.GetString("name"), "x");
  for (const char* key : {"float", "flag", "list", "huge", "none"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
  }
  EXPECT_TRUE(log.ContainsFragment("Preference \"huge\""));
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
}

// Text from outside may not be valid UTF-8; saving must neither throw nor lose the other keys.
TEST(PreferencesTest, InvalidUtf8TextStillSaves) {
  TempDir dir;
  Preferences prefs(DataFolder(dir.path()));
  // The literal is in two parts because a hex escape takes in all hex digits that follow, and "b"
  // is one of them.
  prefs.SetString("bad",
                  "a\xff"
                  "b");
  prefs.SetInt("rating", 5);
  ASSERT_TRUE(prefs.Save());
  Preferences reloaded(DataFolder(dir.path()));
  EXPECT_EQ(reloaded.GetInt("rating"), 5);
  // Just the key is checked, as the invalid byte need not come back as it was.
  EXPECT_TRUE(reloaded.HasKey("bad"));
}

TEST(PreferencesTest, FailedSaveIsReportedAndKeepsTheValues) {
  TempDir dir;
  std::filesystem::create_directory(dir / "prefs.json");  // fails for root too
  Preferences prefs(DataFolder(dir.path()));
  prefs.SetInt("rating", 5);
  EXPECT_FALSE(prefs.Save());
  // A failed save must not drop what is in memory, so the game can go on with the values.
  EXPECT_EQ(prefs.GetInt("rating"), 5);
}

TEST(MemoryPreferencesTest, CountsSaves) {
  MemoryPreferences prefs;
  prefs.SetInt("rating", 2);
  // Setting a value is not a save; the count goes up with the call to Save.
  EXPECT_EQ(prefs.saveCount(), 0);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.saveCount(), 1);
  EXPECT_EQ(prefs.GetInt("rating"), 2);
}

}  // namespace
}  // namespace lumidell::platform
