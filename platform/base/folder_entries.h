#pragma once
// Looking at and removing the entries of a folder (the data folder, the bundle cache) without
// following a final link and without throwing: what the game's code uses instead of calling the
// file system itself.

#include <filesystem>
#include <vector>

#include "platform/base/result.h"

namespace lumidell::platform {

// True when `path` is a regular file itself; a link (even to a regular file) is not.
bool IsRegularFile(const std::filesystem::path& path);

// The regular files directly in `folder` (no links, no folders), in no particular order; empty
// when the folder is missing or unreadable.
std::vector<std::filesystem::path> RegularFilesIn(const std::filesystem::path& folder);

// Removes the file or link at `path` (a link itself, never what it points to; never a folder).
// A missing entry is a success; any other failure is logged and returned.
Status RemoveEntry(const std::filesystem::path& path);

}  // namespace lumidell::platform
