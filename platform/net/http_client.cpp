/*
 * Supplies the parts shared by HTTP clients: a success test, a transfer that is finished from
 * birth, and a default Send for clients that only implement Get. Errors known in advance thus
 * reach callers through the usual Poll and outcome() path.
 */
#include "platform/net/http_client.h"

namespace lumidell::platform {
namespace {

class Failed final : public IHttpTransfer {
 public:
  explicit Failed(std::string error) {
    outcome_.done = true;
    outcome_.transportError = true;
    outcome_.error = std::move(error);
  }
  bool Poll() override { return true; }
  const HttpOutcome& outcome() const override { return outcome_; }
  double progress() const override { return 1.0; }
  std::uint64_t receivedBytes() const override { return 0; }

 private:
  HttpOutcome outcome_;
};

}  // namespace

bool IsSuccessStatus(int status) { return status >= 200 && status <= 299; }

std::unique_ptr<IHttpTransfer> FailedTransfer(std::string error) { return std::make_unique<Failed>(std::move(error)); }

std::unique_ptr<IHttpTransfer> IHttpClient::Send(HttpRequest request, HttpBodySink sink) {
  // A GET that carries a body is refused too, since Get would silently drop it.
  if (request.method != "GET" || !request.body.empty()) {
    return FailedTransfer("this client only reads: " + request.method + " is not supported");
  }
  return Get(std::move(request), std::move(sink));
}

}  // namespace lumidell::platform
