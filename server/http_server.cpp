#include "server/http_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "platform/base/log.h"
#include "platform/json/json_value.h"
#include "server/log_requests.h"

namespace lumidell::server {
namespace {

using nlohmann::json;
using platform::ErrorKind;

// httplib gives each open connection a worker until it closes, so a connection beyond this count
// waits for a free one; 64 serves a few dozen players with keep-alive without queueing them.
constexpr std::size_t kWorkerThreads = 64;
constexpr std::size_t kMaxLoggedPathBytes = 120;

thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

// httplib listens with a backlog of 5, so the kernel drops connections when a few dozen players
// connect at the same moment; listening again on the bound socket raises it.
class Listener final : public httplib::Server {
 public:
  void RaiseBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

void SetError(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

int StatusFor(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Invalid: return 400;
    case ErrorKind::Unauthorized: return 401;
    case ErrorKind::Forbidden: return 403;
    case ErrorKind::NotFound: return 404;
    case ErrorKind::Failed:
    case ErrorKind::Link:
    case ErrorKind::NotDurable: return 500;
  }
  return 500;
}

void SetError(httplib::Response& res, const platform::Error& error) {
  const int status = StatusFor(error.kind);
  // Storage failures are logged by the store; the client learns only that it was ours.
  SetError(res, status, status == 500 ? "the server could not do that" : error.message);
  if (status == 401) res.set_header("WWW-Authenticate", "Bearer");
}

// The request path as it may go into the log: printable, short, on one line.
std::string LoggablePath(const std::string& path) {
  std::string out;
  for (char c : path.substr(0, kMaxLoggedPathBytes)) {
    out += (c > 0x20 && c < 0x7f) ? c : '?';
  }
  if (path.size() > kMaxLoggedPathBytes) out += "...";
  return out;
}

std::optional<std::string> BearerToken(const httplib::Request& req) {
  if (req.get_header_value_count("Authorization") != 1) return std::nullopt;
  const std::string value = req.get_header_value("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (value.size() <= kScheme.size() || value.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
  return value.substr(kScheme.size());
}

}  // namespace

struct HttpServer::Impl {
  Impl(store::ICloudStore& cloudStore, store::ILogServerStore& logStore, const store::IUtcClock& utcClock)
      : cloud(cloudStore), logServer(logStore), clock(utcClock) {}

  store::ICloudStore& cloud;
  store::ILogServerStore& logServer;
  const store::IUtcClock& clock;
  Listener http;
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> running{false};
  std::atomic<bool> stopIssued{false};

  void Handle(const httplib::Request& req, httplib::Response& res);
  void SignIn(const httplib::Request& req, httplib::Response& res);
  void Node(const httplib::Request& req, httplib::Response& res, const std::string& userId, bool write);
  void TaskEvent(const httplib::Request& req, httplib::Response& res);
  void GiftCode(const httplib::Request& req, httplib::Response& res);
  void ServerTime(const httplib::Request& req, httplib::Response& res);
};

void HttpServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  const std::string& path = req.path;
  auto only = [&](const char* allowed) {
    if (method == allowed) return true;
    res.set_header("Allow", allowed);
    SetError(res, 405, std::string("use ") + allowed);
    return false;
  };
  auto fits = [&](std::size_t limit) {
    if (req.body.size() <= limit) return true;
    SetError(res, 413, "the body is larger than " + std::to_string(limit) + " bytes");
    return false;
  };

  if (path == "/auth/signin") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) SignIn(req, res);
  } else if (path == "/api/user/event") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) TaskEvent(req, res);
  } else if (path == "/api/giftcodev2/check") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) GiftCode(req, res);
  } else if (path == "/api/user/utctime") {
    if (only("GET")) ServerTime(req, res);
  } else if (path.rfind("/db/", 0) == 0 && store::IsUserId(std::string_view(path).substr(4))) {
    const std::string userId = path.substr(4);
    if (method == "GET") {
      Node(req, res, userId, false);
    } else if (method == "PUT") {
      if (fits(store::kMaxNodeBytes)) Node(req, res, userId, true);
    } else {
      res.set_header("Allow", "GET, PUT");
      SetError(res, 405, "use GET or PUT");
    }
  } else {
    SetError(res, 404, "no such path");
  }
}

void HttpServer::Impl::SignIn(const httplib::Request& req, httplib::Response& res) {
  const json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || body.size() != 2 || !body.contains("name") ||
      !body.contains("password") || !body["name"].is_string() || !body["password"].is_string()) {
    SetError(res, 400, "the body must be {\"name\": text, \"password\": text}");
    return;
  }
  auto session = cloud.SignIn(body["name"].get_ref<const std::string&>(), body["password"].get_ref<const std::string&>());
  if (!session) {
    SetError(res, session.error());
    return;
  }
  res.set_header("Cache-Control", "no-store");
  res.set_content(
      json{{"userId", session->userId}, {"token", session->token}, {"expiresAt", session->expiresAtMs}}.dump(),
      "application/json");
}

void HttpServer::Impl::Node(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                            bool write) {
  const auto token = BearerToken(req);
  if (!token) {
    res.set_header("WWW-Authenticate", "Bearer");
    SetError(res, 401, "sign in first: the request needs \"Authorization: Bearer TOKEN\"");
    return;
  }
  if (write) {
    if (auto status = cloud.WriteNode(*token, userId, req.body); !status) {
      SetError(res, status.error());
      return;
    }
    res.status = 204;
    return;
  }
  auto node = cloud.ReadNode(*token, userId);
  if (!node) {
    SetError(res, node.error());
    return;
  }
  res.set_header("Cache-Control", "no-store");
  res.set_content(node->has_value() ? **node : std::string("null"), "application/json");
}

void HttpServer::Impl::TaskEvent(const httplib::Request& req, httplib::Response& res) {
  auto event = ParseTaskEvent(req.body);
  if (!event) {
    SetError(res, event.error());
    return;
  }
  if (auto status = logServer.RecordTaskEvent(*event); !status) {
    SetError(res, status.error());
    return;
  }
  res.set_content(R"({"code":0})", "application/json");
}

void HttpServer::Impl::GiftCode(const httplib::Request& req, httplib::Response& res) {
  auto check = ParseGiftCodeCheck(req.body);
  if (!check) {
    SetError(res, check.error());
    return;
  }
  auto answer = logServer.RedeemGiftCode(check->code, check->deviceId);
  if (!answer) {
    SetError(res, answer.error());
    return;
  }
  res.set_content(GiftCodeReply(*answer), "application/json");
}

void HttpServer::Impl::ServerTime(const httplib::Request& req, httplib::Response& res) {
  if (req.get_param_value_count("appId") != 1 || !IsAppId(req.get_param_value("appId"))) {
    SetError(res, 400, "the request needs ?appId= with the application id");
    return;
  }
  res.set_content(ServerTimeReply(clock.NowMs()), "application/json");
}

HttpServer::HttpServer(store::ICloudStore& cloud, store::ILogServerStore& logServer, const store::IUtcClock& clock)
    : impl_(std::make_unique<Impl>(cloud, logServer, clock)) {
  httplib::Server& http = impl_->http;
  http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  http.set_payload_max_length(store::kMaxNodeBytes);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_timeout(5);
  http.set_keep_alive_max_count(100);
  http.set_tcp_nodelay(true);

  auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
  const std::string any = ".*";
  http.Get(any, handler).Post(any, handler).Put(any, handler).Patch(any, handler).Delete(any, handler);
  http.Options(any, handler);

  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // httplib's own refusals (a body over the limit, a request it cannot read) get the same JSON
  // error shape as ours.
  http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    SetError(res, res.status, res.status == 413 ? "the body is too large" : "the request was refused");
    return httplib::Server::HandlerResponse::Handled;
  }));
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    platform::Log::Error("server: a request handler failed");
    SetError(res, 500, "the server could not do that");
  });
  http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    char elapsed[32] = "-";
    if (requestStart) {
      const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - *requestStart;
      std::snprintf(elapsed, sizeof elapsed, "%.1fms", ms.count());
      requestStart.reset();
    }
    platform::Log::Info(req.remote_addr + " " + LoggablePath(req.method) + " " + LoggablePath(req.path) + " " +
                        std::to_string(res.status) + " " + std::to_string(req.body.size()) + "B in " +
                        std::to_string(res.body.size()) + "B out " + elapsed);
  });
}

HttpServer::~HttpServer() { Stop(); }

Result<int> HttpServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? impl_->http.bind_to_any_port(host) : (impl_->http.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return platform::Error{"cannot listen on " + host + ":" + std::to_string(port)};
  impl_->http.RaiseBacklog();
  return bound;
}

void HttpServer::Run() {
  impl_->running = true;
  if (!impl_->stopRequested) impl_->http.listen_after_bind();
  impl_->running = false;
}

void HttpServer::Stop() {
  impl_->stopRequested = true;
  // httplib ignores stop() until its listen loop is up and must get it only once, so wait for
  // the loop when Run has just been called, then wait for Run to return.
  while (impl_->running) {
    if (impl_->http.is_running() && !impl_->stopIssued.exchange(true)) impl_->http.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace lumidell::server
