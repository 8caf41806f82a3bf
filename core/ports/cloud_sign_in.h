#pragma once
// The cloud layer's sign-in set-up, made once the cloud services are known to run.

namespace lumidell {

class ICloudSignIn {
 public:
  virtual ~ICloudSignIn() = default;
  virtual void SetUpCloudAuth() = 0;
};

// Until the login layer exists: nothing to set up.
class NoCloudSignIn final : public ICloudSignIn {
 public:
  void SetUpCloudAuth() override {}
};

}  // namespace lumidell
