#pragma once
// Random numbers for game rules. Everything random (drop rolls, bubble chances, ids) takes an
// IRandom, so tests and replays hand in a SeededRandom and get the same game every time.
//
// SeededRandom is xoshiro256** seeded through splitmix64, with our own range mapping: the
// sequence for a seed is the same on every platform, compiler and standard library.

#include <cstdint>

namespace lumidell::platform {

class IRandom {
 public:
  virtual ~IRandom() = default;
  // A whole number in [minInclusive, maxExclusive), uniform; minInclusive when max <= min.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // A number between the two bounds, both included (either order).
  virtual float Range(float minInclusive, float maxInclusive) = 0;
  // A number in [0, 1], both ends included.
  virtual float Value() = 0;
};

class SeededRandom final : public IRandom {
 public:
  explicit SeededRandom(std::uint64_t seed);

  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;
  float Value() override;

  // The raw 64-bit output that the other operations are built on.
  std::uint64_t NextUInt64();

 private:
  std::uint64_t state_[4];
};

// A fresh seed from the machine's entropy source, for a run that was given none (the run logs
// it, so it can be repeated); never for tests.
std::uint64_t DrawSeed();

}  // namespace lumidell::platform
