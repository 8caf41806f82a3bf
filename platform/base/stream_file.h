#pragma once
// A file written block by block as a download arrives, without holding it in memory, that only
// takes its final name once it is whole: blocks go into a temporary file beside the target, and
// Commit flushes it to disk and renames it over the target. Abandoning it (or dropping it
// uncommitted) removes the temporary file, so a broken or refused download never leaves a file
// under the target's name.

#include <filesystem>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::platform {

// Removes the temporary files of downloads in `folder` whose writing process is gone (a killed
// run leaves them behind). Each removal is logged.
void RemoveStalePartFiles(const std::filesystem::path& folder);

class StreamFileWriter {
 public:
  // Creates the target's folder when missing and a fresh temporary file beside the target.
  static Result<StreamFileWriter> Open(const std::filesystem::path& target);

  StreamFileWriter(StreamFileWriter&& other) noexcept;
  StreamFileWriter& operator=(StreamFileWriter&& other) noexcept;
  StreamFileWriter(const StreamFileWriter&) = delete;
  StreamFileWriter& operator=(const StreamFileWriter&) = delete;
  ~StreamFileWriter();

  Status Append(std::string_view bytes);
  // Flushes, closes and renames the temporary file over the target.
  Status Commit();
  void Abandon();

  const std::filesystem::path& temporaryPath() const { return temporary_; }

 private:
  StreamFileWriter(std::filesystem::path target, std::filesystem::path temporary, int fd)
      : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
};

}  // namespace lumidell::platform
