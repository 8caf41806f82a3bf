#pragma once
// Joining a name that came from outside (a bundle name, an asset path in a configuration text,
// a server answer) onto a trusted folder. Such a name must never reach a file outside that
// folder, so anything that could climb out is refused rather than cleaned up.

#include <filesystem>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::platform {

// `root` / `name` for a relative name made of '/'-separated parts. Refused: an empty name, an
// absolute one, an empty part ("a//b", a trailing '/'), "." or ".." parts, and NUL bytes.
Result<std::filesystem::path> JoinInside(const std::filesystem::path& root, std::string_view name);

}  // namespace lumidell::platform
