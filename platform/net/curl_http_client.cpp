/*
 * Runs one HTTP or file request per transfer object on libcurl, a step at a time. The first Poll
 * creates and configures the handles, and later ones let libcurl do whatever work is ready; during
 * that work OnData counts the bytes and hands them to the sink. Finish records the end once, and
 * from then on Poll returns at once. libcurl keeps pointers to this object, its body and its
 * header list, so they have to stay in place until the destructor has released the handles.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>

namespace lumidell::platform {
namespace {

class CurlTransfer final : public IHttpTransfer {
 public:
  CurlTransfer(HttpRequest request, HttpBodySink sink) : request_(std::move(request)), sink_(std::move(sink)) {}

  ~CurlTransfer() override {
    // The order matters: the easy handle leaves the multi handle before either is cleaned up, and
    // the header list is freed only after the easy handle that refers to it. The null tests cover
    // a transfer that was never polled or whose start failed.
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (headers_) curl_slist_free_all(headers_);
    if (multi_) curl_multi_cleanup(multi_);
  }

  bool Poll() override {
    if (outcome_.done) return true;
    // A failed Begin has already called Finish, so the transfer has ended and true is right.
    if (!easy_ && !Begin()) return true;
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
      Finish(true, std::string("transfer failed: ") + curl_multi_strerror(code));
      return true;
    }
    // The multi handle holds a single transfer, so a count of zero means that it has ended.
    if (running > 0) return false;
    int queued = 0;
    CURLcode result = CURLE_OK;
    // curl_multi_perform reports only its own health; whether the transfer itself worked is in
    // this message.
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // Set before the error test, so an answer broken off midway can carry status 200 together with
    // transportError.
    outcome_.status = static_cast<int>(status);
    if (result != CURLE_OK) {
      Finish(true, stoppedBySink_ ? std::string("stopped by the receiver") : std::string(curl_easy_strerror(result)));
      return true;
    }
    // A file read has no status line; having read it all is its success.
    if (outcome_.status == 0 && request_.url.starts_with("file:")) outcome_.status = 200;
    // An HTTP error such as 404 ends here too: the answer was complete, so it is no transport
    // error and callers must look at the status.
    Finish(false, {});
    return true;
  }

  const HttpOutcome& outcome() const override { return outcome_; }

  double progress() const override {
    if (outcome_.done) return 1.0;
    if (!easy_) return 0.0;
    curl_off_t total = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // libcurl gives -1 while the length is unknown. With 250 of 1000 bytes received the result is
    // 0.25.
    if (total <= 0) return 0.0;
    const double part = static_cast<double>(received_) / static_cast<double>(total);
    return part > 1.0 ? 1.0 : part;
  }

  std::uint64_t receivedBytes() const override { return received_; }

 private:
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    // Counted before the sink is asked, so a refused block is included. With no sink the data is
    // counted and dropped.
    transfer->received_ += bytes;
    if (transfer->sink_ && !transfer->sink_(std::string_view(data, bytes))) {
      transfer->stoppedBySink_ = true;
      // Any return other than the block's size makes libcurl abort with a write error; the flag
      // lets Poll report the real cause instead.
      return 0;
    }
    return bytes;
  }

  bool Begin() {
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!easy_ || !multi_) {
      Finish(true, "could not start a transfer");
      return false;
    }
    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnData);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (request_.timeoutSeconds > 0) {
      curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeoutSeconds * 1000.0));
    }
    if (request_.stallSeconds > 0) {
      curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
      // libcurl takes whole seconds here and reads 0 as no limit, so fractions are rounded up: 0.5
      // gives 1 and 2.5 gives 3.
      curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request_.stallSeconds + 0.999));
      curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.stallSeconds * 1000.0));
    }
    if (request_.method == "POST" || request_.method == "PUT") {
      // libcurl does not copy the body, so it must stay unchanged in request_. The explicit size
      // lets it contain zero bytes.
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
      // Changes only the method word; the body is still sent the way a POST sends it.
      if (request_.method == "PUT") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT");
      // A small body goes at once rather than after a "100 Continue" round trip.
      headers_ = curl_slist_append(headers_, "Expect:");
    } else if (request_.method != "GET") {
      Finish(true, "unsupported method " + request_.method);
      return false;
    }
    for (const auto& [name, value] : request_.headers) {
      // The append copies the text, so the temporary string may go away after the call.
      headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
    }
    if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    if (request_.blockBytes > 0) {
      curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, static_cast<long>(request_.blockBytes));
    }
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      Finish(true, "could not start a transfer");
      return false;
    }
    return true;
  }

  void Finish(bool transportError, std::string error) {
    outcome_.done = true;
    outcome_.transportError = transportError;
    outcome_.error = std::move(error);
  }

  HttpRequest request_;
  HttpBodySink sink_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::uint64_t received_ = 0;
  bool stoppedBySink_ = false;
  HttpOutcome outcome_;
};

}  // namespace

CurlHttpClient::CurlHttpClient() {
  static std::once_flag once;
  // The global setup must run once per process, however many clients are made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<IHttpTransfer> CurlHttpClient::Get(HttpRequest request, HttpBodySink sink) {
  request.method = "GET";
  request.body.clear();
  return std::make_unique<CurlTransfer>(std::move(request), std::move(sink));
}

std::unique_ptr<IHttpTransfer> CurlHttpClient::Send(HttpRequest request, HttpBodySink sink) {
  // The method is checked only when the transfer starts, so an unsupported one shows up as a
  // failure at the first Poll.
  return std::make_unique<CurlTransfer>(std::move(request), std::move(sink));
}

}  // namespace lumidell::platform
