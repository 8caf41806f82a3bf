#include "platform/base/log_file.h"

#include "platform/base/data_folder.h"

namespace lumidell::platform {

Result<std::unique_ptr<FileLogSink>> OpenLogFile(const DataFolder& folder) {
  const std::filesystem::path path = folder.root() / "lumidell.log";
  auto sink = std::make_unique<FileLogSink>(path.string());
  if (!sink->ok()) {
    std::string message = "Cannot open the log file " + path.string();
    Log::Warning(message);
    return Error{std::move(message)};
  }
  return sink;
}

}  // namespace lumidell::platform
