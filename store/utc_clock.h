#pragma once
// Wall-clock time in UTC, for what outlives a run: token expiry, the server's time answer and the
// time stamps of stored rows. Tests hand in the manual clock.

#include <atomic>
#include <cstdint>

namespace lumidell::store {

class IUtcClock {
 public:
  virtual ~IUtcClock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t NowMs() const = 0;
};

class SystemUtcClock final : public IUtcClock {
 public:
  std::int64_t NowMs() const override;
};

// Safe to move from a test while server threads read it.
class ManualUtcClock final : public IUtcClock {
 public:
  explicit ManualUtcClock(std::int64_t startMs = 1'767'225'600'000) : nowMs_(startMs) {}  // 2026-01-01
  std::int64_t NowMs() const override { return nowMs_.load(); }
  void AdvanceMs(std::int64_t ms) { nowMs_ += ms; }

 private:
  std::atomic<std::int64_t> nowMs_;
};

}  // namespace lumidell::store
