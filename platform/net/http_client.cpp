#include "platform/net/http_client.h"

namespace lumidell::platform {

bool IsSuccessStatus(int status) { return status >= 200 && status <= 299; }

}  // namespace lumidell::platform
