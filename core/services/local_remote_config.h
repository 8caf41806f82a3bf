#pragma once
// The remote configuration the game runs on: its values are the keys of "remote_config.json" in
// the data folder (a JSON object; a text value is taken as it is, any other value as its compact
// JSON text), read when a fetch completes; without the file there are none. How a fetch ends is
// set when the service is made: after a delay of real time, with a failure, or never (the start-up
// then goes on through its own wait). A file that is not such an object fails the fetch.
//
// A component, so that its fetches end on the main thread in the frame loop, and are dropped
// with its object.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/remote_config.h"
#include "platform/base/result.h"
#include "platform/engine/component.h"

namespace lumidell {

// How the fetches of a LocalRemoteConfig end.
struct RemoteFetchBehaviour {
  enum class Fetch { Succeed, Fail, Never };
  Fetch fetch = Fetch::Succeed;
  double delaySeconds = 0.0;  // real time from the request to its end
};

class LocalRemoteConfig final : public platform::Component, public IRemoteConfig {
 public:
  static constexpr const char* kFileName = "remote_config.json";
  using Behaviour = RemoteFetchBehaviour;

  explicit LocalRemoteConfig(const std::filesystem::path& dataFolder, Behaviour behaviour = {});

  void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> onDone) override;
  void ActivateAsync() override;
  std::optional<std::string> GetString(std::string_view key) const override;

 private:
  using Values = std::map<std::string, std::string, std::less<>>;

  FetchResult CompleteFetch();
  platform::Result<Values> ReadValues() const;

  std::filesystem::path file_;
  Behaviour behaviour_;
  std::optional<Values> fetched_;
  Values active_;
};

}  // namespace lumidell
