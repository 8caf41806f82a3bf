#pragma once
// What the server allows one address, one name and the whole machine, so that a hostile client
// cannot take it from the players: connections, request deadlines, sign-in attempts, gift-code
// look-ups, anonymous tracking records, new accounts, and the disk kept for uploads. Every
// counter runs on the injected UTC clock and is kept in memory: a restart forgets it.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "store/utc_clock.h"

namespace lumidell::server {

struct ServerLimits {
  // Threads that answer complete requests; reading a request never takes one.
  std::size_t requestWorkers = 32;
  // A request's header and body must arrive within this time of its first byte.
  std::chrono::milliseconds requestDeadline{10'000};
  // An idle keep-alive connection is closed after this long.
  std::chrono::milliseconds idleTimeout{5'000};
  // Open connections of one address, and of everyone.
  std::size_t connectionsPerAddress = 64;
  std::size_t connections = 2048;
  // Sign-ins hash passwords on at most this many threads at once; a sign-in waits at most
  // `hashingWait` for a turn, else it is answered 503.
  std::size_t hashingThreads = 4;
  std::chrono::milliseconds hashingWait{2'000};
  // Sign-in attempts of one address: a burst, then one per `signInRefill`.
  int signInBurstPerAddress = 60;
  std::chrono::milliseconds signInRefill{1'000};
  // Failed sign-ins of one name in a row before each further attempt waits: 2 s, doubling, at
  // most `maxBackOff`.
  int failuresBeforeBackOff = 5;
  std::chrono::milliseconds maxBackOff{15 * 60'000};
  // Gift-code look-ups of one address: a burst, then one per `giftCodeRefill`.
  int giftCodeBurstPerAddress = 10;
  std::chrono::milliseconds giftCodeRefill{6'000};
  // Anonymous tracking records and new accounts per address per UTC day.
  int recordsPerAddressPerDay = 5'000;
  int accountsPerAddressPerDay = 20;
  // Below this much free space in the data folder, tracking records are refused, so the space
  // left goes to players' uploads and sign-ins.
  std::uint64_t reservedDiskBytes = 256u << 20;
};

// Token buckets per key: `burst` attempts at once, one more each `refill`.
class RateLimiter {
 public:
  RateLimiter(const store::IUtcClock& clock, int burst, std::chrono::milliseconds refill);
  // Takes one attempt for `key`; nullopt when allowed, else the milliseconds to wait.
  std::optional<std::int64_t> Take(const std::string& key);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t atMs = 0;
  };
  const store::IUtcClock& clock_;
  const int burst_;
  const std::int64_t refillMs_;
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
};

// Failed sign-ins per name in a row, and when the next attempt may come.
class BackOff {
 public:
  BackOff(const store::IUtcClock& clock, int freeFailures, std::chrono::milliseconds maxWait);
  // Milliseconds `key` must still wait, or nullopt.
  std::optional<std::int64_t> Waiting(const std::string& key);
  void Failed(const std::string& key);
  void Succeeded(const std::string& key);

 private:
  struct Entry {
    int failures = 0;
    std::int64_t untilMs = 0;
  };
  const store::IUtcClock& clock_;
  const int freeFailures_;
  const std::int64_t maxWaitMs_;
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// Counts per key per UTC day.
class DailyQuota {
 public:
  DailyQuota(const store::IUtcClock& clock, int perDay);
  // Whether `key` has some of today's quota left (nothing is taken).
  bool Left(const std::string& key);
  // Takes one; false when today's quota of `key` is used up.
  bool Take(const std::string& key);

 private:
  const store::IUtcClock& clock_;
  const int perDay_;
  std::mutex mutex_;
  std::int64_t day_ = -1;
  std::map<std::string, int> used_;
  void Roll();
};

}  // namespace lumidell::server
