// lumidell-server under load: 50 players, each signed in on its own connection, upload their
// save copy and read it back 100 times, all at once, against a loopback server in this process.
// Every read must return exactly the copy that player wrote last (no lost or mixed node); at the
// end each node is read once more straight from the store.
//
//   bench_server_load --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/base/log.h"
#include "platform/json/json_value.h"
#include "server/http_server.h"
#include "store/sqlite_store.h"

namespace lumidell {
namespace {

constexpr int kClients = 50;
constexpr int kRounds = 100;
// About the size of a late-game save copy.
constexpr std::size_t kPaddingBytes = 32 * 1024;

std::string NodeOf(const std::string& userId, int round) {
  return R"({"ClientID":")" + userId + R"(","DateTime":)" + std::to_string(800000000 + round) +
         R"(.5,"GameData":{"userID":")" + userId + R"(","round":)" + std::to_string(round) + R"(,"pad":")" +
         std::string(kPaddingBytes, 'x') + R"("}})";
}

void ServerLoad(benchmark::State& state) {
  for (auto _ : state) {
    BenchFolder folder;
    store::SystemUtcClock clock;
    // Sign-in is not what is measured; a lower hashing cost keeps the set-up short.
    auto opened = store::SqliteStore::Open(folder.path() / "server.db", clock,
                                           store::StoreOptions{10'000, std::chrono::hours(1)});
    if (!opened) {
      state.SkipWithError(opened.message().c_str());
      return;
    }
    auto& db = **opened;
    // The server's own limits, but for the accounts made per address: every player here comes
    // from 127.0.0.1.
    server::ServerLimits limits;
    limits.accountsPerAddressPerDay = kClients;
    server::HttpServer http(db, db, clock, limits, folder.path());
    auto port = http.Bind("127.0.0.1", 0);
    if (!port) {
      state.SkipWithError(port.message().c_str());
      return;
    }
    std::thread serving([&] { http.Run(); });
    platform::Log::SetConsoleEnabled(false);  // one line per request would drown the figures

    struct Client {
      std::string userId;
      std::string token;
      std::vector<double> latenciesMs;
      int failures = 0;
    };
    std::vector<Client> clients(kClients);
    std::barrier start(kClients + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
      threads.emplace_back([&, i] {
        Client& me = clients[static_cast<std::size_t>(i)];
        httplib::Client connection("127.0.0.1", *port);
        connection.set_keep_alive(true);
        connection.set_tcp_nodelay(true);
        connection.set_read_timeout(30);
        auto signIn = connection.Post(
            "/auth/signin", nlohmann::json{{"name", "player-" + std::to_string(i)}, {"password", "password"}}.dump(),
            "application/json");
        if (signIn && signIn->status == 200) {
          const auto body = nlohmann::json::parse(signIn->body);
          me.userId = body["userId"];
          me.token = body["token"];
        } else {
          ++me.failures;
          std::fprintf(stderr, "sign-in of player-%d failed: %s\n", i,
                       signIn ? ("status " + std::to_string(signIn->status) + " " + signIn->body).c_str()
                              : httplib::to_string(signIn.error()).c_str());
        }
        const httplib::Headers auth{{"Authorization", "Bearer " + me.token}};
        const std::string path = "/db/" + me.userId;
        start.arrive_and_wait();
        for (int round = 1; round <= kRounds && !me.userId.empty(); ++round) {
          const std::string node = NodeOf(me.userId, round);
          auto t0 = std::chrono::steady_clock::now();
          auto put = connection.Put(path.c_str(), auth, node, "application/json");
          auto t1 = std::chrono::steady_clock::now();
          auto get = connection.Get(path.c_str(), auth);
          auto t2 = std::chrono::steady_clock::now();
          me.latenciesMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
          me.latenciesMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
          if (!put || put->status != 204 || !get || get->status != 200 || get->body != node) ++me.failures;
        }
      });
    }
    start.arrive_and_wait();
    const auto began = std::chrono::steady_clock::now();
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    http.Stop();
    serving.join();
    platform::Log::SetConsoleEnabled(true);

    std::vector<double> all;
    int failures = 0;
    for (const Client& c : clients) {
      all.insert(all.end(), c.latenciesMs.begin(), c.latenciesMs.end());
      failures += c.failures;
      auto kept = db.ReadNode(c.token, c.userId);
      if (!kept || !kept->has_value() || **kept != NodeOf(c.userId, kRounds)) ++failures;
    }
    std::sort(all.begin(), all.end());
    const double requests = static_cast<double>(all.size());
    const double median = all.empty() ? 0 : all[all.size() / 2];
    const double worst = all.empty() ? 0 : all.back();
    state.counters["requests"] = requests;
    state.counters["req_per_s"] = requests / seconds;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["lost_or_mixed"] = failures;
    std::printf(
        "%d clients x %d uploads and reads: %.0f requests in %.2f s, %.0f requests/s, median %.2f ms, "
        "worst %.2f ms, %d lost or mixed\n",
        kClients, kRounds, requests, seconds, requests / seconds, median, worst, failures);
    if (failures != 0 || all.size() != static_cast<std::size_t>(2 * kClients * kRounds)) {
      state.SkipWithError("a node was lost or mixed up, or a request failed");
    }
  }
}
BENCHMARK(ServerLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumidell

BENCHMARK_MAIN();
