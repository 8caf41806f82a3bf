// The HTTP front-end against clients that try to take it from the players: slow and idle
// connections, password guessing, floods of anonymous records and gift-code look-ups. Everything
// runs on loopback; the hostile clients come from other loopback addresses (127.0.0.2 and up), so
// the bystander on 127.0.0.1 is a different address, as a player would be. Every loop is bounded
// in count and in time.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/http_server.h"
#include "store/sqlite_store.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::server {
namespace {

using nlohmann::json;
using testkit::TempDir;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* kHostileAppId = "0123456789abcdef01234567";

// A socket connected from `source` (a loopback address) to the server; -1 when it cannot be made.
int ConnectFrom(const std::string& source, int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return -1;
  // The port stays zero, so the system picks one; only the address is fixed.
  sockaddr_in from{};
  from.sin_family = AF_INET;
  ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  // Binding before connecting sets the address the server sees, and its limits per address depend
  // on that.
  if (::bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(sock);
    return -1;
  }
  return sock;
}

// Everything the server sends until it closes or `seconds` pass.
std::string ReadAnswer(int sock, double seconds) {
  // Returns whatever arrived, possibly nothing. Callers take an empty string to mean that the
  // server has stayed silent so far.
  std::string answer;
  const auto until = SteadyClock::now() + std::chrono::duration<double>(seconds);
  char chunk[4096];
  while (SteadyClock::now() < until) {
    pollfd wait{sock, POLLIN, 0};
    // Waiting in slices of 50 ms lets the loop look at its deadline even when nothing arrives, so
    // it can run over by about one slice.
    if (::poll(&wait, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(sock, chunk, sizeof chunk, 0);
    // Zero means the server closed the connection and a negative value is an error; both end the
    // answer with what was read so far.
    if (n <= 0) break;
    answer.append(chunk, static_cast<std::size_t>(n));
  }
  return answer;
}

// A status of 0 means that no connection was made or that no HTTP status line came back.
struct RawAnswer {
  int status = 0;
  std::string head;
  std::string body;
};

// One request on a connection of its own from `source`.
RawAnswer Send(const std::string& source, int port, const std::string& method, const std::string& path,
               const std::string& body, const std::string& extraHeaders = "") {
  RawAnswer out;
  const int sock = ConnectFrom(source, port);
  if (sock < 0) return out;
  // "Connection: close" makes the server hang up after answering, which ends ReadAnswer long
  // before its 30 seconds. Each line in extraHeaders must bring its own line ending, since the
  // next header follows directly.
  const std::string request =
      method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders +
      "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  (void)!::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
  const std::string answer = ReadAnswer(sock, 30.0);
  ::close(sock);
  // "HTTP/1.1 " is nine characters long, so the number starts at index 9: "HTTP/1.1 429 ..." gives
  // 429.
  if (answer.size() > 12 && answer.starts_with("HTTP/1.1 ")) out.status = std::atoi(answer.c_str() + 9);
  // Without a blank line, find gives npos: head then takes the whole text and body stays empty.
  // Otherwise the body starts four characters on, past the separator.
  const std::size_t end = answer.find("\r\n\r\n");
  out.head = answer.substr(0, end);
  if (end != std::string::npos) out.body = answer.substr(end + 4);
  return out;
}

std::string SignInBody(const std::string& name, const std::string& password) {
  return json{{"name", name}, {"password", password}}.dump();
}

// The user id stands in two places, ClientID and GameData.userID. The server refuses a node whose
// ClientID belongs to another user.
std::string NodeOf(const std::string& userId) {
  return R"({"ClientID":")" + userId + R"(","DateTime":1000.5,"GameData":{"userID":")" + userId + R"("}})";
}

// iapType is the only number; the other members are text, even os. The server refuses an iapType
// sent as text.
std::string TaskRecord() {
  return json{{"name", "ta_0_1_1"},    {"value", "tastart"}, {"appId", kHostileAppId}, {"deviceId", "d"},
              {"version", "1"},        {"os", "2"},          {"deviceName", "PC"},     {"socialId", "null"},
              {"cloudUserId", "null"}, {"iapType", 0}}
      .dump();
}

// There is no SetUp: each test fills in its own limits first and then calls Start, because the
// limits are handed over when the server is built.
class HostileClientsTest : public ::testing::Test {
 protected:
  // Binds before starting the thread, so port_ is known when the first client connects.
  void Start(ServerLimits limits) {
    auto opened = store::SqliteStore::Open(dir_ / "store.db", clock_, store::StoreOptions{1000, std::chrono::hours(1)});
    ASSERT_TRUE(opened) << opened.message();
    store_ = std::move(*opened);
    server_ = std::make_unique<HttpServer>(*store_, *store_, clock_, limits, dir_.path());
    auto port = server_->Bind("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.message();
    port_ = *port;
    thread_ = std::thread([this] { server_->Run(); });
  }
  // Stop makes Run return, so the join can finish. A test that failed inside Start may have no
  // server or no thread.
  void TearDown() override {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    return client;
  }
  struct Account {
    std::string userId, token;
  };
  // A name not seen before gets an account with this password; a known name must match its
  // password. On failure it records a test failure and returns empty strings, which callers can
  // test for.
  Account SignIn(const std::string& name, const std::string& password) {
    auto res = Client().Post("/auth/signin", SignInBody(name, password), "application/json");
    if (!res || res->status != 200) {
      ADD_FAILURE() << name << ": " << (res ? res->body : "no answer");
      return {};
    }
    const json body = json::parse(res->body);
    return {body["userId"].get<std::string>(), body["token"].get<std::string>()};
  }
  static httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  // A player signing in and uploading: true when both were answered with success.
  bool Bystander(const std::string& name) {
    const Account me = SignIn(name, "a long password");
    if (me.token.empty()) return false;
    auto put = Client().Put(("/db/" + me.userId).c_str(), Bearer(me.token), NodeOf(me.userId), "application/json");
    return put && put->status == 204;
  }

  // Declared first so that it is destroyed last, after the server has gone and the store has
  // closed its file.
  TempDir dir_;
  store::ManualUtcClock clock_;
  std::unique_ptr<store::SqliteStore> store_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(HostileClientsTest, SlowConnectionsHoldNoWorkerAndABystanderIsAnswered) {
  ServerLimits limits;
  // Four workers against 300 connections: if an unfinished request head held a worker, the first
  // four would block everyone else.
  limits.requestWorkers = 4;
  limits.requestDeadline = std::chrono::seconds(60);  // the slow ones stay for the whole test
  // As long as the deadline, so a quiet connection is not closed halfway and miscounted below.
  limits.idleTimeout = std::chrono::seconds(60);
  Start(limits);

  // 300 connections from ten addresses, each sending a request head a byte at a time.
  std::vector<int> slow;
  for (int i = 0; i < 300; ++i) {
    const int sock = ConnectFrom("127.0.0." + std::to_string(2 + i % 10), port_);
    ASSERT_GE(sock, 0) << i;
    slow.push_back(sock);
  }
  // The head is 67 bytes, so at one byte every 100 ms it takes more than six seconds. It also
  // announces a 40-byte body that is never sent, so the request stays unfinished even if the whole
  // head gets through.
  const std::string head = "POST /auth/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 40\r\n\r\n";
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    for (std::size_t at = 0; at < head.size() && !done; ++at) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error result; without it, the
      // signal would end the test program.
      for (int sock : slow) (void)!::send(sock, &head[at], 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  const auto began = SteadyClock::now();
  const bool answered = Bystander("bystander");
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - began).count();
  EXPECT_TRUE(answered);
  // The time is only printed. Checking it against a bound would make the test depend on how busy
  // the machine is.
  std::printf("the bystander signed in and uploaded in %.3f s beside 300 slow connections\n", seconds);
  // All 300 were still open and unanswered meanwhile: none was served or cut off to make room.
  int stillOpen = 0;
  for (int sock : slow) {
    pollfd wait{sock, POLLIN, 0};
    // With no wait, poll returns 0 only if there is nothing to read and no hang-up. An error
    // answer or a close from the server would make it return 1, and the count would fall below
    // 300.
    stillOpen += ::poll(&wait, 1, 0) == 0;
  }
  EXPECT_EQ(stillOpen, 300);
  // The order matters: the thread is stopped and joined before the sockets are closed, or it could
  // write to descriptors that are closed or already reused.
  done = true;
  trickle.join();
  for (int sock : slow) ::close(sock);
}

TEST_F(HostileClientsTest, ARequestPastItsDeadlineIsCutOffAndAnAddressHasFewConnections) {
  ServerLimits limits;
  limits.requestDeadline = std::chrono::milliseconds(300);
  limits.connectionsPerAddress = 5;
  Start(limits);

  const int late = ConnectFrom("127.0.0.2", port_);
  ASSERT_GE(late, 0);
  const std::string head = "POST /auth/signin HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n";
  std::string answer;
  // The 59 bytes would take about three seconds at 50 ms each, ten times the deadline. Because a
  // byte keeps arriving, a timer restarted by each one would never fire; the 408 shows that the
  // deadline covers the request as a whole.
  for (std::size_t at = 0; at < head.size() && answer.empty(); ++at) {
    (void)!::send(late, &head[at], 1, MSG_NOSIGNAL);
    answer = ReadAnswer(late, 0.05);
  }
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
  ::close(late);

  std::vector<int> idle;
  // Six connections against a limit of five, from an address the first half of the test did not
  // use.
  for (int i = 0; i < 6; ++i) idle.push_back(ConnectFrom("127.0.0.3", port_));
  int refused = 0;
  for (int sock : idle) {
    const std::string got = ReadAnswer(sock, 0.3);
    // Only a 503 counts as a refusal. The other five send no request, and whatever they read is
    // left out of the count.
    refused += got.starts_with("HTTP/1.1 503");
    ::close(sock);
  }
  EXPECT_EQ(refused, 1) << "the sixth connection of one address is refused";
  EXPECT_TRUE(Bystander("other-address")) << "other addresses are not held back";
}

TEST_F(HostileClientsTest, GuessingThreadsMeet429sWhileABystanderSignsIn) {
  ServerLimits limits;
  // Four addresses with 30 tries each let at most 120 of the 600 guesses through, so this limit
  // alone would refuse about 480. The check for more than 500 therefore needs the back-off on the
  // name as well.
  limits.signInBurstPerAddress = 30;
  limits.signInRefill = std::chrono::seconds(10);
  Start(limits);
  // Creates the account first, so that the guesses meet an existing password and do not register
  // the name themselves.
  SignIn("ann", "the real password");

  // Shared by 200 threads, hence atomic. They are read only after every thread has been joined.
  std::atomic<int> wrong{0}, limited{0}, busy{0}, other{0}, withRetryAfter{0};
  std::vector<std::thread> guessers;
  for (int t = 0; t < 200; ++t) {
    guessers.emplace_back([&, t] {
      for (int guess = 0; guess < 3; ++guess) {
        const RawAnswer got = Send("127.0.0." + std::to_string(2 + t % 4), port_, "POST", "/auth/signin",
                                   SignInBody(t % 2 ? "ann" : "ANN ", "guess-" + std::to_string(t * 10 + guess)));
        if (got.status == 401)
          ++wrong;
        else if (got.status == 429)
          ++limited, withRetryAfter += got.head.find("Retry-After: ") != std::string::npos;
        else if (got.status == 503)
          ++busy;
        else
          ++other;
      }
    });
  }
  // Runs while the guessers are still at work, so it has to come before the joins.
  const bool answered = Bystander("bystander");
  for (auto& t : guessers) t.join();
  EXPECT_TRUE(answered);
  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(wrong + limited + busy, 600);
  EXPECT_GT(limited.load(), 500);
  EXPECT_EQ(withRetryAfter.load(), limited.load());
  // The name's back-off let only a few guesses reach the password check.
  EXPECT_LE(wrong.load(), limits.failuresBeforeBackOff + static_cast<int>(limits.hashingThreads));

  // The owner too waits out the back-off, then signs in.
  auto owner = Client().Post("/auth/signin", SignInBody("ann", "the real password"), "application/json");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->status, 429);
  // The longest possible back-off, so the wait is over however far it had grown. No real time
  // passes.
  clock_.AdvanceMs(limits.maxBackOff.count());
  EXPECT_FALSE(SignIn("ann", "the real password").token.empty());
}

TEST_F(HostileClientsTest, SignOutAndPasswordChangeEndTokens) {
  Start({});
  // Two sign-ins give one account two separate tokens, so the test can end one and watch the
  // other.
  const Account phone = SignIn("ann", "the real password");
  const Account tablet = SignIn("Ann", "the real password");
  ASSERT_EQ(phone.userId, tablet.userId) << "one account whatever the case";
  const std::string node = "/db/" + phone.userId;

  auto out = Client().Post("/auth/signout", Bearer(phone.token), "", "application/json");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 204);
  // The ended token is refused for reading and for signing out again, while the tablet's token
  // still works: signing out ends one token, not the account's whole set.
  EXPECT_EQ(Client().Get(node.c_str(), Bearer(phone.token))->status, 401);
  EXPECT_EQ(Client().Post("/auth/signout", Bearer(phone.token), "", "application/json")->status, 401);
  EXPECT_EQ(Client().Get(node.c_str(), Bearer(tablet.token))->status, 200);

  const auto change = [&](const std::string& token, const std::string& old, const std::string& next) {
    return Client().Post("/auth/password", Bearer(token), json{{"password", old}, {"newPassword", next}}.dump(),
                         "application/json");
  };
  // Neither a wrong old password nor a new one that is too short may change anything; the same
  // token still makes the real change just after.
  EXPECT_EQ(change(tablet.token, "not the password", "battery staple")->status, 401);
  EXPECT_EQ(change(tablet.token, "the real password", "short")->status, 400);
  auto changed = change(tablet.token, "the real password", "battery staple");
  ASSERT_TRUE(changed);
  ASSERT_EQ(changed->status, 200) << changed->body;
  // The change answers with a new token. The one that asked for it is dead afterwards, so the
  // caller must switch over to stay signed in.
  const std::string fresh = json::parse(changed->body)["token"].get<std::string>();
  EXPECT_EQ(Client().Get(node.c_str(), Bearer(tablet.token))->status, 401);
  EXPECT_EQ(Client().Get(node.c_str(), Bearer(fresh))->status, 200);
  EXPECT_EQ(Client().Post("/auth/signin", SignInBody("ann", "the real password"), "application/json")->status, 401);
  EXPECT_FALSE(SignIn("ann", "battery staple").token.empty());

  // Look-alikes reach the same account or are refused; a new account needs a longer password.
  EXPECT_EQ(SignIn("\xef\xbd\x81nn", "battery staple").userId, phone.userId);
  // A zero-width space inside the name and a delete character after it are refused, not stripped.
  for (const char* name : {"a\xe2\x80\x8bnn", "ann\x7f"}) {
    EXPECT_EQ(Client().Post("/auth/signin", SignInBody(name, "battery staple"), "application/json")->status, 400)
        << name;
  }
  EXPECT_EQ(Client().Post("/auth/signin", SignInBody("newcomer", "1"), "application/json")->status, 400);
}

TEST_F(HostileClientsTest, AnonymousFloodsStopAtTheirCapsWhileUploadsGoOn) {
  ServerLimits limits;
  // Small caps let each limit be reached with a few requests. Each part below uses an address of
  // its own, so one part does not use up another's allowance.
  limits.recordsPerAddressPerDay = 20;
  limits.accountsPerAddressPerDay = 3;
  limits.giftCodeBurstPerAddress = 5;
  limits.giftCodeRefill = std::chrono::minutes(1);
  Start(limits);
  ASSERT_TRUE(store_->AddGiftCode("ONCE", {{"35_4_1", "5"}}));
  const Account player = SignIn("player", "a long password");

  int stored = 0, capped = 0;
  for (int i = 0; i < 40; ++i) {
    // Each record comes on a new connection, so the cap has to follow the address: the first 20 of
    // 40 are stored and the rest get 429.
    const RawAnswer got = Send("127.0.0.2", port_, "POST", "/api/user/event", TaskRecord());
    stored += got.status == 200;
    capped += got.status == 429;
  }
  EXPECT_EQ(stored, 20);
  EXPECT_EQ(capped, 20);
  EXPECT_EQ(Send("127.0.0.3", port_, "POST", "/api/user/event", TaskRecord()).status, 200) << "per address";
  auto put =
      Client().Put(("/db/" + player.userId).c_str(), Bearer(player.token), NodeOf(player.userId), "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 204) << "uploads go on";

  // New accounts per address.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(
        Send("127.0.0.4", port_, "POST", "/auth/signin", SignInBody("n" + std::to_string(i), "a long password")).status,
        200);
  }
  // n0 to n2 used up the three new accounts, so n3 is refused. Signing in again as n0 makes no
  // account and is still answered.
  const RawAnswer fourth = Send("127.0.0.4", port_, "POST", "/auth/signin", SignInBody("n3", "a long password"));
  EXPECT_EQ(fourth.status, 429);
  EXPECT_NE(fourth.head.find("Retry-After: "), std::string::npos);
  EXPECT_EQ(Send("127.0.0.4", port_, "POST", "/auth/signin", SignInBody("n0", "a long password")).status, 200)
      << "a known name still signs in";

  // A signed-in account gets a gift code once, whatever device ids it makes up; look-ups of one
  // address are limited.
  int granted = 0;
  for (int i = 0; i < 4; ++i) {
    // The device id changes every time while the token stays the same, so only a rule tied to the
    // account can stop the second grant.
    const json check = {
        {"appId", kHostileAppId}, {"deviceId", "made-up-" + std::to_string(i)}, {"os", "2"}, {"code", "ONCE"}};
    const RawAnswer got = Send("127.0.0.5", port_, "POST", "/api/giftcodev2/check", check.dump(),
                               "Authorization: Bearer " + player.token + "\r\n");
    ASSERT_EQ(got.status, 200) << got.body;
    // An answer of 200 does not mean a grant: the code inside is 0 only when the gift is given.
    granted += json::parse(got.body)["code"].get<int>() == 0;
  }
  EXPECT_EQ(granted, 1);
  const json check = {{"appId", kHostileAppId}, {"deviceId", "d"}, {"os", "2"}, {"code", "ONCE"}};
  EXPECT_EQ(Send("127.0.0.5", port_, "POST", "/api/giftcodev2/check", check.dump()).status, 200);
  EXPECT_EQ(Send("127.0.0.5", port_, "POST", "/api/giftcodev2/check", check.dump()).status, 429) << "the sixth look-up";
  EXPECT_EQ(
      Send("127.0.0.5", port_, "POST", "/api/giftcodev2/check", check.dump(), "Authorization: Bearer nope\r\n").status,
      429);
  EXPECT_EQ(
      Send("127.0.0.6", port_, "POST", "/api/giftcodev2/check", check.dump(), "Authorization: Bearer nope\r\n").status,
      401)
      << "a token that is sent must be live";

  // Moves the clock on by 86,400,000 ms, after which the address that had reached its cap can
  // store records again.
  clock_.AdvanceMs(24 * 60 * 60 * 1000);
  EXPECT_EQ(Send("127.0.0.2", port_, "POST", "/api/user/event", TaskRecord()).status, 200) << "a new day";
}

TEST_F(HostileClientsTest, TrackingRecordsStopFirstWhenTheDiskRunsLow) {
  ServerLimits limits;
  limits.reservedDiskBytes = ~std::uint64_t{0};  // never enough: as if the disk were nearly full
  Start(limits);
  // The refusal is a 503, not the 429 of the caps: the server lacks room, and the sender has used
  // up nothing.
  const RawAnswer record = Send("127.0.0.2", port_, "POST", "/api/user/event", TaskRecord());
  EXPECT_EQ(record.status, 503);
  EXPECT_TRUE(Bystander("player")) << "sign-ins and uploads still have the room kept for them";
}

}  // namespace
}  // namespace lumidell::server
