#pragma once
// Opening a link outside the game, in the desktop's browser, store or mail program. Only
// https:// links, the store's market:// links and mailto: links are opened, and the opener is
// started with an argument vector, never through a shell, so nothing in a link is ever run as a
// command.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/result.h"

namespace lumidell::platform {

// https://, market:// or mailto: (with an address), then printable ASCII without spaces, at most
// 2,048 bytes.
bool IsOpenableLink(std::string_view link);

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Refuses a link that is not openable; does not wait for the opener to finish.
  virtual Status Open(const std::string& link) = 0;
};

// The desktop's opener ("xdg-open LINK"), started without a shell and not waited for.
class DesktopUrlOpener final : public IUrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  Status Open(const std::string& link) override;

 private:
  void ReapEnded();
  std::string program_;
  std::vector<int> children_;
};

// For tests: keeps the links it was asked to open.
class RecordingUrlOpener final : public IUrlOpener {
 public:
  Status Open(const std::string& link) override;
  std::vector<std::string> opened;
};

}  // namespace lumidell::platform
