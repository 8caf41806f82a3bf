#pragma once
// Whole-file reads and writes of the data folder. Every file the game writes (save, preferences,
// device id, cached downloads) goes through WriteFileAtomic, so a crash or a full disk in the
// middle of a write leaves either the old file or the new one, never a torn mix.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell::platform {

// The system's words for an errno value.
std::string ErrnoText(int error);

// Writes `bytes` to a fresh temporary file beside `path`, flushes it to disk, then renames it
// over `path` and flushes the folder. On a failure before the rename the previous file is left
// as it was and the temporary file is removed; the error names the step and the system's reason
// and is also logged. A failed flush of the folder after the rename gives ErrorKind::NotDurable:
// the new file is in place, but a power cut may still undo the rename.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Whether the last part of a path may be a symbolic link. The game's own files in the data folder
// are opened with Refuse, so a link planted there cannot make the game read or append to a file
// elsewhere; packaged assets may be links.
enum class FinalLink { Follow, Refuse };

// The whole file. A missing file gives an error of kind ErrorKind::NotFound, which is not logged
// (a first run has no files yet). With FinalLink::Refuse a link gives ErrorKind::Link. Anything
// that is not a regular file (a folder, a FIFO, a device) is refused without blocking. Every
// failure but NotFound is logged.
Result<std::string> ReadFileBytes(const std::filesystem::path& path, FinalLink link = FinalLink::Follow);

// Adds `bytes` at the end of `path`, creating it (mode 0600) when missing: for logs, never for
// files that must stay whole. The last part of the path is never followed: a link found there is
// kept aside as "<name>.link" and a new file started. When `rotateAtBytes` is not 0 and the file
// would grow past it, the file first becomes "<name>.1" (replacing the older one) and a new one
// is started. A failure is logged and returned.
Status AppendToFile(const std::filesystem::path& path, std::string_view bytes, std::uintmax_t rotateAtBytes = 0);

// AppendToFile for the log itself: the same, but a failure is only returned, never logged.
Status AppendToFileQuietly(const std::filesystem::path& path, std::string_view bytes, std::uintmax_t rotateAtBytes);

// Renames `path` to `newName` in the same folder, replacing a file of that name. `newName` is a
// plain file name, never a path.
Status MoveAside(const std::filesystem::path& path, std::string_view newName);

// How far KeepAside looks for a free name before it gives up.
inline constexpr int kMaxKeptAsideCopies = 100000;

// Keeps `path` (a file, a link or anything else; a link is moved, never followed) for a look
// later under the first free name of "<baseName>", "<baseName>-2", "<baseName>-3", ... in the
// same folder. An existing entry is never replaced, also not by another process racing for the
// same name. Returns the new path; a failure is logged and leaves `path` where it was.
Result<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string_view baseName);

// What is at `path`, the last part never followed.
enum class EntryType { Missing, File, Folder, Link, Other };
EntryType TypeOf(const std::filesystem::path& path);

// Removes the file (or link) at `path`; a missing one is no error.
Status RemoveFile(const std::filesystem::path& path);

// Takes the group's and others' rights off `path` when it is a regular file (a link is not
// followed): for files an earlier version left readable by everyone. Missing is no error.
Status RestrictToOwner(const std::filesystem::path& path);

// The plain names of the regular files in `folder` whose names begin with `prefix`, sorted; links
// are not followed and not listed. A folder that cannot be read gives none.
std::vector<std::string> FileNamesStartingWith(const std::filesystem::path& folder, std::string_view prefix);

// Removes what interrupted atomic writes of `ownFiles` (plain names in `folder`) left behind:
// their temporary files whose writing process is gone. Each removal is logged.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::vector<std::string>& ownFiles);

// The steps of WriteFileAtomic, in order.
enum class AtomicWriteStep { CreateTemporary, Write, SyncFile, Close, Rename, SyncFolder };

const char* ToString(AtomicWriteStep step);

// Behaves like WriteFileAtomic but fails at `failAt` as if the system call had answered EIO.
// Lets tests prove that each step's failure is caught and cleaned up; the game never calls it.
Status WriteFileAtomicFailingAt(const std::filesystem::path& path, std::string_view bytes, AtomicWriteStep failAt);

}  // namespace lumidell::platform
