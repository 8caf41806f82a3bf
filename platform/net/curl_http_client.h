#pragma once
// IHttpClient on libcurl's multi interface, driven by Poll from the main thread: no thread of
// its own and no blocking call. Only http, https and file addresses are followed, and redirects
// may not lead to a file.

#include "platform/net/http_client.h"

namespace lumidell::platform {

class CurlHttpClient final : public IHttpClient {
 public:
  CurlHttpClient();
  std::unique_ptr<IHttpTransfer> Get(HttpRequest request, HttpBodySink sink) override;
  std::unique_ptr<IHttpTransfer> Send(HttpRequest request, HttpBodySink sink) override;
};

}  // namespace lumidell::platform
