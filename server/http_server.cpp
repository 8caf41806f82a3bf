/*
 * Serves an HTTP API for sign-in, user nodes, tracking records, gift codes and campaigns. httplib
 * accepts sockets and parses requests, but Listener keeps the connections: one epoll thread
 * gathers whole requests, and workers run them through httplib on a BufferedStream. Impl::Handle
 * then picks the method that checks the request, applies its limits and calls a store. A
 * connection passes between reader and workers through one-shot epoll events, a queue and a busy
 * set, with one mutex over the shared lists. Bind must come before Run, and Stop makes Run return.
 */
#include "server/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/base/log.h"
#include "platform/json/json_value.h"
#include "server/log_requests.h"
#include "store/names.h"

namespace lumidell::server {
namespace {

using nlohmann::json;
using platform::ErrorKind;

constexpr std::size_t kMaxLoggedPathBytes = 120;
constexpr const char* kCampaignMediaPath = "/api/camp/media/";
// The request line and headers of any request fit in this; a larger head is refused.
constexpr std::size_t kMaxHeadBytes = 16u << 10;
constexpr int kWriteTimeoutMs = 5'000;
// The hundredth answer on a connection is its last; the connection is closed after it.
constexpr std::size_t kKeepAliveRequests = 100;
// A worker waits this long for the next request of a connection it has just answered before it
// hands the connection back: short enough that an idle client holds no worker.
constexpr int kFollowUpMs = 2;

// The pre-routing handler sets this and the logger reads it on the same worker thread, so it needs
// no lock. The logger clears it, so a request refused before routing cannot show the time of an
// earlier one.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

using Clock = std::chrono::steady_clock;

// Gives "?" when the socket has no peer any more or is of another family; such sockets then share
// one entry in the per-address counts. The text buffer has the IPv6 length, which also holds any
// IPv4 address.
std::string PeerAddress(int sock) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  if (address.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
  }
  return text;
}

// Sends all of `bytes` on a non-blocking socket, waiting at most kWriteTimeoutMs for each turn.
bool SendAll(int sock, const char* bytes, std::size_t size) {
  // A non-blocking send may take only part: if 10000 of 40000 bytes go out, the next call starts
  // at byte 10000.
  std::size_t sent = 0;
  while (sent < size) {
    // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
    // which by default ends the process.
    const ssize_t n = ::send(sock, bytes + sent, size - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{sock, POLLOUT, 0};
      // Zero means the time ran out and a negative result that poll failed; both give up the
      // answer. The time starts anew at each wait, so it does not bound the whole send.
      if (::poll(&wait, 1, kWriteTimeoutMs) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

// A refusal written before the connection is closed, without taking a worker.
void Refuse(int sock, int status, const char* reason, const std::string& message) {
  const std::string body = json{{"error", message}}.dump();
  const std::string answer =
      "HTTP/1.1 " + std::to_string(status) + " " + reason +
      "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body;
  (void)SendAll(sock, answer.data(), answer.size());
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 0x7f have where char is signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A request read whole into memory, handed to httplib as if it came from the socket; the answer
// goes straight to the socket.
class BufferedStream final : public httplib::Stream {
 public:
  // The request is a view, not a copy: the caller must leave the buffer behind it unchanged while
  // the stream exists.
  BufferedStream(int sock, std::string_view request, std::string address)
      : sock_(sock), request_(request), address_(std::move(address)) {}
  bool is_readable() const override { return read_ < request_.size(); }
  bool is_writable() const override { return true; }
  // Gives at most what is left of this request and then 0, the end of the stream. Bytes of a
  // following request are outside the view, so httplib cannot run into them.
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.size() - read_);
    std::memcpy(ptr, request_.data() + read_, n);
    read_ += n;
    return static_cast<ssize_t>(n);
  }
  // All or nothing: a partial send is reported as -1, since SendAll has already done the waiting
  // and retrying.
  ssize_t write(const char* ptr, size_t size) override {
    return SendAll(sock_, ptr, size) ? static_cast<ssize_t>(size) : -1;
  }
  // httplib fills the request's remote_addr from here, and the per-address limits and the log use
  // that. The port is not kept, so it is 0.
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = address_;
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  socket_t socket() const override { return sock_; }

 private:
  int sock_;
  std::string_view request_;
  std::size_t read_ = 0;
  std::string address_;
};

// The connections: one thread reads every open connection without blocking until a request is
// whole (its head, then as many body bytes as Content-Length says) and hands it to a worker;
// a worker answers it and gives the connection back for the next one. A slow or idle client so
// holds no thread, only its buffer, and each request has a deadline from its first byte.
class Listener final : public httplib::Server {
 public:
  // limits is kept by reference and must outlive the listener.
  explicit Listener(const ServerLimits& limits) : limits_(limits) {
    // httplib's own pool only hands accepted sockets over.
    new_task_queue = [] { return new httplib::ThreadPool(2); };
  }
  // Joins the threads while the members they use still exist. After a Shutdown that has already
  // run, this does nothing.
  ~Listener() override { Shutdown(); }

  // Calling listen again on a socket that already listens just changes its backlog, so this
  // belongs after a successful bind.
  void RaiseBacklog() { ::listen(svr_sock_, SOMAXCONN); }

  // Must run before httplib's accept loop, because an accepted socket is added to epoll_ at once.
  // Both descriptors are made before the threads that use them.
  void Start() {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeKey;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    reader_ = std::thread([this] { ReadLoop(); });
    // At least one worker is started, even with a setting of 0; otherwise queued requests would
    // wait forever.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, limits_.requestWorkers); ++i) {
      workers_.emplace_back([this] { WorkLoop(); });
    }
  }

  // Requests already read are answered; idle and half-read connections are closed.
  void Shutdown() {
    // The reader is joinable only between Start and the first Shutdown, so a second call, or one
    // without Start, returns here.
    if (!reader_.joinable()) return;
    {
      // Set under the mutex, so a worker cannot test the condition, miss the change and then go to
      // sleep.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    Wake();
    // Once the reader has ended it adds nothing more to queue_. The workers woken next leave when
    // the queue is empty.
    reader_.join();
    ready_.notify_all();
    for (auto& worker : workers_) worker.join();
    workers_.clear();
    std::lock_guard lock(mutex_);
    // No thread uses these connections any more, so they are closed directly, without the
    // bookkeeping of CloseLocked.
    for (auto& [key, connection] : open_) ::close(connection->sock);
    open_.clear();
    perAddress_.clear();
    ::close(epoll_);
    ::close(wake_);
  }

 private:
  // All bits set; connection keys count up from 1, so they do not meet this value.
  static constexpr std::uint64_t kWakeKey = ~std::uint64_t{0};

  // One open socket and the request being gathered on it. The buffer starts at the first byte of
  // that request. open_ owns it through a pointer, so its address stays the same while a thread
  // uses it without the mutex. Whoever holds it, the reader or one worker, may change the request
  // fields.
  struct Connection {
    int sock = -1;
    std::uint64_t key = 0;
    std::string address;
    std::string buffer;
    std::size_t headEnd = 0;  // past the blank line once the head is in, else 0
    std::size_t needed = 0;   // head and body bytes of the request being read
    // Requests served on this connection so far, compared with kKeepAliveRequests.
    std::size_t answered = 0;
    // Start of the wait for a request; Sweep looks at it only while neither drainUntil nor
    // deadline is set.
    Clock::time_point idleSince;
    std::optional<Clock::time_point> deadline;  // set by the first byte of a request
    // After a refusal: what still comes is read and dropped until the client closes or this
    // time, so the client reads the refusal instead of a reset connection.
    std::optional<Clock::time_point> drainUntil;
    // Bytes dropped since the refusal; ReadSome closes the connection when they pass twice
    // kMaxNodeBytes.
    std::size_t drained = 0;
  };

  // httplib calls this on a pool thread for an accepted socket. It replaces httplib's own serving:
  // the socket is registered with the reader and the pool thread is free again at once.
  bool process_and_close_socket(socket_t sock) override {
    std::string address = PeerAddress(sock);
    auto connection = std::make_unique<Connection>();
    {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        ::close(sock);
        return true;
      }
      // The lookup creates an entry with 0 for a new address. The refusal below removes it again,
      // so the map holds no addresses without connections.
      std::size_t& mine = perAddress_[address];
      if (open_.size() >= limits_.connections || mine >= limits_.connectionsPerAddress) {
        if (mine == 0) perAddress_.erase(address);
        platform::Log::Warning("server: " + address + " has too many connections open; one more is refused");
        Refuse(sock, 503, "Service Unavailable", "too many connections from this address");
        ::close(sock);
        return true;
      }
      // Counted under the same lock as the test, so two sockets of one address cannot both take
      // its last place. CloseLocked gives the place back.
      ++mine;
      connection->sock = sock;
      connection->key = nextKey_++;
      connection->address = std::move(address);
      connection->idleSince = Clock::now();
    }
    // Must come before Watch: ReadSome reads until the socket reports EAGAIN, and on a blocking
    // socket it would hold up the one reader thread.
    const int flags = ::fcntl(sock, F_GETFL, 0);
    ::fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    // The pointer stays good after the move below, which moves the ownership and not the object.
    Connection* raw = connection.get();
    {
      std::lock_guard lock(mutex_);
      // Entered before Watch: ReadLoop skips an event whose key is not in open_, and a one-shot
      // event would not come again.
      open_.emplace(raw->key, std::move(connection));
    }
    Watch(*raw, true);
    return true;
  }

  // Arms the socket for one event, after which epoll is silent about it until the next call; so
  // the reader leaves a connection alone while a worker has it. Arming is level-triggered: bytes
  // that arrived in between are reported at once. The event carries the key, not a pointer, so one
  // for a closed connection finds nothing.
  void Watch(Connection& connection, bool add) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.u64 = connection.key;
    ::epoll_ctl(epoll_, add ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, connection.sock, &event);
  }

  // Makes the eventfd readable, which ends a running epoll_wait before its time is up.
  void Wake() {
    const std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
  }

  // With mutex_ held.
  void CloseLocked(std::uint64_t key) {
    const auto it = open_.find(key);
    if (it == open_.end()) return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second->sock, nullptr);
    ::shutdown(it->second->sock, SHUT_RDWR);
    ::close(it->second->sock);
    // Gives the address its place back, and drops the entry at zero. This comes before the erase
    // below, which frees the connection and its address; references to the connection are dead
    // after that.
    const auto count = perAddress_.find(it->second->address);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    open_.erase(it);
  }

  // Reads what came; the connection's request is whole, still coming, or refused (closed).
  enum class Read { Whole, More, Closed, Refused };
  Read ReadSome(Connection& c) {
    char chunk[16384];
    // While draining, the bytes are thrown away unparsed. Refused means that the draining goes on,
    // Closed that it has ended.
    if (c.drainUntil) {
      for (;;) {
        const ssize_t n = ::recv(c.sock, chunk, sizeof chunk, 0);
        if (n > 0) {
          c.drained += static_cast<std::size_t>(n);
          if (c.drained > 2 * store::kMaxNodeBytes) return Read::Closed;
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Read::Refused;
        return Read::Closed;
      }
    }
    for (;;) {
      const ssize_t n = ::recv(c.sock, chunk, sizeof chunk, 0);
      // The client has finished sending; a half-read request is dropped without an answer.
      if (n == 0) return Read::Closed;
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return Read::Closed;
      }
      // Set once per request, so a client that sends byte by byte does not push the deadline back.
      if (!c.deadline) c.deadline = Clock::now() + limits_.requestDeadline;
      c.buffer.append(chunk, static_cast<std::size_t>(n));
      // Before the head is parsed the size of the body is unknown, so reading pauses after about 1
      // MiB beyond the head limit and Parse decides.
      if (c.headEnd == 0 && c.buffer.size() > kMaxHeadBytes + (1u << 20)) break;
      // The request is complete; what else waits in the socket stays there for a later read.
      if (c.headEnd != 0 && c.buffer.size() >= c.needed) break;
    }
    return Parse(c);
  }

  // Parses and checks the head once, when its blank line has come, and stores the sizes; later
  // calls just compare the buffer with them. ReadSome calls it after new bytes, and Serve for
  // bytes left over from the request before. On Refused the answer is already sent, and the caller
  // must drain the connection.
  Read Parse(Connection& c) {
    if (c.buffer.empty()) return Read::More;
    // Serve clears the deadline after each answer, and left-over bytes do not pass through
    // ReadSome again, so their time starts here.
    if (!c.deadline) c.deadline = Clock::now() + limits_.requestDeadline;
    if (c.headEnd == 0) {
      const std::size_t end = c.buffer.find("\r\n\r\n");
      if (end == std::string::npos) {
        if (c.buffer.size() > kMaxHeadBytes) {
          Refuse(c.sock, 431, "Request Header Fields Too Large", "the request head is too large");
          return Read::Refused;
        }
        return Read::More;
      }
      // The blank line can arrive in one go with a head that is too long, so the size is tested
      // here too. The limit includes the blank line.
      if (end + 4 > kMaxHeadBytes) {
        Refuse(c.sock, 431, "Request Header Fields Too Large", "the request head is too large");
        return Read::Refused;
      }
      // The head as httplib will read it, without "Expect": the body is read here in any case,
      // and a second "100 Continue" later would confuse the client.
      std::string head;
      std::size_t length = 0;
      bool sawLength = false, chunked = false;
      std::size_t at = 0;
      bool expectContinue = false;
      std::string target;
      // end is where the last header line stops, so the loop ends at end + 2. In "GET / HTTP/1.1",
      // "A: b" and a blank line, the first line stops at 14, the second runs from 16 to 20, which
      // is end, and at becomes 22.
      while (at < end + 2) {
        const std::size_t lineEnd = c.buffer.find("\r\n", at);
        const std::string_view line(c.buffer.data() + at, lineEnd - at);
        at = lineEnd + 2;
        // An empty head marks the request line, which is copied as it is and kept for the path
        // test below.
        if (head.empty()) {
          target = std::string(line);
          head.append(line).append("\r\n");
          continue;
        }
        const std::size_t colon = line.find(':');
        // A line without a colon counts as a name with no value and is passed on, for httplib to
        // judge.
        const std::string name = Lower(line.substr(0, colon == std::string_view::npos ? line.size() : colon));
        std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        if (name == "expect") {
          expectContinue = Lower(value) == "100-continue";
          continue;
        }
        if (name == "content-length") {
          std::size_t parsed = 0;
          // The whole value must be digits: "12abc" stops after 12 and is refused, as are a sign,
          // an empty value and a number too large for size_t. A repeated header passes only with
          // the same number.
          const auto [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
          if (value.empty() || error != std::errc() || ptr != value.data() + value.size() ||
              (sawLength && parsed != length)) {
            Refuse(c.sock, 400, "Bad Request", "the Content-Length cannot be read");
            return Read::Refused;
          }
          sawLength = true;
          length = parsed;
        }
        // A Transfer-Encoding of any value is refused below, because the end of a body is found
        // here by Content-Length alone.
        if (name == "transfer-encoding") chunked = true;
        head.append(line).append("\r\n");
      }
      head += "\r\n";
      if (chunked) {
        Refuse(c.sock, 411, "Length Required", "send the body with a Content-Length");
        return Read::Refused;
      }
      // Only the node may be large; any other body fits a record.
      const std::size_t space = target.find(' ');
      // For "PUT /db/x HTTP/1.1" this is "/db/x HTTP/1.1", which is enough to test the prefix.
      // Handle measures the body again against the limit of the path it routes.
      const std::string_view path =
          space == std::string::npos ? std::string_view() : std::string_view(target).substr(space + 1);
      const std::size_t limit = path.starts_with("/db/") ? store::kMaxNodeBytes : kMaxRecordBodyBytes;
      // Judged by the announced length, so an oversized body is refused without waiting for it.
      if (length > limit) {
        Refuse(c.sock, 413, "Payload Too Large", "the body is larger than " + std::to_string(limit) + " bytes");
        return Read::Refused;
      }
      // The new head can be shorter, so the sizes come from it and not from end. A head of 200
      // bytes with "Expect: 100-continue" loses 22, line end included; with a body of 50, headEnd
      // is 178 and needed 228.
      c.buffer.replace(0, end + 4, head);
      c.headEnd = head.size();
      c.needed = head.size() + length;
      // The client holds its body back until it is told to go on; if the body is already here, no
      // such word is needed. The size less one leaves out the terminating zero.
      if (expectContinue && c.buffer.size() < c.needed) {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        if (!SendAll(c.sock, kContinue, sizeof kContinue - 1)) return Read::Closed;
      }
    }
    // Without a Content-Length the body counts as empty, and the request is whole with its head.
    return c.buffer.size() >= c.needed ? Read::Whole : Read::More;
  }

  // The single reader. The connection it reads is neither queued nor busy, so the mutex is needed
  // just for the shared lists and not during recv.
  void ReadLoop() {
    epoll_event events[256];
    auto lastSweep = Clock::now();
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      // The wait ends after 100 ms even without events, so deadlines are still checked on a quiet
      // server. On an error n is -1 and the loop below does not run.
      const int n = ::epoll_wait(epoll_, events, 256, 100);
      for (int i = 0; i < n; ++i) {
        const std::uint64_t key = events[i].data.u64;
        if (key == kWakeKey) {
          // Reading sets the eventfd back to zero; left readable, it would make each following
          // epoll_wait return at once.
          std::uint64_t drained = 0;
          (void)!::read(wake_, &drained, sizeof drained);
          continue;
        }
        std::unique_lock lock(mutex_);
        const auto it = open_.find(key);
        if (it == open_.end()) continue;
        Connection& c = *it->second;
        // c stays valid without the lock: its event was one-shot, so no worker has it, and apart
        // from workers closing their own connections only this thread closes any while it runs.
        lock.unlock();
        const Read read = ReadSome(c);
        lock.lock();
        if (read == Read::Closed) {
          CloseLocked(key);
        } else if (read == Read::Refused) {
          Drain(c);
        } else if (read == Read::Whole) {
          // The socket is not armed again here, so the reader keeps off it until a worker gives it
          // back.
          queue_.push_back(key);
          ready_.notify_one();
        } else {
          Watch(c, false);
        }
      }
      const auto now = Clock::now();
      // Sweep walks through the open connections, so on a busy server it runs at most once in 50
      // ms and not after each batch of events.
      if (now - lastSweep >= std::chrono::milliseconds(50)) {
        lastSweep = now;
        Sweep(now);
      }
    }
  }

  // With mutex_ held: the refusal is sent; the rest of the request is dropped as it comes.
  void Drain(Connection& c) {
    // Only the first call ends the sending side and sets the time; later calls just arm the socket
    // again, so a client that keeps sending cannot extend the two seconds.
    if (!c.drainUntil) {
      ::shutdown(c.sock, SHUT_WR);
      c.drainUntil = Clock::now() + std::chrono::seconds(2);
    }
    Watch(c, false);
  }

  // Closes connections idle too long and requests past their deadline.
  void Sweep(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Collected first and closed after the loop, because CloseLocked erases from the map being
    // walked.
    std::vector<std::uint64_t> late;
    for (auto& [key, c] : open_) {
      // A worker may be changing the fields of a busy connection without the mutex, and a queued
      // one is whole and merely waits for a worker, so neither is judged.
      if (busy_.contains(key) || std::find(queue_.begin(), queue_.end(), key) != queue_.end()) continue;
      // Tested before the deadline, which is still set after a refusal and would otherwise lead to
      // a second answer.
      if (c->drainUntil) {
        if (now >= *c->drainUntil) late.push_back(key);
      } else if (c->deadline) {
        if (now >= *c->deadline) {
          Refuse(c->sock, 408, "Request Timeout", "the request did not arrive in time");
          late.push_back(key);
        }
      } else if (now - c->idleSince >= limits_.idleTimeout) {
        // No byte of a next request has come, so the connection is closed without an answer.
        late.push_back(key);
      }
    }
    for (std::uint64_t key : late) CloseLocked(key);
  }

  void WorkLoop() {
    for (;;) {
      Connection* c = nullptr;
      {
        std::unique_lock lock(mutex_);
        // Wakes for work or for the stop. A worker returns only when the queue is empty, so
        // requests still queued at a stop are served first.
        ready_.wait(lock, [&] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;
        const std::uint64_t key = queue_.front();
        queue_.pop_front();
        const auto it = open_.find(key);
        // The connection was closed while its key was queued.
        if (it == open_.end()) continue;
        c = it->second.get();
        // The key goes from queue_ to busy_ under one lock, so Sweep finds it in one of the two
        // and leaves the connection alone.
        busy_.insert(key);
      }
      Serve(*c);
    }
  }

  // Answers the connection's whole request, and the next ones while they follow at once (a
  // player's client sends its next request as soon as it has the answer); then hands the
  // connection back to the reader.
  void Serve(Connection& c) {
    // Each turn serves the request at the front of the buffer and then looks for the next. The key
    // stays in busy_ from turn to turn, which is why c can be used here without the mutex.
    for (;;) {
      ++c.answered;
      const bool last = c.answered >= kKeepAliveRequests;
      bool closed = false;
      {
        // The view stops at needed, so a request that follows in the buffer stays hidden. The
        // inner block ends the stream before the erase below changes the buffer under it.
        BufferedStream stream(c.sock, std::string_view(c.buffer).substr(0, c.needed), c.address);
        // last makes httplib announce the close in its answer. httplib sets closed when the client
        // asked for that, and a false result means the request or the answer failed.
        const bool ok = process_request(stream, last, closed, nullptr);
        closed = closed || !ok || last;
      }
      if (!closed) {
        // What came after this request (a pipelined next one) stays for the next turn.
        c.buffer.erase(0, c.needed);
        c.headEnd = 0;
        c.needed = 0;
        c.deadline.reset();
        c.idleSince = Clock::now();
      }
      // Left-over bytes may already hold a whole request; with an empty buffer there is nothing to
      // parse yet.
      Read next = closed ? Read::Closed : c.buffer.empty() ? Read::More : Parse(c);
      if (next == Read::More) {
        pollfd wait{c.sock, POLLIN, 0};
        // If nothing comes in this time, next stays More and the connection goes back to the
        // reader.
        if (::poll(&wait, 1, kFollowUpMs) > 0) next = ReadSome(c);
      }
      std::lock_guard lock(mutex_);
      if (next == Read::Whole && !stopping_) continue;
      // The key leaves busy_ under the same lock that closes, drains or arms the connection, so
      // Sweep cannot step in between.
      busy_.erase(c.key);
      if (next == Read::Closed || stopping_) {
        CloseLocked(c.key);
      } else if (next == Read::Refused) {
        Drain(c);
      } else if (next == Read::Whole) {
        queue_.push_back(c.key);
        ready_.notify_one();
      } else {
        // Once the lock is released the reader may read or close the connection, so c is not
        // touched after this.
        Watch(c, false);
      }
      return;
    }
  }

  const ServerLimits& limits_;
  int epoll_ = -1;
  int wake_ = -1;
  std::thread reader_;
  std::vector<std::thread> workers_;
  // Guards stopping_, nextKey_, open_, perAddress_, queue_ and busy_.
  std::mutex mutex_;
  std::condition_variable ready_;
  bool stopping_ = false;
  std::uint64_t nextKey_ = 1;
  std::map<std::uint64_t, std::unique_ptr<Connection>> open_;
  std::map<std::string, std::size_t> perAddress_;
  // Keys of connections with a whole request, oldest first.
  std::deque<std::uint64_t> queue_;
  // Keys of connections a worker is serving at the moment.
  std::set<std::uint64_t> busy_;
};

void SetError(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  // A message may carry bytes that are not valid UTF-8. The replace handler puts a substitute
  // character in their place, where dump would by default throw.
  res.set_content(json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// The last return serves a value outside the enumeration, so an unknown kind still gives a server
// error.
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
  // HTTP requires a 401 answer to name the scheme the client should use.
  if (status == 401) res.set_header("WWW-Authenticate", "Bearer");
}

// The request path as it may go into the log: printable, short, on one line.
std::string LoggablePath(const std::string& path) {
  std::string out;
  for (char c : path.substr(0, kMaxLoggedPathBytes)) {
    // Spaces and line breaks are replaced as well, so a path cannot add fields or lines to the
    // log: "/a b" becomes "/a?b". Bytes above 0x7e become "?" too, whether char is signed or not.
    out += (c > 0x20 && c < 0x7f) ? c : '?';
  }
  // The mark comes on top of the limit, so the result has at most 123 characters.
  if (path.size() > kMaxLoggedPathBytes) out += "...";
  return out;
}

// Gives the token only for exactly one Authorization header that starts with "Bearer " in this
// spelling. "Bearer abc" gives "abc"; "bearer abc", a bare "Bearer " and a repeated header give
// nothing.
std::optional<std::string> BearerToken(const httplib::Request& req) {
  if (req.get_header_value_count("Authorization") != 1) return std::nullopt;
  const std::string value = req.get_header_value("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (value.size() <= kScheme.size() || value.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
  return value.substr(kScheme.size());
}

// "Retry-After" in whole seconds, at least 1.
void TooMany(httplib::Response& res, std::int64_t waitMs, const std::string& message) {
  // Rounds up, so the client does not come back too early: 1500 ms gives (1500 + 999) / 1000 = 2
  // seconds, and 0 ms is raised to 1.
  res.set_header("Retry-After", std::to_string(std::max<std::int64_t>(1, (waitMs + 999) / 1000)));
  SetError(res, 429, message);
}

// Waits its turn for one of the hashing threads, or gives up after the wait allowed.
class HashingTurn {
 public:
  // Takes a place for the lifetime of the object. The mutex, condition and counter belong to the
  // caller and must outlive it; the caller must test the object before it hashes.
  HashingTurn(std::mutex& mutex, std::condition_variable& freed, std::size_t& busy, std::size_t limit,
              std::chrono::milliseconds wait)
      : mutex_(mutex), freed_(freed), busy_(busy) {
    std::unique_lock lock(mutex_);
    // The result is the condition's value at the end of the wait, so a place freed at the last
    // moment still counts.
    got_ = freed_.wait_for(lock, wait, [&] { return busy_ < limit; });
    if (got_) ++busy_;
  }
  ~HashingTurn() {
    // Without a turn nothing was counted, so nothing is given back.
    if (!got_) return;
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    // One place became free, so one waiter is woken, after the lock is released so that it can go
    // on at once.
    freed_.notify_one();
  }
  explicit operator bool() const { return got_; }

 private:
  std::mutex& mutex_;
  std::condition_variable& freed_;
  std::size_t& busy_;
  bool got_ = false;
};

// An unknown amount counts as the largest number: with no folder, or when statvfs fails, the disk
// test in TaskEvent lets records through.
std::uint64_t FreeBytes(const std::filesystem::path& folder) {
  struct statvfs disk {};
  if (folder.empty() || ::statvfs(folder.c_str(), &disk) != 0) return ~std::uint64_t{0};
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000. The cast makes the product 64 bits wide.
  return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

}  // namespace

// The state the request methods share across the worker threads. Members are set up in declaration
// order, so clock and limits must stay above http and the limiters that use them. The stores and
// the clock are references and must outlive the server.
struct HttpServer::Impl {
  Impl(store::ICloudStore& cloudStore, store::ILogServerStore& logStore, const store::IUtcClock& utcClock,
       ServerLimits serverLimits, std::filesystem::path folder, store::ICampaignStore* campaignStore)
      : campaigns(campaignStore),
        cloud(cloudStore),
        logServer(logStore),
        clock(utcClock),
        limits(serverLimits),
        dataFolder(std::move(folder)),
        http(limits),
        signInsByAddress(clock, limits.signInBurstPerAddress, limits.signInRefill),
        failuresByName(clock, limits.failuresBeforeBackOff, limits.maxBackOff),
        giftChecksByAddress(clock, limits.giftCodeBurstPerAddress, limits.giftCodeRefill),
        recordsByAddress(clock, limits.recordsPerAddressPerDay),
        accountsByAddress(clock, limits.accountsPerAddressPerDay) {}

  // May be null: the campaign list is then empty, media are not found, and reports are accepted
  // without being stored.
  store::ICampaignStore* campaigns;
  store::ICloudStore& cloud;
  store::ILogServerStore& logServer;
  const store::IUtcClock& clock;
  const ServerLimits limits;
  const std::filesystem::path dataFolder;
  Listener http;
  RateLimiter signInsByAddress;
  // Holds two sorts of key: the compared form of a name from SignIn, and "user:" with the user id
  // from ChangePassword.
  BackOff failuresByName;
  RateLimiter giftChecksByAddress;
  DailyQuota recordsByAddress;
  DailyQuota accountsByAddress;
  std::mutex hashingMutex;
  std::condition_variable hashingFreed;
  // Places taken by HashingTurn, guarded by hashingMutex. SignIn and ChangePassword share them, so
  // the limit covers both together.
  std::size_t hashing = 0;
  // Set by Stop and not cleared again, so a server that was stopped does not run a second time.
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> running{false};
  std::atomic<bool> stopIssued{false};

  void Handle(const httplib::Request& req, httplib::Response& res);
  void SignIn(const httplib::Request& req, httplib::Response& res);
  void SignOut(const httplib::Request& req, httplib::Response& res);
  void ChangePassword(const httplib::Request& req, httplib::Response& res);
  void Node(const httplib::Request& req, httplib::Response& res, const std::string& userId, bool write);
  void TaskEvent(const httplib::Request& req, httplib::Response& res);
  void GiftCode(const httplib::Request& req, httplib::Response& res);
  void ServerTime(const httplib::Request& req, httplib::Response& res);
  void CampaignList(const httplib::Request& req, httplib::Response& res);
  void CampaignMedium(httplib::Response& res, std::string_view rest);
  void CampaignReport(const httplib::Request& req, httplib::Response& res);
};

// Routes by path first and method second, so a known path with the wrong method gets 405 and an
// unknown path 404. The request methods can count on the method and the body size being right.
void HttpServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  // HEAD is handled as GET; httplib leaves the body out of the answer.
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  const std::string& path = req.path;
  // This check and the next write the refusal themselves and return false, so the && chains below
  // stop with the answer already set.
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
  } else if (path == "/auth/signout") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) SignOut(req, res);
  } else if (path == "/auth/password") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) ChangePassword(req, res);
  } else if (path == "/api/user/event") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) TaskEvent(req, res);
  } else if (path == "/api/giftcodev2/check") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) GiftCode(req, res);
  } else if (path == "/api/user/utctime") {
    if (only("GET")) ServerTime(req, res);
  } else if (path == "/api/camp/get") {
    if (only("GET")) CampaignList(req, res);
  } else if (path == "/api/camp/update") {
    if (only("POST") && fits(kMaxRecordBodyBytes)) CampaignReport(req, res);
  } else if (path.starts_with(kCampaignMediaPath)) {
    if (only("GET")) CampaignMedium(res, std::string_view(path).substr(std::string_view(kCampaignMediaPath).size()));
  } else if (path.rfind("/db/", 0) == 0 && store::IsUserId(std::string_view(path).substr(4))) {
    // Four characters are "/db/"; the rest has just passed IsUserId.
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

// The cheap refusals come first: the form of the body, the rate of the address, the back-off of
// the name. Only then does the request wait for a hashing turn and reach the store.
void HttpServer::Impl::SignIn(const httplib::Request& req, httplib::Response& res) {
  const json body = json::parse(req.body, nullptr, false);
  // Parsing without exceptions gives a discarded value for bad JSON. Two members, with both names
  // present, leave no room for others, and contains must come before the [] lookups, which need
  // the key to exist.
  if (body.is_discarded() || !body.is_object() || body.size() != 2 || !body.contains("name") ||
      !body.contains("password") || !body["name"].is_string() || !body["password"].is_string()) {
    SetError(res, 400, "the body must be {\"name\": text, \"password\": text}");
    return;
  }
  const std::string& typed = body["name"].get_ref<const std::string&>();
  // Taken after the form check, so a malformed body does not count against the address.
  if (auto wait = signInsByAddress.Take(req.remote_addr)) {
    TooMany(res, *wait, "too many sign-ins from this address; try again later");
    return;
  }
  // Failures are counted per name as the store compares names, so "Ann" does not escape "ann".
  auto accountName = store::NormalizeName(typed);
  // A name that cannot be normalized is counted as it was typed, so wrong tries with it still add
  // up.
  const std::string nameKey = accountName ? accountName->key : typed;
  if (auto wait = failuresByName.Waiting(nameKey)) {
    TooMany(res, *wait, "too many wrong passwords for this name; try again later");
    return;
  }
  // The turn is held until the method returns, so it covers the store call below. A limit of 0 is
  // raised to 1, or nobody could sign in.
  HashingTurn turn(hashingMutex, hashingFreed, hashing, std::max<std::size_t>(1, limits.hashingThreads),
                   limits.hashingWait);
  if (!turn) {
    res.set_header("Retry-After", "1");
    SetError(res, 503, "the server is busy; try again in a moment");
    return;
  }
  // Guesses that waited for their turn meanwhile meet the back-off of the ones before them.
  if (auto wait = failuresByName.Waiting(nameKey)) {
    TooMany(res, *wait, "too many wrong passwords for this name; try again later");
    return;
  }
  // The store is told what the address has left of its account quota; the quota itself is charged
  // below, and only if an account was created.
  auto session =
      cloud.SignIn(typed, body["password"].get_ref<const std::string&>(), accountsByAddress.Left(req.remote_addr));
  if (!session) {
    if (session.error().kind == ErrorKind::Unauthorized) failuresByName.Failed(nameKey);
    if (session.error().kind == ErrorKind::Forbidden) {
      // A Forbidden from the store is answered as 429 with a fixed wait: 3600000 ms become
      // "Retry-After: 3600".
      TooMany(res, 60 * 60 * 1000, session.error().message);
      return;
    }
    SetError(res, session.error());
    return;
  }
  failuresByName.Succeeded(nameKey);
  if (session->created) (void)accountsByAddress.Take(req.remote_addr);
  // The answer carries a token, which no cache may keep.
  res.set_header("Cache-Control", "no-store");
  res.set_content(
      json{{"userId", session->userId}, {"token", session->token}, {"expiresAt", session->expiresAtMs}}.dump(),
      "application/json");
}

void HttpServer::Impl::SignOut(const httplib::Request& req, httplib::Response& res) {
  const auto token = BearerToken(req);
  if (!token) {
    res.set_header("WWW-Authenticate", "Bearer");
    SetError(res, 401, "the request needs \"Authorization: Bearer TOKEN\"");
    return;
  }
  // The bearer token alone names the session to end; the body is not read.
  if (auto status = cloud.SignOut(*token); !status) {
    SetError(res, status.error());
    return;
  }
  res.status = 204;
}

void HttpServer::Impl::ChangePassword(const httplib::Request& req, httplib::Response& res) {
  const auto token = BearerToken(req);
  if (!token) {
    res.set_header("WWW-Authenticate", "Bearer");
    SetError(res, 401, "the request needs \"Authorization: Bearer TOKEN\"");
    return;
  }
  const json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || body.size() != 2 || !body.contains("password") ||
      !body.contains("newPassword") || !body["password"].is_string() || !body["newPassword"].is_string()) {
    SetError(res, 400, "the body must be {\"password\": text, \"newPassword\": text}");
    return;
  }
  // The owner is looked up first because failures are counted by user id: several tokens of one
  // account then share one back-off, and a new token does not start a new count.
  auto owner = cloud.UserOfToken(*token);
  if (!owner) {
    SetError(res, owner.error());
    return;
  }
  if (auto wait = failuresByName.Waiting("user:" + *owner)) {
    TooMany(res, *wait, "too many wrong passwords; try again later");
    return;
  }
  HashingTurn turn(hashingMutex, hashingFreed, hashing, std::max<std::size_t>(1, limits.hashingThreads),
                   limits.hashingWait);
  if (!turn) {
    res.set_header("Retry-After", "1");
    SetError(res, 503, "the server is busy; try again in a moment");
    return;
  }
  auto session = cloud.ChangePassword(*token, body["password"].get_ref<const std::string&>(),
                                      body["newPassword"].get_ref<const std::string&>());
  if (!session) {
    // Of the store's errors only Unauthorized counts as a wrong password; a storage failure does
    // not slow the user down.
    if (session.error().kind == ErrorKind::Unauthorized) failuresByName.Failed("user:" + *owner);
    SetError(res, session.error());
    return;
  }
  res.set_header("Cache-Control", "no-store");
  // The answer carries the session the store returned, in the same shape as a sign-in, so the
  // client can go on with that token.
  res.set_content(
      json{{"userId", session->userId}, {"token", session->token}, {"expiresAt", session->expiresAtMs}}.dump(),
      "application/json");
}

void HttpServer::Impl::Node(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                            bool write) {
  // Only the presence of a token is tested here. The token goes to the store together with the
  // user id, and the store's error becomes the answer.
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
  // A node that does not exist yet is sent as JSON null with status 200, so the client can tell it
  // from a failure.
  res.set_content(node->has_value() ? **node : std::string("null"), "application/json");
}

void HttpServer::Impl::TaskEvent(const httplib::Request& req, httplib::Response& res) {
  // The form and the disk are checked before the quota, so a record refused for either does not
  // use up the day's allowance.
  auto event = ParseTaskEvent(req.body);
  if (!event) {
    SetError(res, event.error());
    return;
  }
  // Anonymous records are the first writes to stop: the disk left is kept for players' uploads.
  if (FreeBytes(dataFolder) < limits.reservedDiskBytes) {
    res.set_header("Retry-After", "3600");
    SetError(res, 503, "the server is short of disk space; tracking records wait");
    return;
  }
  if (!recordsByAddress.Take(req.remote_addr)) {
    TooMany(res, 60 * 60 * 1000, "too many tracking records from this address today");
    return;
  }
  if (auto status = logServer.RecordTaskEvent(*event); !status) {
    SetError(res, status.error());
    return;
  }
  res.set_content(R"({"code":0})", "application/json");
}

void HttpServer::Impl::GiftCode(const httplib::Request& req, httplib::Response& res) {
  // Taken before the body is parsed, so malformed attempts count as well.
  if (auto wait = giftChecksByAddress.Take(req.remote_addr)) {
    TooMany(res, *wait, "too many gift-code checks from this address; try again later");
    return;
  }
  auto check = ParseGiftCodeCheck(req.body);
  if (!check) {
    SetError(res, check.error());
    return;
  }
  // Signed in, the code is granted once per account; a token that is sent must be live.
  std::string userId;
  if (req.has_header("Authorization")) {
    const auto token = BearerToken(req);
    // A header that holds no usable token is turned into the same error as an unknown token. The
    // request is then refused and not treated as anonymous.
    auto owner = token ? cloud.UserOfToken(*token) : Result<std::string>(platform::Error{"", ErrorKind::Unauthorized});
    if (!owner) {
      res.set_header("WWW-Authenticate", "Bearer");
      SetError(res, 401, "the sign-in token is unknown or expired");
      return;
    }
    userId = *owner;
  }
  // userId is empty here when the request came without a sign-in.
  auto answer = logServer.RedeemGiftCode(check->code, check->deviceId, userId);
  if (!answer) {
    SetError(res, answer.error());
    return;
  }
  res.set_content(GiftCodeReply(*answer), "application/json");
}

void HttpServer::Impl::ServerTime(const httplib::Request& req, httplib::Response& res) {
  // Exactly one appId is accepted; a repeated one is refused, as it would be unclear which counts.
  if (req.get_param_value_count("appId") != 1 || !IsAppId(req.get_param_value("appId"))) {
    SetError(res, 400, "the request needs ?appId= with the application id");
    return;
  }
  res.set_content(ServerTimeReply(clock.NowMs()), "application/json");
}

void HttpServer::Impl::CampaignList(const httplib::Request& req, httplib::Response& res) {
  // The id is checked but does not filter: the list below holds what the store returns.
  if (req.get_param_value_count("appId") != 1 || !IsAppId(req.get_param_value("appId"))) {
    SetError(res, 400, "the request needs ?appId= with the application id");
    return;
  }
  json result = json::array();
  if (campaigns) {
    auto all = campaigns->ListCampaigns();
    if (!all) {
      SetError(res, all.error());
      return;
    }
    for (const store::Campaign& campaign : *all) {
      json media = json::array();
      for (const store::CampaignMedium& medium : campaign.media) {
        // Campaign X with medium Y gets the url /api/camp/media/X/Y, the path that Handle sends to
        // CampaignMedium; the two must stay in step.
        media.push_back({{"type", medium.type},
                         {"url", std::string(kCampaignMediaPath) + campaign.id + "/" + medium.name},
                         {"name", medium.name},
                         {"targetUrl", campaign.targetUrl},
                         {"id", campaign.id}});
      }
      result.push_back({{"id", campaign.id},
                        {"pknId", campaign.packageId},
                        {"targetUrl", campaign.targetUrl},
                        {"arrImages", std::move(media)},
                        {"time", campaign.time}});
    }
  }
  res.set_content(json{{"code", 0}, {"result", std::move(result)}}.dump(), "application/json");
}

void HttpServer::Impl::CampaignMedium(httplib::Response& res, std::string_view rest) {
  // rest is "id/name", split at the first slash. Without one the whole text is the id and the name
  // is empty; with more, the others stay in the name. Both parts must pass their checks before the
  // store sees them.
  const std::size_t slash = rest.find('/');
  const std::string_view campId = rest.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  if (!campaigns || !store::IsCampaignId(campId) || !store::IsCampaignMediumName(name)) {
    SetError(res, 404, "no such medium");
    return;
  }
  auto medium = campaigns->ReadCampaignMedium(campId, name);
  if (!medium) {
    SetError(res, medium.error());
    return;
  }
  // The store tells a failed read, handled above, from a medium that is not there.
  if (!medium->has_value()) {
    SetError(res, 404, "no such medium");
    return;
  }
  // Read before the bytes are moved out below. The two video types are sent as WebP, all others as
  // PNG.
  const bool video = (*medium)->type == store::kMediumVideoLandscape || (*medium)->type == store::kMediumVideoVertical;
  res.set_header("Cache-Control", "public, max-age=86400");
  res.set_content(std::move((*medium)->bytes), video ? "image/webp" : "image/png");
}

void HttpServer::Impl::CampaignReport(const httplib::Request& req, httplib::Response& res) {
  auto report = ParseCampaignReport(req.body);
  if (!report) {
    SetError(res, report.error());
    return;
  }
  // The same daily quota as in TaskEvent, so reports and task events of one address add up.
  if (!recordsByAddress.Take(req.remote_addr)) {
    TooMany(res, 60 * 60 * 1000, "too many tracking records from this address today");
    return;
  }
  if (campaigns) {
    if (auto status = campaigns->RecordCampaignReport(*report); !status) {
      SetError(res, status.error());
      return;
    }
  }
  res.set_content(R"({"code":0})", "application/json");
}

HttpServer::HttpServer(store::ICloudStore& cloud, store::ILogServerStore& logServer, const store::IUtcClock& clock,
                       ServerLimits limits, std::filesystem::path dataFolder, store::ICampaignStore* campaigns)
    : impl_(std::make_unique<Impl>(cloud, logServer, clock, limits, std::move(dataFolder), campaigns)) {
  httplib::Server& http = impl_->http;
  // The largest limit of any path; Parse and Handle apply the smaller one for the others.
  http.set_payload_max_length(store::kMaxNodeBytes);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_timeout(5);
  http.set_keep_alive_max_count(100);
  http.set_tcp_nodelay(true);

  // The raw pointer is good for as long as the handlers exist, since Impl owns the server that
  // stores them.
  auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
  const std::string any = ".*";
  // One pattern takes every path for these methods, so that Handle alone decides between 404 and
  // 405.
  http.Get(any, handler).Post(any, handler).Put(any, handler).Patch(any, handler).Delete(any, handler);
  http.Options(any, handler);

  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    // Unhandled lets httplib go on to the routes; this handler just notes the time.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // httplib's own refusals (a body over the limit, a request it cannot read) get the same JSON
  // error shape as ours.
  http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    // httplib also calls this for errors our own methods have answered. Those have a body already
    // and are left as they are.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    SetError(res, res.status, res.status == 413 ? "the body is too large" : "the request was refused");
    return httplib::Server::HandlerResponse::Handled;
  }));
  // The client gets a fixed text; what the exception says is not passed on.
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    platform::Log::Error("server: a request handler failed");
    SetError(res, 500, "the server could not do that");
  });
  http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // Stays "-" for a request that was refused before the pre-routing handler ran.
    char elapsed[32] = "-";
    if (requestStart) {
      const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - *requestStart;
      std::snprintf(elapsed, sizeof elapsed, "%.1fms", ms.count());
      requestStart.reset();
    }
    // The method is cleaned like the path, because it too is text sent by the client.
    platform::Log::Info(req.remote_addr + " " + LoggablePath(req.method) + " " + LoggablePath(req.path) + " " +
                        std::to_string(res.status) + " " + std::to_string(req.body.size()) + "B in " +
                        std::to_string(res.body.size()) + "B out " + elapsed);
  });
}

// Waits until a Run on another thread has returned, since that still uses impl_.
HttpServer::~HttpServer() { Stop(); }

Result<int> HttpServer::Bind(const std::string& host, int port) {
  // Port 0 lets the system choose a free port, and the result tells the caller which one. Clients
  // can already queue up after this, but are not served before Run.
  const int bound = port == 0 ? impl_->http.bind_to_any_port(host) : (impl_->http.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return platform::Error{"cannot listen on " + host + ":" + std::to_string(port)};
  impl_->http.RaiseBacklog();
  return bound;
}

void HttpServer::Run() {
  // Set before stopRequested is read, while Stop writes stopRequested before it reads running.
  // Whatever the timing, either Run sees the request and skips the loop, or Stop sees Run and
  // waits for it.
  impl_->running = true;
  if (!impl_->stopRequested) {
    impl_->http.Start();
    // Blocks until stop() is called. Start must come before it, and Shutdown after it, when no
    // more sockets are being accepted.
    impl_->http.listen_after_bind();
    impl_->http.Shutdown();
  }
  impl_->running = false;
}

void HttpServer::Stop() {
  impl_->stopRequested = true;
  // httplib ignores stop() until its listen loop is up and must get it only once, so wait for
  // the loop when Run has just been called, then wait for Run to return.
  while (impl_->running) {
    // exchange returns the old value, so only one caller issues stop(), even if the destructor
    // calls Stop again or two threads do so at once.
    if (impl_->http.is_running() && !impl_->stopIssued.exchange(true)) impl_->http.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace lumidell::server
