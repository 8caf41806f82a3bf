/*
 * Checks how asset names are turned into files below a resources folder, and how that folder is
 * chosen. Text is looked up by a list of endings, raw bytes by the exact name, and both refuse
 * names that would leave the folder. Choosing the folder walks a fixed order of candidates, in
 * which a place named outright must exist and a guessed one may be skipped. The tests build real
 * files in a temporary folder, with decoys where a wrong lookup would find something.
 */
#include "platform/base/asset_store.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testkit::TempDir;
using testkit::WriteFile;

// The temporary folder must be declared before the store, which is built from its path. SetUp runs
// after both are constructed, so the store is made before its resources folder exists and has to
// find the files at load time.
class AssetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "resources" / "Event");
    std::filesystem::create_directories(dir_ / "resources" / "Sounds");
  }
  std::filesystem::path Res(const std::string& name) const { return dir_ / "resources" / name; }

  TempDir dir_;
  AssetStore store_{dir_ / "resources"};
};

TEST_F(AssetStoreTest, TriesExactThenJsonThenTxt) {
  // All three files exist at first and hold different text, so the text returned tells which one
  // was read. Each removal then uncovers the next choice.
  WriteFile(Res("Item_Data"), "exact");
  WriteFile(Res("Item_Data.json"), "json");
  WriteFile(Res("Item_Data.txt"), "txt");
  EXPECT_EQ(store_.LoadText("Item_Data").value(), "exact");
  std::filesystem::remove(Res("Item_Data"));
  EXPECT_EQ(store_.LoadText("Item_Data").value(), "json");
  std::filesystem::remove(Res("Item_Data.json"));
  EXPECT_EQ(store_.LoadText("Item_Data").value(), "txt");
  // A name that already has its ending is matched by the exact step; nothing needs to be added.
  EXPECT_EQ(store_.LoadText("Item_Data.txt").value(), "txt");

  WriteFile(Res("Event/EV1_Item_Data.json"), "[]");
  EXPECT_EQ(store_.LoadText("Event/EV1_Item_Data").value(), "[]");
  // A folder of the same name is not the asset.
  WriteFile(Res("Event.txt"), "not the folder");
  // SetUp made a folder called Event, so the exact step meets something that exists but is no
  // regular file. The lookup must go on to the .txt ending instead of failing there.
  EXPECT_EQ(store_.LoadText("Event").value(), "not the folder");
}

TEST_F(AssetStoreTest, MissingAndEscapingPathsAreErrors) {
  // This file lies just outside the resources folder, so "../secret" with .json added would really
  // find it if the path were followed.
  WriteFile(dir_ / "secret.json", "outside");
  LogCapture log;
  Result<std::string> missing = store_.LoadText("Languages/xx");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
  EXPECT_TRUE(log.ContainsFragment("Asset not found: Languages/xx"));

  // The second path starts in a valid subfolder and then climbs out, so looking at the first part
  // alone is not enough. The error kind must be Failed, not NotFound, which keeps a refused name
  // apart from a missing asset.
  for (const char* path : {"../secret", "Event/../../secret", "/etc/hostname", ""}) {
    Result<std::string> escaped = store_.LoadText(path);
    ASSERT_FALSE(escaped) << path;
    EXPECT_EQ(escaped.error().kind, ErrorKind::Failed) << path;
    EXPECT_FALSE(store_.LoadBytes(path)) << path;
  }
}

TEST_F(AssetStoreTest, LoadBytesReadsOnlyTheExactFile) {
  // The length is given because the text holds zero bytes; built from the literal alone, the
  // string would end after "RIFF". Reading must return all 12 bytes.
  const std::string wav("RIFF\0\0\0\0WAVE", 12);
  WriteFile(Res("Sounds/sfx_merge.wav"), wav);
  EXPECT_EQ(store_.LoadBytes("Sounds/sfx_merge.wav").value(), wav);
  // Unlike LoadText, LoadBytes tries no endings, so the same name without .wav is not found.
  Result<std::string> withoutExtension = store_.LoadBytes("Sounds/sfx_merge");
  ASSERT_FALSE(withoutExtension);
  EXPECT_EQ(withoutExtension.error().kind, ErrorKind::NotFound);
}

TEST(ResourcesFolderTest, ChoosesTheFirstCandidateThatExists) {
  TempDir dir;
  // Creates a folder, with its parents, and returns its path as text for use as a candidate.
  const auto make = [&](const std::string& name) {
    std::filesystem::create_directories(dir / name);
    return (dir / name).string();
  };
  const std::string explicitDir = make("explicit");
  const std::string envDir = make("env");
  make("bin/resources");
  make("resources");  // the parent of bin: a build tree
  const std::string installDir = make("install");
  const std::string missing = (dir / "missing").string();
  const std::filesystem::path binDir = dir / "bin";
  // Neither this folder nor its parent "sub" holds a resources folder. The one in "bin" is two
  // levels up, beyond the single parent that is searched, so the choice passes on to the install
  // folder.
  const std::filesystem::path otherBin = dir / "bin" / "sub" / "deeper";

  // The candidates are listed in the order explicit folder, environment, folder of the executable,
  // install folder.
  struct Case {
    const char* name;
    ResourceFolderCandidates candidates;
    std::optional<std::filesystem::path> expected;  // nullopt: an error
  };
  // The error rows have valid later candidates, except the last one. They show that a wrong
  // explicit or environment folder is reported and not silently replaced by the next choice.
  const Case cases[] = {
      {"explicit first", {explicitDir, envDir, binDir, installDir}, explicitDir},
      {"environment next", {std::nullopt, envDir, binDir, installDir}, envDir},
      {"next to the executable", {std::nullopt, std::nullopt, binDir, installDir}, dir / "bin" / "resources"},
      {"executable's parent", {std::nullopt, std::nullopt, dir / "app", installDir}, dir / "resources"},
      {"install folder last", {std::nullopt, std::nullopt, otherBin, installDir}, installDir},
      {"missing explicit is an error", {missing, envDir, binDir, installDir}, std::nullopt},
      {"empty explicit is an error", {"", envDir, binDir, installDir}, std::nullopt},
      {"missing environment is an error", {std::nullopt, missing, binDir, installDir}, std::nullopt},
      {"nothing found", {std::nullopt, std::nullopt, otherBin, missing}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::filesystem::path> chosen = ChooseResourcesFolder(c.candidates);
    ASSERT_EQ(chosen.ok(), c.expected.has_value()) << (chosen ? chosen->string() : chosen.message());
    if (c.expected) {
      EXPECT_EQ(*chosen, *c.expected);
    }
  }
}

}  // namespace
}  // namespace lumidell::platform
