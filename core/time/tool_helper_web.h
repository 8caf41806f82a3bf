#pragma once
// The start of a web page, through the game's HTTP client. It waits for the answer, so it is
// for tools and checks, never for a frame of the game.

#include <string>

namespace lumidell::platform {
class IHttpClient;
}

namespace lumidell::ToolHelper {

// The first block of at most 80 bytes of the body when the answer's status is 200 to 298;
// "" for any other status and for any failure (address, network, reading).
std::string GetHtmlFromUri(platform::IHttpClient& http, const std::string& resource);

}  // namespace lumidell::ToolHelper
