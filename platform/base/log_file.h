#pragma once
// The log file of a run, "lumidell.log" in the data folder, appended to across runs. Once it
// reaches kLogFileRotateBytes it becomes "lumidell.log.1" (replacing the older one) and a new one
// starts.

#include <cstdint>
#include <memory>

#include "platform/base/log.h"
#include "platform/base/result.h"

namespace lumidell::platform {

class DataFolder;

inline constexpr const char* kLogFileName = "lumidell.log";
inline constexpr std::uintmax_t kLogFileRotateBytes = 1024 * 1024;

// The caller registers the sink (Log::AddSink) and removes it before destroying it.
Result<std::unique_ptr<FileLogSink>> OpenLogFile(const DataFolder& folder);

}  // namespace lumidell::platform
