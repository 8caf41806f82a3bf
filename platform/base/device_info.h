#pragma once
// What the game knows of the device: a unique id (which devices get the QA cheat panel, what a
// feedback mail names), the model, the platform and the app version.

#include <filesystem>
#include <string>

#include "platform/base/result.h"

namespace lumidell::platform {

class DataFolder;
class IGuidSource;

class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  // 32 lower-case hexadecimal digits, the same on every run on this machine.
  virtual const std::string& UniqueId() const = 0;
  virtual const std::string& Model() const = 0;
  virtual const std::string& Platform() const = 0;
  virtual const std::string& AppVersion() const = 0;
};

// There is no hardware id on a PC that a game may read, so the id is made once and kept in
// "device_id" in the data folder. The file may hold it in upper case or with dashes too. When the
// file is missing or damaged a new id comes from `guids` (a damaged file is kept aside first);
// when it cannot be written the id still holds for this run (and the failure is logged). A file
// that exists but cannot be read is left alone: the id holds for this run only and loadStatus()
// says why, so the game can stop.
class DeviceInfo final : public IDeviceInfo {
 public:
  static constexpr const char* kIdFileName = "device_id";

  DeviceInfo(const DataFolder& folder, IGuidSource& guids, std::string appVersion,
             const std::filesystem::path& productNameFile = "/sys/devices/virtual/dmi/id/product_name");

  const std::string& UniqueId() const override { return uniqueId_; }
  const std::string& Model() const override { return model_; }
  const std::string& Platform() const override { return platform_; }
  const std::string& AppVersion() const override { return appVersion_; }
  const Status& loadStatus() const { return loadStatus_; }

 private:
  Status loadStatus_;  // before uniqueId_, which sets it
  std::string uniqueId_;
  std::string model_;
  std::string platform_ = "Linux";
  std::string appVersion_;
};

class FakeDeviceInfo final : public IDeviceInfo {
 public:
  explicit FakeDeviceInfo(std::string uniqueId = "0123456789abcdef0123456789abcdef", std::string model = "Test PC",
                          std::string platform = "Linux", std::string appVersion = "0.0.0")
      : uniqueId_(std::move(uniqueId)),
        model_(std::move(model)),
        platform_(std::move(platform)),
        appVersion_(std::move(appVersion)) {}

  const std::string& UniqueId() const override { return uniqueId_; }
  const std::string& Model() const override { return model_; }
  const std::string& Platform() const override { return platform_; }
  const std::string& AppVersion() const override { return appVersion_; }

 private:
  std::string uniqueId_;
  std::string model_;
  std::string platform_;
  std::string appVersion_;
};

}  // namespace lumidell::platform
