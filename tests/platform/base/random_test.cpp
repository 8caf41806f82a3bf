/*
 * Pins down the seeded random generator and the GUID sources. Exact sequences guard the output for
 * given seeds, while other tests check bounds, spread and text format over many draws. Each draw
 * moves a generator on, so the order and number of calls are part of the expected values. The
 * seeds are fixed, so a failure repeats on the next run.
 */
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>

#include "platform/base/guid.h"

namespace lumidell::platform {
namespace {

// Saves, replays and tests depend on these never changing with the compiler or library.
TEST(SeededRandomTest, GoldenSequences) {
  SeededRandom raw(42);
  EXPECT_EQ(raw.NextUInt64(), 1546998764402558742ULL);
  EXPECT_EQ(raw.NextUInt64(), 6990951692964543102ULL);
  EXPECT_EQ(raw.NextUInt64(), 12544586762248559009ULL);

  // A new generator with the same seed starts again from the beginning, unaffected by the draws
  // above.
  SeededRandom rolls(42);
  std::array<int, 8> got{};
  for (int& roll : got) roll = rolls.Range(1, 100);
  EXPECT_EQ(got, (std::array<int, 8>{34, 19, 3, 6, 83, 28, 95, 97}));

  SeededRandom signedRolls(5);
  std::array<int, 10> signedGot{};
  for (int& roll : signedGot) roll = signedRolls.Range(-3, 3);
  EXPECT_EQ(signedGot, (std::array<int, 10>{2, -3, -3, 0, -2, -2, 2, 1, -2, 1}));

  SeededRandom values(2024);
  EXPECT_FLOAT_EQ(values.Value(), 0.05579287f);
  EXPECT_FLOAT_EQ(values.Value(), 0.78210378f);
  EXPECT_FLOAT_EQ(values.Value(), 0.07205493f);

  SeededRandom zero(0);  // a zero seed must not leave the generator stuck
  EXPECT_EQ(zero.NextUInt64(), 11091344671253066420ULL);
  EXPECT_EQ(zero.NextUInt64(), 13793997310169335082ULL);
}

TEST(SeededRandomTest, IntRangeBounds) {
  // The upper bound passed to Range is exclusive, while low and high are the smallest and largest
  // results allowed. For 1 and 100 they are 1 and 99.
  struct Case {
    int min;
    int maxExclusive;
    int low;
    int high;
  };
  // An empty range (5, 5) and a reversed one (5, 3) both give the lower argument. From INT_MIN to
  // INT_MAX the width is 4,294,967,295, which does not fit in an int, so Range must not compute it
  // as one.
  const Case cases[] = {
      {0, 1, 0, 0},
      {5, 5, 5, 5},
      {5, 3, 5, 5},
      {-3, 3, -3, 2},
      {1, 100, 1, 99},
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
  };
  SeededRandom random(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Range(c.min, c.maxExclusive);
      ASSERT_GE(value, c.low);
      ASSERT_LE(value, c.high);
    }
  }
}

TEST(SeededRandomTest, IntRangeIsUniform) {
  SeededRandom random(3);
  std::array<int, 100> counts{};
  constexpr int kPerValue = 2000;
  // 198,000 draws over the 99 values from 1 to 99 should give about 2,000 each, and a fifth either
  // way, 1,600 to 2,400, is accepted. Slot 0 exists so that a value can serve as its own index,
  // and must stay empty.
  for (int i = 0; i < 99 * kPerValue; ++i) ++counts[static_cast<std::size_t>(random.Range(1, 100))];
  EXPECT_EQ(counts[0], 0);
  for (int value = 1; value < 100; ++value) {
    EXPECT_NEAR(counts[static_cast<std::size_t>(value)], kPerValue, kPerValue / 5) << value;
  }
}

TEST(SeededRandomTest, FloatRangeStaysWithinBothBounds) {
  SeededRandom random(11);
  for (int i = 0; i < 10000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    // Rounding must not push a result past either bound; unlike for ints, the upper bound itself
    // is allowed.
    const float ranged = random.Range(0.1f, 0.7f);
    ASSERT_GE(ranged, 0.1f);
    ASSERT_LE(ranged, 0.7f);
    // Reversed float bounds cover the same interval, whereas the int version falls back to its
    // first argument.
    const float reversed = random.Range(3.5f, -2.5f);
    ASSERT_GE(reversed, -2.5f);
    ASSERT_LE(reversed, 3.5f);
  }
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(GuidTest, RandomGuidsAreVersion4HexAndDistinct) {
  SeededRandom random(99);
  RandomGuidSource guids(random);
  // This must be the first GUID drawn, as the expected text belongs to the start of the sequence
  // for seed 99.
  EXPECT_EQ(guids.NewGuid(), "b47ec3dc14604c31bfed73d266a55948");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string guid = guids.NewGuid();
    ASSERT_TRUE(IsGuid(guid)) << guid;
    // Digit 12 holds the version, 4. Digit 16 holds the variant, whose top two bits are 1 and 0,
    // which leaves 8, 9, a or b.
    EXPECT_EQ(guid[12], '4') << guid;
    EXPECT_NE(std::string("89ab").find(guid[16]), std::string::npos) << guid;
    EXPECT_TRUE(seen.insert(guid).second) << guid;
  }
}

TEST(GuidTest, SequentialGuidsCountInHex) {
  SequentialGuidSource guids;
  std::vector<std::string> got;
  // Counting starts at 1, so the tenth GUID ends in "a" and the sixteenth in "10", where the hex
  // digit carries.
  for (int i = 0; i < 16; ++i) got.push_back(guids.NewGuid());
  EXPECT_EQ(got[0], "00000000000000000000000000000001");
  EXPECT_EQ(got[9], "0000000000000000000000000000000a");
  EXPECT_EQ(got[15], "00000000000000000000000000000010");
  for (const std::string& guid : got) EXPECT_TRUE(IsGuid(guid)) << guid;
}

TEST(GuidTest, IsGuidAcceptsOnly32LowerCaseHexDigits) {
  EXPECT_TRUE(IsGuid("0123456789abcdef0123456789abcdef"));
  // The refused texts have 31 digits, 33 digits, capitals, dashes, or a letter beyond f, besides
  // the empty one.
  for (const char* text :
       {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0", "0123456789ABCDEF0123456789abcdef",
        "01234567-89ab-cdef-0123-456789abcdef", "g123456789abcdef0123456789abcdef"}) {
    EXPECT_FALSE(IsGuid(text)) << text;
  }
}

}  // namespace
}  // namespace lumidell::platform
