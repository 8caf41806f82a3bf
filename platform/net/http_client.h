#pragma once
// HTTP as the game uses it: room-bundle downloads streamed block by block into a file, the
// internet probes with short time-outs, small page reads, and the small JSON requests of the
// game's server (POST and PUT with a body and a few headers). A transfer never blocks: the
// caller polls it once per frame from a routine, so every receiver call happens on the main
// thread, inside Poll.
//
// Addresses are http://, https:// or file:// (the desktop game reads its shipped room folder
// through the same path as a download).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumidell::platform {

struct HttpRequest {
  std::string url;
  // The whole transfer; 0: no limit.
  double timeoutSeconds = 0.0;
  // A transfer that receives nothing for this long fails; 0: no limit.
  double stallSeconds = 0.0;
  // The largest block handed to the receiver; 0: the client's own choice.
  std::size_t blockBytes = 0;
  // "GET", "POST" or "PUT"; a body is sent only with the last two.
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct HttpOutcome {
  bool done = false;
  // The transfer did not end in a complete answer: no connection, a time-out, a broken-off
  // answer, a bad address, or a receiver that stopped it.
  bool transportError = false;
  // The answer's HTTP status (200 for a file read completely); 0 when there was none.
  int status = 0;
  std::string error;
};

class IHttpTransfer {
 public:
  virtual ~IHttpTransfer() = default;
  // Moves the transfer on without waiting; true once it has ended, from then on outcome() is final.
  virtual bool Poll() = 0;
  virtual const HttpOutcome& outcome() const = 0;
  // 0 to 1 of the announced length; 0 while no length is known, 1 once done.
  virtual double progress() const = 0;
  virtual std::uint64_t receivedBytes() const = 0;
};

// Receives each block of the body in order; answering false stops the transfer, which then
// ends as a transport error.
using HttpBodySink = std::function<bool(std::string_view block)>;

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // Never null. The transfer starts at its first Poll; dropping it cancels it. Get ignores the
  // request's method and body.
  virtual std::unique_ptr<IHttpTransfer> Get(HttpRequest request, HttpBodySink sink) = 0;
  // Any method. A client that only reads answers a request with a body or another method as a
  // failed transfer.
  virtual std::unique_ptr<IHttpTransfer> Send(HttpRequest request, HttpBodySink sink);
};

// A transfer that has already failed with `error`.
std::unique_ptr<IHttpTransfer> FailedTransfer(std::string error);

bool IsSuccessStatus(int status);

}  // namespace lumidell::platform
