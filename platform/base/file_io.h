#pragma once
// Whole-file reads and writes of the data folder. Every file the game writes (save, preferences,
// device id, cached downloads) goes through WriteFileAtomic, so a crash or a full disk in the
// middle of a write leaves either the old file or the new one, never a torn mix.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::platform {

// Writes `bytes` to a fresh temporary file beside `path`, flushes it to disk, then renames it
// over `path` and flushes the folder. On a failure before the rename the previous file is left
// as it was and the temporary file is removed; the error names the step and the system's reason
// and is also logged.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The whole file. A missing file gives an error of kind ErrorKind::NotFound, which is not logged
// (a first run has no files yet); every other failure is logged.
Result<std::string> ReadFileBytes(const std::filesystem::path& path);

// Adds `bytes` at the end of `path`, creating it (mode 0600) when missing: for logs, never for
// files that must stay whole. A failure is logged and returned.
Status AppendToFile(const std::filesystem::path& path, std::string_view bytes);

// Renames `path` to `newName` in the same folder, replacing a file of that name. `newName` is a
// plain file name, never a path.
Status MoveAside(const std::filesystem::path& path, std::string_view newName);

// The steps of WriteFileAtomic, in order.
enum class AtomicWriteStep { CreateTemporary, Write, SyncFile, Close, Rename, SyncFolder };

const char* ToString(AtomicWriteStep step);

// Behaves like WriteFileAtomic but fails at `failAt` as if the system call had answered EIO.
// Lets tests prove that each step's failure is caught and cleaned up; the game never calls it.
Status WriteFileAtomicFailingAt(const std::filesystem::path& path, std::string_view bytes,
                                AtomicWriteStep failAt);

}  // namespace lumidell::platform
