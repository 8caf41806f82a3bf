#include "core/time/tool_helper_web.h"

#include <chrono>
#include <thread>

#include "platform/net/http_client.h"

namespace lumidell::ToolHelper {

std::string GetHtmlFromUri(platform::IHttpClient& http, const std::string& resource) {
  constexpr std::size_t kBlock = 80;
  std::string body;
  bool gotBlock = false;
  auto transfer = http.Get(platform::HttpRequest{.url = resource, .timeoutSeconds = 10.0}, [&](std::string_view block) {
    body.assign(block.substr(0, kBlock));
    gotBlock = true;
    // One block is all that is read; the rest is never fetched.
    return false;
  });
  while (!transfer->Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const platform::HttpOutcome& outcome = transfer->outcome();
  if (outcome.status < 200 || outcome.status > 298) return {};
  // Stopping after the first block ends the transfer as "stopped"; any other failure, or an
  // empty body cut short, is a failure.
  if (outcome.transportError && !gotBlock) return {};
  return body;
}

}  // namespace lumidell::ToolHelper
