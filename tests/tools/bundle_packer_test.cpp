// The packer run again gives the very bytes the build made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;

fs::path ShippedResources() {
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env != nullptr && *env != '\0') return env;
  return LUMIDELL_SOURCE_RESOURCES;
}

TEST(BundlePackerTest, ASecondRunGivesTheSameBytes) {
  testkit::TempDir out;
  const auto run = testkit::RunProcess(LUMIDELL_BUNDLE_PACKER, {"--resources", ShippedResources().string(), "--out", out.str()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), out.path());
    SCOPED_TRACE(relative.string());
    EXPECT_TRUE(testkit::ReadFile(entry.path()) == testkit::ReadFile(ShippedResources() / relative));
    ++files;
  }
  EXPECT_EQ(files, 10) << "four app bundles, four rooms, the probe page and the versions text";
}

}  // namespace
}  // namespace lumidell
