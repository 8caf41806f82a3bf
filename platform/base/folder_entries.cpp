/*
 * Lists and removes folder entries through calls that answer with an error code instead of
 * throwing, and the listing relies on the same lstat check that is offered on its own.
 */
#include "platform/base/folder_entries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/base/log.h"

namespace lumidell::platform {

bool IsRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::filesystem::path> RegularFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  const std::filesystem::directory_iterator end;
  // An error midway ends the walk, and the files found up to then are still returned.
  while (!ec && it != end) {
    if (IsRegularFile(it->path())) files.push_back(it->path());
    it.increment(ec);
  }
  return files;
}

Status RemoveEntry(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Status::Ok();
  Error error{"Cannot remove " + path.string() + ": " + std::strerror(errno)};
  Log::Warning(error.message);
  return error;
}

}  // namespace lumidell::platform
