#pragma once
// The log file of a run, "lumidell.log" in the data folder, appended to across runs.

#include <memory>

#include "platform/base/log.h"
#include "platform/base/result.h"

namespace lumidell::platform {

class DataFolder;

// The caller registers the sink (Log::AddSink) and removes it before destroying it.
Result<std::unique_ptr<FileLogSink>> OpenLogFile(const DataFolder& folder);

}  // namespace lumidell::platform
