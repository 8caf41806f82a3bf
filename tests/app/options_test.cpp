// Reading the command line: the seed and the start time, and the combinations that cannot work.

#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumidell::app {
namespace {

// Passes argument lists straight to ParseOptions and checks the two halves of its result: an error
// text, empty when the list is accepted, and the options read from it. ParseStartTime is also
// called directly, where a refusal shows as an empty optional. Accepted lists are checked for an
// empty error before their options are compared, while refused ones need just a non-empty error,
// so its wording is free to change.
TEST(Options, SeedAndStartTime) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit value, which a signed or floating-point
  // parse could not hold exactly.
  const auto parsed =
      ParseOptions({"--headless", "--seed", "18446744073709551615", "--start-time", "2028-02-29T23:59:59"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.seed, 18446744073709551615ULL);
  // Leap day, last second: 10286 days and 86399 s after 2000-01-01.
  EXPECT_EQ(parsed.options.startTime, 10286.0 * 86400.0 + 86399.0);
  // A missing seed stays unset, so it can be told apart from a given seed of 0.
  EXPECT_FALSE(ParseOptions({"--headless"}).options.seed.has_value());
}

// 2026 is not a leap year, so its February has no 29th.
TEST(Options, StartTimesThatAreNotOne) {
  for (const char* text : {"2026-02-29T10:00:00", "2026-13-01T10:00:00", "2026-00-10T10:00:00", "2026-03-01T24:00:00",
                           "2026-03-01T10:60:00", "2026-03-01T10:00:60", "2026-03-01 10:00:00", "2026-3-1T10:00:00",
                           "2026-03-01T10:00", "1999-12-31T23:59:59", "2026-03-01T10:00:0x", ""}) {
    EXPECT_FALSE(ParseStartTime(text).has_value()) << text;
  }
}

TEST(Options, BotUntilEvent) {
  const auto parsed = ParseOptions({"--headless", "--bot", "--bot-until", "event"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_TRUE(parsed.options.botUntilEvent);
  EXPECT_FALSE(parsed.options.botUntilSeason);
  EXPECT_FALSE(ParseOptions({"--headless", "--bot"}).options.botUntilEvent);
  const auto season = ParseOptions({"--headless", "--bot", "--bot-until", "season"});
  ASSERT_TRUE(season.error.empty()) << season.error;
  EXPECT_TRUE(season.options.botUntilSeason);
  EXPECT_FALSE(season.options.botUntilEvent);
  // The first element spells out its type so that the braces deduce a list of vectors.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--headless", "--bot", "--bot-until"},
                                                {"--headless", "--bot", "--bot-until", "house"},
                                                {"--headless", "--bot-until", "event"},
                                                {"--headless", "--bot-until", "season"}}) {
    EXPECT_FALSE(ParseOptions(wrong).error.empty()) << wrong.back();
  }
}

TEST(Options, TutorialsDone) {
  EXPECT_TRUE(ParseOptions({"--headless", "--tutorials", "done"}).options.tutorialsDone);
  EXPECT_FALSE(ParseOptions({"--headless"}).options.tutorialsDone);
  EXPECT_FALSE(ParseOptions({"--tutorials"}).error.empty());
  EXPECT_FALSE(ParseOptions({"--tutorials", "on"}).error.empty());
}

}  // namespace
}  // namespace lumidell::app
