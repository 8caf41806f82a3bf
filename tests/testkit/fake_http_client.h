#pragma once
// An HTTP client that answers from a table without any network: each address gets a status and
// a body (handed over in blocks of at most 2000 bytes at the first Poll), or a transport failure.
// Counts the requests per address and keeps every request sent, body and headers included. A
// reply may hang: its transfer never ends (for time-outs).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace lumidell::testkit {

class FakeHttpClient final : public platform::IHttpClient {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool transportError = false;
    bool hang = false;
  };

  std::map<std::string, Reply> replies;  // an address not listed fails as unreachable
  std::map<std::string, int> requests;
  std::vector<platform::HttpRequest> sent;

  std::unique_ptr<platform::IHttpTransfer> Get(platform::HttpRequest request, platform::HttpBodySink sink) override {
    request.method = "GET";
    request.body.clear();
    return Send(std::move(request), std::move(sink));
  }

  std::unique_ptr<platform::IHttpTransfer> Send(platform::HttpRequest request, platform::HttpBodySink sink) override {
    ++requests[request.url];
    sent.push_back(request);
    auto found = replies.find(request.url);
    Reply reply = found == replies.end() ? Reply{.status = 0, .transportError = true} : found->second;
    return std::make_unique<Transfer>(std::move(reply), std::move(sink));
  }

 private:
  class Transfer final : public platform::IHttpTransfer {
   public:
    Transfer(Reply reply, platform::HttpBodySink sink) : reply_(std::move(reply)), sink_(std::move(sink)) {}
    bool Poll() override {
      if (outcome_.done) return true;
      if (reply_.hang) return false;
      outcome_.done = true;
      outcome_.status = reply_.status;
      if (reply_.transportError) {
        outcome_.transportError = true;
        outcome_.error = "unreachable";
        return true;
      }
      for (std::size_t at = 0; at < reply_.body.size(); at += 2000) {
        const std::string_view block = std::string_view(reply_.body).substr(at, 2000);
        received_ += block.size();
        if (sink_ && !sink_(block)) {
          outcome_.transportError = true;
          outcome_.error = "stopped by the receiver";
          break;
        }
      }
      return true;
    }
    const platform::HttpOutcome& outcome() const override { return outcome_; }
    double progress() const override { return outcome_.done ? 1.0 : 0.0; }
    std::uint64_t receivedBytes() const override { return received_; }

   private:
    Reply reply_;
    platform::HttpBodySink sink_;
    platform::HttpOutcome outcome_;
    std::uint64_t received_ = 0;
  };
};

}  // namespace lumidell::testkit
