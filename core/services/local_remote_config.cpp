/*
 * Serves configuration values from a local JSON file in two steps, like a remote service.
 * FetchAsync schedules CompleteFetch, which reads the file into fetched_; ActivateAsync then
 * copies that into active_, the only map GetString looks in. Fetched values therefore stay
 * invisible until they are activated.
 */
#include "core/services/local_remote_config.h"

#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/engine/world.h"
#include "platform/json/json_value.h"

namespace lumidell {
namespace {

using platform::Log;

// Deeper nesting than any configuration text has is refused before parsing: writing such a value
// back out would recurse that deep.
constexpr int kMaxNesting = 64;

// Counts open brackets without parsing: 64 nested ones pass and the 65th returns true. Brackets
// inside strings are not counted, and the character after a backslash is skipped so that an
// escaped quote does not end the string early.
bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(const std::filesystem::path& dataFolder, Behaviour behaviour)
    : file_(dataFolder / kFileName), behaviour_(behaviour) {}

void LocalRemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(const FetchResult&)> onDone) {
  // Every fetch reads the file afresh: there is no cache to honour.
  if (behaviour_.fetch == Behaviour::Fetch::Never) return;
  world().Invoke(
      *this, behaviour_.delaySeconds,
      [this, onDone = std::move(onDone)] {
        // fetched_ is already set when onDone runs, so the callback may activate the values at
        // once. A simulated failure waits out the same delay as a success.
        const FetchResult result = CompleteFetch();
        if (onDone) onDone(result);
      },
      /*ignoreTimeScale=*/true);
}

FetchResult LocalRemoteConfig::CompleteFetch() {
  if (behaviour_.fetch == Behaviour::Fetch::Fail) {
    return {FetchResult::Outcome::Failed, "the remote configuration service is unavailable"};
  }
  auto values = ReadValues();
  // A failed fetch leaves fetched_ as it was, so values from an earlier success can still be
  // activated.
  if (!values) return {FetchResult::Outcome::Failed, values.message()};
  fetched_ = std::move(*values);
  return {FetchResult::Outcome::Completed, ""};
}

platform::Result<LocalRemoteConfig::Values> LocalRemoteConfig::ReadValues() const {
  auto bytes = platform::ReadFileBytes(file_, platform::FinalLink::Refuse);
  if (!bytes) {
    // A missing file is a completed fetch with no values; activating it empties the configuration.
    if (bytes.error().kind == platform::ErrorKind::NotFound) return Values{};
    return bytes.error();
  }
  // Text nested too deep becomes a null value and malformed text a discarded one. Neither is an
  // object, so both end in the error below without an exception.
  const auto root =
      NestsTooDeep(*bytes) ? nlohmann::json() : nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) {
    std::string message = file_.string() + " is not a JSON object of configuration values";
    Log::Error(message);
    return platform::Error{std::move(message)};
  }
  Values values;
  for (const auto& [key, value] : root.items()) {
    // The text "5" and the number 5 both come out as 5, while true or a nested object becomes its
    // JSON text.
    values[key] = value.is_string() ? value.get<std::string>()
                                    : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return values;
}

void LocalRemoteConfig::ActivateAsync() {
  // Replaces the whole map, so keys absent from the latest fetch disappear. Before the first
  // successful fetch nothing changes.
  if (fetched_) active_ = *fetched_;
}

std::optional<std::string> LocalRemoteConfig::GetString(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) return std::nullopt;
  return it->second;
}

}  // namespace lumidell
