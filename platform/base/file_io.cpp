#include "platform/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/base/log.h"

namespace lumidell::platform {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Two writers in one process must never pick the same temporary name; O_EXCL catches writers in
// other processes.
std::atomic<unsigned> gTemporaryCounter{0};

class AtomicWriter {
 public:
  AtomicWriter(const std::filesystem::path& path, std::optional<AtomicWriteStep> failAt)
      : path_(path), failAt_(failAt) {}

  ~AtomicWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  Status Run(std::string_view bytes) {
    if (path_.filename().empty()) return Fail(AtomicWriteStep::CreateTemporary, EISDIR);
    folder_ = path_.parent_path();
    if (folder_.empty()) folder_ = ".";
    if (Status s = CreateTemporary(); !s) return s;
    if (Status s = WriteAll(bytes); !s) return s;
    if (Status s = SyncFile(); !s) return s;
    if (Status s = Close(); !s) return s;
    if (Step(AtomicWriteStep::Rename) || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
      return Fail(AtomicWriteStep::Rename, errno);
    }
    temporary_.clear();  // it is the target now
    return SyncFolder();
  }

 private:
  // True when the step is to fail on purpose; sets errno as the failing call would.
  bool Step(AtomicWriteStep step) const {
    if (failAt_ != step) return false;
    errno = EIO;
    return true;
  }

  Status Fail(AtomicWriteStep step, int error) const {
    std::string message = "Cannot write " + path_.string() + ": " + ToString(step) + " failed: " + ErrnoText(error);
    Log::Error(message);
    return Error{std::move(message)};
  }

  Status CreateTemporary() {
    const std::string base = "." + path_.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate = folder_ / (base + std::to_string(gTemporaryCounter.fetch_add(1)));
      if (Step(AtomicWriteStep::CreateTemporary)) return Fail(AtomicWriteStep::CreateTemporary, errno);
      const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        fd_ = fd;
        temporary_ = candidate;
        return Status::Ok();
      }
      if (errno != EEXIST && errno != EINTR) return Fail(AtomicWriteStep::CreateTemporary, errno);
    }
    return Fail(AtomicWriteStep::CreateTemporary, EEXIST);
  }

  Status WriteAll(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // Linux writes at most about 2 GiB per call; smaller chunks also keep a short write cheap.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    if (left == 0 && Step(AtomicWriteStep::Write)) return Fail(AtomicWriteStep::Write, errno);
    while (left > 0) {
      if (Step(AtomicWriteStep::Write)) return Fail(AtomicWriteStep::Write, errno);
      const ssize_t written = ::write(fd_, data, std::min(left, kChunk));
      if (written < 0) {
        if (errno == EINTR) continue;
        return Fail(AtomicWriteStep::Write, errno);
      }
      if (written == 0) return Fail(AtomicWriteStep::Write, ENOSPC);  // no progress: never spin
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    return Status::Ok();
  }

  Status SyncFile() {
    int result = 0;
    do {
      result = Step(AtomicWriteStep::SyncFile) ? -1 : ::fsync(fd_);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? Status::Ok() : Fail(AtomicWriteStep::SyncFile, errno);
  }

  Status Close() {
    const int fd = fd_;
    fd_ = -1;  // Linux frees the descriptor even when close fails, so never close it twice
    if (Step(AtomicWriteStep::Close)) {
      ::close(fd);
      errno = EIO;
      return Fail(AtomicWriteStep::Close, errno);
    }
    if (::close(fd) != 0) return Fail(AtomicWriteStep::Close, errno);
    return Status::Ok();
  }

  // The rename is only durable once the folder entry itself is on disk.
  Status SyncFolder() {
    if (Step(AtomicWriteStep::SyncFolder)) return Fail(AtomicWriteStep::SyncFolder, errno);
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(AtomicWriteStep::SyncFolder, errno);
    int result = 0;
    do {
      result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    return result == 0 ? Status::Ok() : Fail(AtomicWriteStep::SyncFolder, error);
  }

  std::filesystem::path path_;
  std::filesystem::path folder_;
  std::filesystem::path temporary_;
  std::optional<AtomicWriteStep> failAt_;
  int fd_ = -1;
};

Status WriteFileAtomicImpl(const std::filesystem::path& path, std::string_view bytes,
                           std::optional<AtomicWriteStep> failAt) {
  AtomicWriter writer(path, failAt);
  return writer.Run(bytes);
}

}  // namespace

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

Status WriteFileAtomicFailingAt(const std::filesystem::path& path, std::string_view bytes,
                                AtomicWriteStep failAt) {
  return WriteFileAtomicImpl(path, bytes, failAt);
}

Result<std::string> ReadFileBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return Error{"No such file: " + path.string(), ErrorKind::NotFound};
    std::string message = "Cannot open " + path.string() + ": " + ErrnoText(error);
    Log::Error(message);
    return Error{std::move(message)};
  }
  auto fail = [&](const std::string& what, int error) -> Result<std::string> {
    ::close(fd);
    std::string message = "Cannot read " + path.string() + ": " + what + (error ? ": " + ErrnoText(error) : "");
    Log::Error(message);
    return Error{std::move(message)};
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("fstat failed", errno);
  if (!S_ISREG(info.st_mode)) return fail("not a regular file", 0);

  std::string bytes;
  // The size is only a hint: files under /proc and /sys report 0 or a page.
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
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

Status AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  auto fail = [&](const std::string& what, int error) -> Status {
    std::string message = "Cannot append to " + path.string() + ": " + what + ": " + ErrnoText(error);
    Log::Error(message);
    return Error{std::move(message)};
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open failed", errno);
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return fail("write failed", error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  if (::close(fd) != 0) return fail("close failed", errno);
  return Status::Ok();
}

Status MoveAside(const std::filesystem::path& path, std::string_view newName) {
  if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string_view::npos ||
      newName.find('\0') != std::string_view::npos) {
    std::string message =
        "Cannot move " + path.string() + " aside: \"" + std::string(newName) + "\" is not a file name";
    Log::Error(message);
    return Error{std::move(message)};
  }
  const std::filesystem::path target = path.parent_path() / std::string(newName);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    const int error = errno;
    std::string message = "Cannot move " + path.string() + " to " + target.string() + ": " + ErrnoText(error);
    Log::Error(message);
    return Error{std::move(message), error == ENOENT ? ErrorKind::NotFound : ErrorKind::Failed};
  }
  return Status::Ok();
}

}  // namespace lumidell::platform
