#include "platform/base/stream_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace lumidell::platform {
namespace {

Error SystemError(const std::string& what, const std::filesystem::path& path) {
  return Error{what + " " + path.string() + ": " + std::strerror(errno)};
}

}  // namespace

Result<StreamFileWriter> StreamFileWriter::Open(const std::filesystem::path& target) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return Error{"cannot make the folder " + target.parent_path().string() + ": " + ec.message()};
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".part.XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return SystemError("cannot create a temporary file for", target);
  return StreamFileWriter(target, std::filesystem::path(pattern), fd);
}

StreamFileWriter::StreamFileWriter(StreamFileWriter&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(other.fd_) {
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
  if (::fsync(fd_) != 0) {
    Error error = SystemError("cannot flush", temporary_);
    Abandon();
    return error;
  }
  const int fd = fd_;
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
