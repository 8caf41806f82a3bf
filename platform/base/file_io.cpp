/*
 * Reads, replaces, extends, moves and tidies files through Linux system calls, with most failures
 * reported as a Status or Result that carries the system's own words. An atomic write runs through
 * one short-lived AtomicWriter, which owns the descriptor and the temporary file and gives up each
 * once its part is done. The names of those temporary files are read back when leftovers are
 * cleaned up, so both ends must agree on the format. Appending opens the file afresh on each call
 * and, on meeting a link, moves it away with the same code as KeepAside. Nothing is remembered
 * between calls but the counter behind the temporary names.
 */
#include "platform/base/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/base/log.h"

namespace lumidell::platform {
namespace {

// Two writers in one process must never pick the same temporary name; O_EXCL catches writers in
// other processes.
std::atomic<unsigned> gTemporaryCounter{0};

// Carries one write from start to end. fd_ is -1 while no descriptor is owned and temporary_ is
// empty while there is no file to clean up; the destructor relies on both.
class AtomicWriter {
 public:
  AtomicWriter(const std::filesystem::path& path, std::optional<AtomicWriteStep> failAt)
      : path_(path), failAt_(failAt) {}

  // Cleans up after every early return in Run. After a finished rename both members are already
  // reset, so the new file is not touched, even when flushing the folder failed.
  ~AtomicWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  // A copy would close the same descriptor and unlink the same temporary file a second time.
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  Status Run(std::string_view bytes) {
    // A path such as "folder/" has no last part, so there is no name to rename onto.
    if (path_.filename().empty()) return Fail(AtomicWriteStep::CreateTemporary, EISDIR);
    folder_ = path_.parent_path();
    // A bare name like "save" has an empty parent; "." gives SyncFolder something it can open.
    if (folder_.empty()) folder_ = ".";
    if (Status s = CreateTemporary(); !s) return s;
    if (Status s = WriteAll(bytes); !s) return s;
    // The bytes must be on disk before the rename. Otherwise a power cut could keep the new name
    // but lose the contents, with the old file already gone.
    if (Status s = SyncFile(); !s) return s;
    if (Status s = Close(); !s) return s;
    // The temporary file lies in the target's own folder, which lets rename swap it in as one
    // step. A forced failure skips the real call, so the old file stays.
    if (Step(AtomicWriteStep::Rename) || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
      return Fail(AtomicWriteStep::Rename, errno);
    }
    temporary_.clear();  // it is the target now
    return SyncFolder();
  }

 private:
  // True when the step is to fail on purpose; sets errno as the failing call would.
  bool Step(AtomicWriteStep step) const {
    // An ordinary write passes an empty optional, which equals no step, so nothing fails on
    // purpose.
    if (failAt_ != step) return false;
    errno = EIO;
    return true;
  }

  // Used for steps up to and including the rename, when the old file is still in place. The error
  // is passed in as a value because building the message may change errno.
  Status Fail(AtomicWriteStep step, int error) const {
    std::string message = "Cannot write " + path_.string() + ": " + ToString(step) + " failed: " + ErrnoText(error);
    Log::Error(message);
    return Error{std::move(message)};
  }

  // After the rename the new file is in place; only its surviving a power cut is in doubt.
  Status NotDurable(int error) const {
    std::string message = path_.string() +
                          " was written but may not survive a power cut: " + ToString(AtomicWriteStep::SyncFolder) +
                          " failed: " + ErrnoText(error);
    // Only a warning, and a kind of its own, so that a caller can tell this from a write that
    // changed nothing.
    Log::Warning(message);
    return Error{std::move(message), ErrorKind::NotDurable};
  }

  // For "save" in process 4321 the first name is ".save.tmp-4321-0". TemporaryOwner takes this
  // format apart again, so change the two together.
  Status CreateTemporary() {
    const std::string base = "." + path_.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      // Each attempt draws a new number, so a name left by an earlier process with the same id is
      // stepped over rather than tried again.
      const std::filesystem::path candidate = folder_ / (base + std::to_string(gTemporaryCounter.fetch_add(1)));
      if (Step(AtomicWriteStep::CreateTemporary)) return Fail(AtomicWriteStep::CreateTemporary, errno);
      const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        fd_ = fd;
        // Set only once the file has been created here; the destructor must not unlink a file that
        // belongs to another writer.
        temporary_ = candidate;
        return Status::Ok();
      }
      // A taken name or an interrupted call is worth another attempt; any other reason, such as a
      // missing folder, would only repeat.
      if (errno != EEXIST && errno != EINTR) return Fail(AtomicWriteStep::CreateTemporary, errno);
    }
    return Fail(AtomicWriteStep::CreateTemporary, EEXIST);
  }

  Status WriteAll(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // Linux writes at most about 2 GiB per call; smaller chunks also keep a short write cheap.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    // Empty content never enters the loop, so the forced failure needs its own check here.
    if (left == 0 && Step(AtomicWriteStep::Write)) return Fail(AtomicWriteStep::Write, errno);
    while (left > 0) {
      if (Step(AtomicWriteStep::Write)) return Fail(AtomicWriteStep::Write, errno);
      const ssize_t written = ::write(fd_, data, std::min(left, kChunk));
      if (written < 0) {
        if (errno == EINTR) continue;
        return Fail(AtomicWriteStep::Write, errno);
      }
      if (written == 0) return Fail(AtomicWriteStep::Write, ENOSPC);  // no progress: never spin
      // A write may take fewer bytes than asked: after 4096 of 10000 the next round starts at byte
      // 4096 with 5904 left.
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    return Status::Ok();
  }

  Status SyncFile() {
    int result = 0;
    do {
      // A forced failure sets EIO, not EINTR, so it leaves the loop after one round.
      result = Step(AtomicWriteStep::SyncFile) ? -1 : ::fsync(fd_);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? Status::Ok() : Fail(AtomicWriteStep::SyncFile, errno);
  }

  Status Close() {
    const int fd = fd_;
    fd_ = -1;  // Linux frees the descriptor even when close fails, so never close it twice
    if (Step(AtomicWriteStep::Close)) {
      ::close(fd);
      // The real close above may have changed errno, so the forced reason is set again.
      errno = EIO;
      return Fail(AtomicWriteStep::Close, errno);
    }
    if (::close(fd) != 0) return Fail(AtomicWriteStep::Close, errno);
    return Status::Ok();
  }

  // The rename is only durable once the folder entry itself is on disk.
  Status SyncFolder() {
    if (Step(AtomicWriteStep::SyncFolder)) return NotDurable(errno);
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return NotDurable(errno);
    int result = 0;
    do {
      result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    // Saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    return result == 0 ? Status::Ok() : NotDurable(error);
  }

  std::filesystem::path path_;
  std::filesystem::path folder_;
  std::filesystem::path temporary_;
  std::optional<AtomicWriteStep> failAt_;
  int fd_ = -1;
};

// The writer is local, so its destructor has removed any leftover temporary file by the time the
// caller sees the status.
Status WriteFileAtomicImpl(const std::filesystem::path& path, std::string_view bytes,
                           std::optional<AtomicWriteStep> failAt) {
  AtomicWriter writer(path, failAt);
  return writer.Run(bytes);
}

}  // namespace

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The words are placed in front of " failed" in the messages, so each has to read well there. The
// "?" is only reached by a value outside the enum.
const char* ToString(AtomicWriteStep step) {
  switch (step) {
    case AtomicWriteStep::CreateTemporary: return "creating the temporary file";
    case AtomicWriteStep::Write: return "write";
    case AtomicWriteStep::SyncFile: return "fsync";
    case AtomicWriteStep::Close: return "close";
    case AtomicWriteStep::Rename: return "rename";
    case AtomicWriteStep::SyncFolder: return "fsync of the folder";
  }
  return "?";
}

Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  return WriteFileAtomicImpl(path, bytes, std::nullopt);
}

Status WriteFileAtomicFailingAt(const std::filesystem::path& path, std::string_view bytes, AtomicWriteStep failAt) {
  return WriteFileAtomicImpl(path, bytes, failAt);
}

Result<std::string> ReadFileBytes(const std::filesystem::path& path, FinalLink link) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. It does
  // nothing to regular files, the only kind read below.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (link == FinalLink::Refuse ? O_NOFOLLOW : 0);
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, since the lstat below and the building of strings can change errno.
    const int error = errno;
    if (error == ENOENT) return Error{"No such file: " + path.string(), ErrorKind::NotFound};
    struct stat info {};
    // ELOOP also comes from a ring of links earlier in the path, so lstat confirms that the last
    // part itself is a link before the error is called that.
    if (error == ELOOP && link == FinalLink::Refuse && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      std::string message = "Not reading " + path.string() + ": it is a symbolic link";
      Log::Error(message);
      return Error{std::move(message), ErrorKind::Link};
    }
    std::string message = "Cannot open " + path.string() + ": " + ErrnoText(error);
    Log::Error(message);
    return Error{std::move(message)};
  }
  // Closes the descriptor, so it may be used only after a successful open and must be followed by
  // a return. An error of 0 leaves out the system's words, for refusals that no call has reported.
  auto fail = [&](const std::string& what, int error) -> Result<std::string> {
    ::close(fd);
    std::string message = "Cannot read " + path.string() + ": " + what + (error ? ": " + ErrnoText(error) : "");
    Log::Error(message);
    return Error{std::move(message)};
  };
  struct stat info {};
  // Asks the open descriptor, not the path, so the check holds for the very file that is read even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) return fail("fstat failed", errno);
  if (!S_ISREG(info.st_mode)) return fail(S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file", 0);

  std::string bytes;
  // The size is only a hint: files under /proc and /sys report 0 or a page.
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  // Reads until read returns 0 instead of trusting the size, so a file that grows or reports no
  // size still comes back whole.
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail("read failed", errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

namespace {

// Tries the names in order until a rename succeeds. For "x.link" these are "x.link", "x.link-2",
// "x.link-3" and so on. With `logged` false the failure is only returned, which the quiet append
// needs.
Result<std::filesystem::path> KeepAsideImpl(const std::filesystem::path& path, std::string_view baseName, bool logged) {
  // A slash or ".." would lead out of the folder, and a zero byte would cut the name short once it
  // is passed as a C string.
  if (baseName.empty() || baseName == "." || baseName == ".." || baseName.find('/') != std::string_view::npos ||
      baseName.find('\0') != std::string_view::npos) {
    std::string message =
        "Cannot keep " + path.string() + " aside: \"" + std::string(baseName) + "\" is not a file name";
    if (logged) Log::Error(message);
    return Error{std::move(message)};
  }
  const std::string base(baseName);
  for (int n = 1; n <= kMaxKeptAsideCopies; ++n) {
    const std::filesystem::path target = path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    // The kernel checks for a free name and moves in one step, so no other process can take the
    // name in between.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    int error = errno;
    if (error == EINVAL) {
      // A file system without no-replace renames: look first, then rename. Only a racing process
      // could slip in between.
      struct stat info {};
      if (::lstat(target.c_str(), &info) == 0) continue;
      if (::rename(path.c_str(), target.c_str()) == 0) return target;
      error = errno;
    }
    if (error == EEXIST) continue;
    std::string message = "Cannot move " + path.string() + " to " + target.string() + ": " + ErrnoText(error);
    if (logged) Log::Error(message);
    // A missing source gets its own kind, so callers can tell "nothing to move" from a move that
    // was refused.
    return Error{std::move(message), error == ENOENT ? ErrorKind::NotFound : ErrorKind::Failed};
  }
  std::string message = "Cannot move " + path.string() + " aside: " + std::to_string(kMaxKeptAsideCopies) +
                        " names from " + base + " on are taken";
  if (logged) Log::Error(message);
  return Error{std::move(message)};
}

// Opens `path` for appending without following a final link; -1 with errno set on failure.
int OpenForAppend(const std::filesystem::path& path) {
  int fd = -1;
  do {
    // O_NONBLOCK: a FIFO without a reader fails at once instead of waiting for one.
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    // Callers read errno after the -1, so it is put back in case close changed it.
    errno = error;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;  // a FIFO with a reader, a device
    return -1;
  }
  return fd;
}

bool IsLink(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Opens, moves a link out of the way if need be, rotates if need be, then writes. `logged` covers
// all messages here and in KeepAsideImpl, so that a failing log write does not set off another log
// entry.
Status AppendImpl(const std::filesystem::path& path, std::string_view bytes, std::uintmax_t rotateAtBytes,
                  bool logged) {
  auto fail = [&](const std::string& what, int error) -> Status {
    std::string message = "Cannot append to " + path.string() + ": " + what + ": " + ErrnoText(error);
    if (logged) Log::Error(message);
    return Error{std::move(message)};
  };
  int fd = OpenForAppend(path);
  // Only a link in the last place is moved aside; an ELOOP from elsewhere in the path falls
  // through to the open failure.
  if (fd < 0 && errno == ELOOP && IsLink(path)) {
    // Whatever the link points to is none of the game's business; the link itself is kept.
    auto kept = KeepAsideImpl(path, path.filename().string() + ".link", logged);
    if (!kept) return fail("it is a symbolic link that cannot be moved aside", ELOOP);
    if (logged) Log::Warning(path.string() + " was a symbolic link; kept it as " + kept->string());
    // The name is free now, so this creates a new file. A link put there again in the meantime is
    // refused and reported, not moved a second time.
    fd = OpenForAppend(path);
  }
  if (fd < 0) return fail("open failed", errno);

  struct stat info {};
  // With a limit of 1000, a file of 900 bytes and 200 new ones make 1100 and rotate, while 800 and
  // 200 make exactly 1000 and stay. An empty file is never rotated, so a single piece larger than
  // the limit is still written.
  if (rotateAtBytes > 0 && ::fstat(fd, &info) == 0 && info.st_size > 0 &&
      static_cast<std::uintmax_t>(info.st_size) + bytes.size() > rotateAtBytes) {
    ::close(fd);
    const std::filesystem::path older = path.string() + ".1";
    // A failed rotation keeps appending: losing lines is worse than a file over its size.
    (void)::rename(path.c_str(), older.c_str());
    // Starts a new file after a rename that worked, or opens the old one again after one that
    // failed.
    fd = OpenForAppend(path);
    if (fd < 0) return fail("open failed", errno);
  }
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return fail("write failed", error);
    }
    // Drops what has been written, so a short write goes on with the rest and adds no byte twice.
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  // Some file systems report a failed write only on close, so this result counts too.
  if (::close(fd) != 0) return fail("close failed", errno);
  return Status::Ok();
}

}  // namespace

Status AppendToFile(const std::filesystem::path& path, std::string_view bytes, std::uintmax_t rotateAtBytes) {
  return AppendImpl(path, bytes, rotateAtBytes, /*logged=*/true);
}

Status AppendToFileQuietly(const std::filesystem::path& path, std::string_view bytes, std::uintmax_t rotateAtBytes) {
  return AppendImpl(path, bytes, rotateAtBytes, /*logged=*/false);
}

Status MoveAside(const std::filesystem::path& path, std::string_view newName) {
  // The new name is joined to the parent of `path`; these checks keep the result in that folder.
  if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string_view::npos ||
      newName.find('\0') != std::string_view::npos) {
    std::string message =
        "Cannot move " + path.string() + " aside: \"" + std::string(newName) + "\" is not a file name";
    Log::Error(message);
    return Error{std::move(message)};
  }
  const std::filesystem::path target = path.parent_path() / std::string(newName);
  // A plain rename, so unlike KeepAside an earlier file under the new name is lost.
  if (::rename(path.c_str(), target.c_str()) != 0) {
    const int error = errno;
    std::string message = "Cannot move " + path.string() + " to " + target.string() + ": " + ErrnoText(error);
    Log::Error(message);
    return Error{std::move(message), error == ENOENT ? ErrorKind::NotFound : ErrorKind::Failed};
  }
  return Status::Ok();
}

Result<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string_view baseName) {
  return KeepAsideImpl(path, baseName, /*logged=*/true);
}

namespace {

// The process id in a temporary name ".<file>.tmp-<pid>-<n>" of one of `ownFiles`.
std::optional<long> TemporaryOwner(std::string_view name, const std::vector<std::string>& ownFiles) {
  // For the file "save", ".save.tmp-4321-7" leaves "4321-7" after the prefix: the dash is at 4 and
  // the owner is 4321.
  for (const std::string& file : ownFiles) {
    const std::string prefix = "." + file + ".tmp-";
    if (!name.starts_with(prefix)) continue;
    std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    // Both numbers must be there, and a process id of at most 9 digits cannot overflow the stol
    // below. Anything else is not a name CreateTemporary makes, so the file is left alone.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return std::nullopt;
    const auto digits = [](std::string_view text) {
      return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return std::nullopt;
    return std::stol(std::string(rest.substr(0, dash)));
  }
  return std::nullopt;
}

}  // namespace

// ENOTDIR counts as Missing because nothing can exist below something that is not a folder. Other
// failures, such as a denied look, give Other, so an entry that cannot be examined is not taken
// for absent.
EntryType TypeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? EntryType::Missing : EntryType::Other;
  if (S_ISLNK(info.st_mode)) return EntryType::Link;
  if (S_ISREG(info.st_mode)) return EntryType::File;
  if (S_ISDIR(info.st_mode)) return EntryType::Folder;
  return EntryType::Other;
}

// Failures are returned but not logged; that is left to the caller.
Status RemoveFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Status::Ok();
  return Error{"cannot remove " + path.string() + ": " + ErrnoText(errno)};
}

// Works on one open descriptor, so the file that was checked is the one whose mode changes.
Status RestrictToOwner(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Status::Ok();
    return Error{"cannot open " + path.string() + ": " + ErrnoText(errno)};
  }
  struct stat info {};
  Status status = Status::Ok();
  if (::fstat(fd, &info) != 0) {
    status = Error{"cannot look at " + path.string() + ": " + ErrnoText(errno)};
  } else if (S_ISREG(info.st_mode) && (info.st_mode & 077) != 0 && ::fchmod(fd, info.st_mode & 0700) != 0) {
    status = Error{"cannot make " + path.string() + " private: " + ErrnoText(errno)};
  }
  ::close(fd);
  return status;
}

std::vector<std::string> FileNamesStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error midway ends the walk, and the names found so far are still returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    // A separate error code, so an entry that cannot be examined is skipped without ending the
    // walk.
    std::error_code typeError;
    if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular) continue;
    names.push_back(std::move(name));
  }
  // Folder order is not defined; sorting gives callers the same order each time.
  std::sort(names.begin(), names.end());
  return names;
}

// A file carrying this process's own id counts as stale, since an id can be reused from an earlier
// run. So call this before the process starts writing any of these files, or a write under way
// loses its temporary file.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::vector<std::string>& ownFiles) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<long> owner = TemporaryOwner(name, ownFiles);
    if (!owner) continue;
    // A writer that is still running (another copy of the game on this folder) keeps its file.
    if (*owner != ::getpid() && *owner > 0 && (::kill(static_cast<pid_t>(*owner), 0) == 0 || errno == EPERM)) continue;
    if (::unlink(it->path().c_str()) == 0) {
      Log::Info("Removed " + it->path().string() + ", left by a write that did not finish");
    } else if (errno != ENOENT) {
      Log::Warning("Cannot remove " + it->path().string() + ": " + ErrnoText(errno));
    }
  }
}

}  // namespace lumidell::platform
