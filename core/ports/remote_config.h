#pragma once
// The cloud back-end's remote configuration: a fetch that ends in success or failure, an
// activation of what was fetched, and a text value per key of the active values. Answers arrive
// on the main thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumidell {

struct FetchResult {
  enum class Outcome { Completed, Cancelled, Failed };
  Outcome outcome = Outcome::Completed;
  std::string error;  // why it failed; empty otherwise

  bool failed() const { return outcome == Outcome::Failed; }
};

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  // Asks for fresh values; a cache age of 0 always asks the server. `onDone` is called once, or
  // never when the back-end never answers.
  virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> onDone) = 0;
  // Makes the fetched values the active ones in the back-end's own time; not waited for.
  virtual void ActivateAsync() = 0;
  // The active text value of `key`; nullopt when there is none.
  virtual std::optional<std::string> GetString(std::string_view key) const = 0;
};

}  // namespace lumidell
