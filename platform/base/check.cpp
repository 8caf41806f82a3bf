#include "platform/base/check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/log.h"

namespace lumidell::platform {

bool ChecksStop() {
#ifdef LUMIDELL_CHECKS_STOP
  return true;
#else
  return false;
#endif
}

bool CheckFailed(const char* condition, const char* message, const char* file, int line) {
  const std::string text =
      std::string("Check failed: ") + message + " (" + condition + ") at " + file + ":" + std::to_string(line);
  Log::Error(text);
  if (ChecksStop()) {
    // The log may have no console; the reason must reach whoever ran the program.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
  return false;
}

}  // namespace lumidell::platform
