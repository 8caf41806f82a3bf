/*
 * Opens the log file in the data folder as a sink, first moving aside a symbolic link found at its
 * path, and lets the sink's own test append decide between success and an Error.
 */
#include "platform/base/log_file.h"

#include <sys/stat.h>

#include "platform/base/data_folder.h"
#include "platform/base/file_io.h"

namespace lumidell::platform {

Result<std::unique_ptr<FileLogSink>> OpenLogFile(const DataFolder& folder) {
  const std::filesystem::path path = folder.root() / kLogFileName;
  // The sink would keep a link aside quietly; here the console can still say so.
  struct stat info {};
  // lstat describes the link itself; stat would follow it and S_ISLNK could never hold.
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (auto kept = KeepAside(path, std::string(kLogFileName) + ".link")) {
      Log::Warning("The log file " + path.string() + " was a symbolic link; kept it as " + kept->string());
    }
  }
  auto sink = std::make_unique<FileLogSink>(path.string(), kLogFileRotateBytes);
  if (!sink->ok()) {
    std::string message = "Cannot open the log file " + path.string();
    Log::Warning(message);
    return Error{std::move(message)};
  }
  return sink;
}

}  // namespace lumidell::platform
