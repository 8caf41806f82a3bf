#include "platform/base/log_file.h"

#include <gtest/gtest.h>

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
    Log::RemoveSink(sink->get());
  }
  EXPECT_EQ(testkit::ReadFile(dir / "lumidell.log"), "[INFO] earlier run\n[WARNING] log file test line\n");

  EXPECT_FALSE(OpenLogFile(DataFolder(dir / "missing")));
}

}  // namespace
}  // namespace lumidell::platform
