#include "platform/base/random.h"

#include <algorithm>
#include <random>

namespace lumidell::platform {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
  // splitmix64 spreads any seed, even 0, over the whole state, which xoshiro must not see all zero.
  for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t SeededRandom::NextUInt64() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
  // Drop the few lowest draws that would make some remainders more likely than others.
  const std::uint64_t threshold = (0 - span) % span;
  std::uint64_t draw = NextUInt64();
  while (draw < threshold) draw = NextUInt64();
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float SeededRandom::Value() {
  // 24 bits fit a float exactly, so 0 and 1 are both reachable and every step is the same size.
  constexpr float kMax = static_cast<float>((1U << 24) - 1);
  return static_cast<float>(NextUInt64() >> 40) / kMax;
}

float SeededRandom::Range(float minInclusive, float maxInclusive) {
  const float low = std::min(minInclusive, maxInclusive);
  const float high = std::max(minInclusive, maxInclusive);
  // Rounding may step a hair past the top; the bound is promised.
  return std::clamp(minInclusive + (maxInclusive - minInclusive) * Value(), low, high);
}

std::uint64_t DrawSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
}

}  // namespace lumidell::platform
