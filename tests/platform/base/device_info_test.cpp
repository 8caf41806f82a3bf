#include "platform/base/device_info.h"

#include <gtest/gtest.h>

#include "platform/base/data_folder.h"
#include "platform/base/guid.h"
#include "platform/base/random.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;

TEST(DeviceInfoTest, IdIsMadeOnceAndKeptAcrossRuns) {
  TempDir dir;
  const DataFolder folder(dir.path());
  SeededRandom random(7);
  RandomGuidSource guids(random);
  const DeviceInfo first(folder, guids, "1.2.3", dir / "no_product_name");
  EXPECT_TRUE(IsGuid(first.UniqueId())) << first.UniqueId();
  EXPECT_EQ(ReadFile(dir / "device_id"), first.UniqueId() + "\n");

  SequentialGuidSource otherGuids;
  const DeviceInfo second(folder, otherGuids, "1.2.4", dir / "no_product_name");
  EXPECT_EQ(second.UniqueId(), first.UniqueId());
  EXPECT_EQ(second.AppVersion(), "1.2.4");
  EXPECT_EQ(second.Platform(), "Linux");
  EXPECT_EQ(second.Model(), "Linux PC");
}

TEST(DeviceInfoTest, DamagedIdFileIsReplaced) {
  for (const char* damaged : {"", "not an id", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef"}) {
    SCOPED_TRACE(damaged);
    TempDir dir;
    WriteFile(dir / "device_id", damaged);
    SequentialGuidSource guids;
    const DeviceInfo info(DataFolder(dir.path()), guids, "1.0", "");
    EXPECT_EQ(info.UniqueId(), "00000000000000000000000000000001");
    EXPECT_EQ(ReadFile(dir / "device_id"), "00000000000000000000000000000001\n");
  }
}

TEST(DeviceInfoTest, ModelComesFromTheProductNameKeptShortAndPrintable) {
  TempDir dir;
  SequentialGuidSource guids;
  WriteFile(dir / "product_name", "  ThinkPad X1\tCarbon\n");
  EXPECT_EQ(DeviceInfo(DataFolder(dir.path()), guids, "1.0", dir / "product_name").Model(), "ThinkPad X1 Carbon");
  WriteFile(dir / "product_name", std::string(200, 'M'));
  EXPECT_EQ(DeviceInfo(DataFolder(dir.path()), guids, "1.0", dir / "product_name").Model(), std::string(64, 'M'));
  WriteFile(dir / "product_name", "\n\x01\n");
  EXPECT_EQ(DeviceInfo(DataFolder(dir.path()), guids, "1.0", dir / "product_name").Model(), "Linux PC");
}

}  // namespace
}  // namespace lumidell::platform
