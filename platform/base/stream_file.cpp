/*
 * Collects a file's blocks in a hidden temporary neighbour and renames it over the target once it
 * is complete. Open creates the temporary, Append adds to it, and Commit or Abandon ends the
 * writer; an fd_ of -1 means closed, and an empty temporary_ means nothing is left to delete. The
 * temporary's name carries the process id, which RemoveStalePartFiles reads back to tell leftovers
 * from running downloads.
 */
#include "platform/base/stream_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/base/log.h"

namespace lumidell::platform {
namespace {

Error SystemError(const std::string& what, const std::filesystem::path& path) {
  return Error{what + " " + path.string() + ": " + std::strerror(errno)};
}

}  // namespace

void RemoveStalePartFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t at = name.rfind(".part-");
    if (!name.starts_with(".") || at == std::string::npos) continue;
    // For ".a.bin.part-1234-Ab3xYz" this leaves "1234-Ab3xYz", so dash is 4 and the owner is 1234.
    const std::string rest = name.substr(at + 6);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 ||
        !std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dash),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    // At most nine digits get here, so the number fits even a 32-bit long and stol cannot throw.
    // Files under this process's own id count as stale, so run this before opening a writer in the
    // folder.
    const long owner = std::stol(rest.substr(0, dash));
    // A download of another copy of the game still running keeps its file.
    if (owner != ::getpid() && owner > 0 && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) continue;
    if (::unlink(it->path().c_str()) == 0) {
      Log::Info("Removed " + it->path().string() + ", left by a download that did not finish");
    }
  }
}

Result<StreamFileWriter> StreamFileWriter::Open(const std::filesystem::path& target) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return Error{"cannot make the folder " + target.parent_path().string() + ": " + ec.message()};
  std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + ".part-" + std::to_string(::getpid()) + "-XXXXXX"))
          .string();
  // mkstemp fills in the X's inside pattern itself, so the real name is known only afterwards.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return SystemError("cannot create a temporary file for", target);
  return StreamFileWriter(target, std::filesystem::path(pattern), fd);
}

StreamFileWriter::StreamFileWriter(StreamFileWriter&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(other.fd_) {
  // Without this reset the source's destructor would close the descriptor and delete the file now
  // owned here.
  other.fd_ = -1;
  other.temporary_.clear();
}

StreamFileWriter& StreamFileWriter::operator=(StreamFileWriter&& other) noexcept {
  if (this != &other) {
    Abandon();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    fd_ = other.fd_;
    other.fd_ = -1;
    other.temporary_.clear();
  }
  return *this;
}

StreamFileWriter::~StreamFileWriter() { Abandon(); }

Status StreamFileWriter::Append(std::string_view bytes) {
  if (fd_ < 0) return Error{"the file is closed"};
  while (!bytes.empty()) {
    // write may take less than asked: 4 of 10 bytes leaves 6 for the next round.
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return SystemError("cannot write", temporary_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Status::Ok();
}

Status StreamFileWriter::Commit() {
  if (fd_ < 0) return Error{"the file is closed"};
  // Flushed before the rename, so the target's name never stands for contents still waiting to
  // reach the disk.
  if (::fsync(fd_) != 0) {
    // Built before Abandon, whose own calls may change errno.
    Error error = SystemError("cannot flush", temporary_);
    Abandon();
    return error;
  }
  const int fd = fd_;
  // Cleared before closing, so Abandon cannot close the same number twice after a failure.
  fd_ = -1;
  if (::close(fd) != 0) {
    Error error = SystemError("cannot close", temporary_);
    Abandon();
    return error;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Error error = SystemError("cannot rename into place", target_);
    Abandon();
    return error;
  }
  temporary_.clear();
  return Status::Ok();
}

void StreamFileWriter::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    temporary_.clear();
  }
}

}  // namespace lumidell::platform
