/*
 * Checks a link against three allowed schemes, then passes it as a single argument to a newly
 * started opener program. Both openers run the same check first, so the recording one accepts just
 * the links the desktop one would try to start. Ids of started children stay in children_ until a
 * later Open finds them ended.
 */
#include "platform/base/url_opener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace lumidell::platform {

bool IsOpenableLink(std::string_view link) {
  if (link.size() > 2048) return false;
  const bool https = link.starts_with("https://") && link.size() > 8;
  const bool market = link.starts_with("market://") && link.size() > 9;
  // A mail link names its address before any field: "mailto:someone@host?subject=...".
  const bool mailto = link.starts_with("mailto:") && link.size() > 7 && link[7] != '?';
  if (!https && !market && !mailto) return false;
  for (char c : link) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c <= ' ' || c >= 0x7f) return false;
  }
  return true;
}

Status DesktopUrlOpener::Open(const std::string& link) {
  if (!IsOpenableLink(link)) return Error{"only https://, market:// and mailto: links are opened", ErrorKind::Invalid};
  // The opener is not waited for; the ones that have ended by the next call are reaped then.
  ReapEnded();
  std::vector<char*> argv{program_.data(), const_cast<char*>(link.c_str()), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A child inherits the caller's blocked signals unless it is given a mask of its own.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int rc = posix_spawnp(&child, program_.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) return Error{"cannot start " + program_ + ": " + std::strerror(rc)};
  children_.push_back(child);
  return Status::Ok();
}

void DesktopUrlOpener::ReapEnded() {
  std::erase_if(children_, [](int child) {
    int status = 0;
    // Zero means still running, so the id is kept; the child's id or -1 drops it.
    return ::waitpid(child, &status, WNOHANG) != 0;
  });
}

Status RecordingUrlOpener::Open(const std::string& link) {
  if (!IsOpenableLink(link)) return Error{"only https://, market:// and mailto: links are opened", ErrorKind::Invalid};
  opened.push_back(link);
  return Status::Ok();
}

}  // namespace lumidell::platform
