// The packer run again gives the very bytes the build made; it refuses content whose chains
// would look alike on the board, and says where it looked for a missing picture set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;

// A non-empty LUMIDELL_RESOURCES wins over the path compiled in; a variable that is set but empty
// counts as unset.
fs::path ShippedResources() {
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env != nullptr && *env != '\0') return env;
  return LUMIDELL_SOURCE_RESOURCES;
}

TEST(BundlePackerTest, ASecondRunGivesTheSameBytes) {
  testkit::TempDir out;
  const auto run =
      testkit::RunProcess(LUMIDELL_BUNDLE_PACKER, {"--resources", ShippedResources().string(), "--out", out.str()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int files = 0;
  // The walk goes over the output, so a file the packer failed to write is never compared here;
  // the count after the loop catches that.
  for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), out.path());
    SCOPED_TRACE(relative.string());
    // ReadFile gives an empty string for a file it cannot read, so an output file with content but
    // no shipped counterpart fails here. Comparing inside EXPECT_TRUE keeps the raw bundle bytes
    // out of the failure message; the trace names the file.
    EXPECT_TRUE(testkit::ReadFile(entry.path()) == testkit::ReadFile(ShippedResources() / relative));
    ++files;
  }
  // 4 app bundles + 2 event and season bundles + 4 rooms + the probe page + the versions text =
  // 12. A new output file needs this number raised.
  EXPECT_EQ(files, 12) << "four app bundles, event 1's and the season's bundles, four rooms, the probe page and the "
                          "versions text";
}

// One refusal: `edit` changes the parsed icons.json, `extraArgs` go after the usual arguments, and
// `expected` must appear somewhere in the packer's output.
struct Refused {
  const char* what;
  std::function<void(nlohmann::json& icons)> edit;
  std::vector<std::string> extraArgs;
  const char* expected;
};

TEST(BundlePackerTest, RefusesWhatWouldNotReadApart) {
  const Refused cases[] = {
      {"two chains share a picture",
       [](nlohmann::json& icons) { icons["4_1_2"]["emoji"] = icons["3_1_1"]["emoji"]; },
       {},
       "chains 3 and 4 share the picture"},
      {"a chain shares a picture with an event's chain",
       [](nlohmann::json& icons) { icons["3_1_1"]["emoji"] = "\xF0\x9F\xA7\x82"; },
       {},  // the event's salt
       "chains 1001 and 3 share the picture"},
      {"two chains in nearly the same tint",
       [](nlohmann::json& icons) { icons["12_1_1"]["tint"] = icons["9_1_1"]["tint"]; },
       {},
       "chains 9 and 12 have nearly the same tint"},
      {"no picture set",
       [](nlohmann::json&) {},
       {"--pictures", "/nonexistent/pictures"},
       "the 3D picture set is not at /nonexistent/pictures: run scripts/install-deps.sh"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.what);
    // A new folder for each case keeps one case's edit from reaching the next.
    testkit::TempDir dir;
    fs::copy(ShippedResources() / "icons.json", dir / "icons.json");
    fs::copy(ShippedResources() / "DecorateConfig.json", dir / "DecorateConfig.json");
    fs::create_directories(dir / "Event");
    fs::copy(ShippedResources() / "Event/EV1_Icons.json", dir / "Event/EV1_Icons.json");
    nlohmann::json icons = nlohmann::json::parse(testkit::ReadFile(dir / "icons.json"));
    refused.edit(icons);
    testkit::WriteFile(dir / "icons.json", icons.dump(1));
    std::vector<std::string> args{"--resources", dir.str(), "--out", (dir / "out").string()};
    args.insert(args.end(), refused.extraArgs.begin(), refused.extraArgs.end());
    const auto run = testkit::RunProcess(LUMIDELL_BUNDLE_PACKER, args);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(refused.expected), std::string::npos) << run.output;
    // The packer must refuse before it even creates the output folder, so a half-made set of
    // bundles cannot be left behind.
    EXPECT_FALSE(fs::exists(dir / "out")) << "nothing is written";
  }
}

}  // namespace
}  // namespace lumidell
