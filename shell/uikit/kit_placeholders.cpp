/*
 * Answers each notification with an error value, whatever the event, target or data.
 */
#include "shell/uikit/kit_placeholders.h"

namespace lumidell::shell {

platform::Status BaseController::Notify(const std::string&, const std::any&, const std::vector<std::any>&) {
  return platform::Error{"not implemented"};
}

}  // namespace lumidell::shell
