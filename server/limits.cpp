/*
 * Holds back callers by key in three ways: token buckets that refill with time, waits that double
 * after repeated failures, and counts that start afresh each UTC day. Each class guards its own
 * map with its own mutex and works out elapsed time when called, so no timer runs. For the waits,
 * Waiting only reads the state; the caller must report the outcome through Failed or Succeeded.
 */
#include "server/limits.h"

#include <algorithm>
#include <iterator>

namespace lumidell::server {
namespace {

// Past this many keys a map drops the ones that no longer hold anything back, so names and
// addresses made up by the million cannot grow it without end.
constexpr std::size_t kPruneAbove = 100'000;

constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

}  // namespace

// A refill of at least 1 ms keeps the division in Take from dividing by zero.
RateLimiter::RateLimiter(const store::IUtcClock& clock, int burst, std::chrono::milliseconds refill)
    : clock_(clock), burst_(std::max(1, burst)), refillMs_(std::max<std::int64_t>(1, refill.count())) {}

std::optional<std::int64_t> RateLimiter::Take(const std::string& key) {
  const std::int64_t now = clock_.NowMs();
  std::lock_guard lock(mutex_);
  auto refilled = [&](Bucket& bucket) {
    // With a refill of 6000 ms, 3000 ms gain half a token. `now` is read before the lock, so
    // another thread may have stored a later `atMs`; the gain is then 0, not negative.
    const double gained =
        static_cast<double>(std::max<std::int64_t>(0, now - bucket.atMs)) / static_cast<double>(refillMs_);
    bucket.tokens = std::min(static_cast<double>(burst_), bucket.tokens + gained);
    bucket.atMs = now;
  };
  if (buckets_.size() > kPruneAbove) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      refilled(it->second);
      // A full bucket equals a missing one, since a new key starts full, so dropping it changes no
      // answer.
      it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }
  auto [it, made] = buckets_.try_emplace(key, Bucket{static_cast<double>(burst_), now});
  Bucket& bucket = it->second;
  if (!made) refilled(bucket);
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return std::nullopt;
  }
  // With 0.25 tokens and a 6000 ms refill this gives 4501; the extra 1 makes up for the fraction
  // cut off.
  return static_cast<std::int64_t>((1.0 - bucket.tokens) * static_cast<double>(refillMs_)) + 1;
}

BackOff::BackOff(const store::IUtcClock& clock, int freeFailures, std::chrono::milliseconds maxWait)
    : clock_(clock), freeFailures_(std::max(0, freeFailures)), maxWaitMs_(maxWait.count()) {}

std::optional<std::int64_t> BackOff::Waiting(const std::string& key) {
  const std::int64_t now = clock_.NowMs();
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  if (it == entries_.end() || it->second.untilMs <= now) return std::nullopt;
  return it->second.untilMs - now;
}

void BackOff::Failed(const std::string& key) {
  const std::int64_t now = clock_.NowMs();
  std::lock_guard lock(mutex_);
  if (entries_.size() > kPruneAbove) {
    // A name left alone for the longest wait has its count forgotten.
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.untilMs + maxWaitMs_ <= now; });
  }
  Entry& entry = entries_[key];
  ++entry.failures;
  const int over = entry.failures - freeFailures_;
  if (over <= 0) return;
  // With 5 free failures the sixth waits 2000 ms and the seventh 4000. Capping from 30 on keeps
  // the shift from overflowing.
  const std::int64_t wait = over >= 30 ? maxWaitMs_ : std::min<std::int64_t>(maxWaitMs_, std::int64_t{1000} << over);
  entry.untilMs = now + wait;
}

void BackOff::Succeeded(const std::string& key) {
  std::lock_guard lock(mutex_);
  entries_.erase(key);
}

DailyQuota::DailyQuota(const store::IUtcClock& clock, int perDay) : clock_(clock), perDay_(std::max(0, perDay)) {}

// The caller must hold `mutex_`.
void DailyQuota::Roll() {
  const std::int64_t day = clock_.NowMs() / kDayMs;
  if (day != day_) {
    day_ = day;
    used_.clear();
  }
}

// A true answer reserves nothing: another thread may use up the quota before Take.
bool DailyQuota::Left(const std::string& key) {
  std::lock_guard lock(mutex_);
  Roll();
  const auto it = used_.find(key);
  return (it == used_.end() ? 0 : it->second) < perDay_;
}

bool DailyQuota::Take(const std::string& key) {
  std::lock_guard lock(mutex_);
  Roll();
  int& used = used_[key];
  if (used >= perDay_) return false;
  ++used;
  return true;
}

}  // namespace lumidell::server
