// The small interface helpers: the counter animation on the game's clock, short number texts,
// the pop-and-fly movement, colours by index; and the daily-reward and character records.

#include "core/app/common.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/data/character_data.h"
#include "core/data/daily_reward_data.h"
#include "platform/base/log.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

using platform::Color;
using platform::Vec3;

// The members are built in the order they are declared, each from the ones above it, so the clock
// has to come before the world and the world before the loop. The constructor body runs after all
// of them, which is why it can already create objects and run a frame. The routine's host and the
// text sit on the same object.
class CounterTest : public ::testing::Test {
 protected:
  CounterTest() {
    platform::GameObject& go = world.CreateGameObject("txtGold");
    host = &go.AddComponent<Common>();
    text = &go.AddComponent<platform::Text>();
    loop.RunFrame();  // so the first step has a frame behind it
  }

  // The first step runs inside StartCoroutine, so the text already shows a number when this
  // returns, before another frame is run.
  platform::RoutineHandle Count(double from, double to, float seconds) {
    return host->StartCoroutine(Common::CurrencyChange(*text, from, to, seconds, false));
  }

  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  Common* host = nullptr;
  platform::Text* text = nullptr;
};

TEST_F(CounterTest, CountsUpInWholeNumbersAndEndsInTheFrameItsTimeIsUp) {
  platform::RoutineHandle counting = Count(0.0, 100.0, 1.0f);
  int steps = 1;  // the first step runs as the routine starts
  double last = -1.0;
  // The limit of 200 steps turns a counter that never ends into a failed check on the step count
  // instead of a hanging test.
  while (counting.IsRunning() && steps < 200) {
    const double shown = std::stod(text->text());
    EXPECT_EQ(shown, std::trunc(shown)) << text->text();
    EXPECT_GE(shown, last);
    // After step n the exact value is n x 100/60: 1.67 at step 1, 50 at step 30. The tolerance of
    // 1 leaves room for the whole number shown in its place.
    EXPECT_NEAR(shown, steps * 100.0 / 60.0, 1.0) << "at step " << steps;
    last = shown;
    loop.RunFrame();
    ++steps;
  }
  // 60 steps of 1/60 s sum to a hair under 1 s: that still is the end.
  EXPECT_EQ(steps, 60);
  EXPECT_EQ(text->text(), "100");
}

TEST_F(CounterTest, EndsOnTimeWhateverTheNumbersAndTheDuration) {
  struct Case {
    double from, to;
    float seconds;
    const char* shown;
    int frames;  // after the start, until it has ended
  };
  // At 1/60 s a frame, 0.5 s is 30 steps. The first runs in the start, which leaves 29 frames;
  // 0.25 s is 15 steps and leaves 14.
  const std::vector<Case> cases = {
      // from + (to - from) x 1 is not `to` for these: a counter waiting for equality never ends.
      {0.7, 0.1, 0.5f, "0.1", 29},
      {0.4, 1.7, 0.5f, "1.7", 29},
      {2.9, 0.7, 0.25f, "0.7", 14},
      {1234.0, 0.0, 0.25f, "0", 14},
      // No time to count in: the end at once, not a division by zero.
      {5.0, 42.0, 0.0f, "42", 0},
      {5.0, 42.0, -1.0f, "42", 0},
      {5.0, 42.0, std::numeric_limits<float>::quiet_NaN(), "42", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " in " + std::to_string(c.seconds));
    platform::RoutineHandle counting = Count(c.from, c.to, c.seconds);
    // The routine must still run before each of these frames and be over after the last one, so
    // ending a frame early fails as much as ending late. With 0 frames the loop is skipped and the
    // routine must have ended within its start.
    for (int i = 0; i < c.frames; ++i) {
      EXPECT_TRUE(counting.IsRunning()) << "ended early, at frame " << i;
      loop.RunFrame();
    }
    EXPECT_FALSE(counting.IsRunning());
    EXPECT_EQ(text->text(), c.shown);
  }
}

// The host stays alive on txtGold while the text sits on another object, so the routine isn't
// stopped by losing its host. Six frames are only 0.1 s of the 1 s count, so it can't have ended
// by reaching its time either.
TEST_F(CounterTest, StopsWithItsText) {
  platform::GameObject& other = world.CreateGameObject("txtGem");
  platform::Text& gem = other.AddComponent<platform::Text>();
  platform::RoutineHandle counting = host->StartCoroutine(Common::CurrencyChange(gem, 0.0, 50.0, 1.0f, true));
  loop.RunFrames(3);
  world.Destroy(other);
  loop.RunFrames(3);
  EXPECT_FALSE(counting.IsRunning());
}

// Rounding can carry a number into the next unit: 999999 is 999.999K, which rounds to 1000K and so
// must be written 1M, while 999499 is 999.499K and stays 999.5K. Trailing zeros are dropped, and a
// number that isn't finite gives an empty text.
TEST(ShortNumberTest, WritesUpToTwoDecimalsOfTheLargestUnitBelowIt) {
  const struct {
    double number;
    const char* text;
  } table[] = {
      {0.0, "0"},
      {999.0, "999"},
      {12.345, "12.35"},
      {1.005, "1.01"},  // rounded as the number is written, not as the binary value lies
      {0.004, "0"},
      {-1500.0, "-1500"},  // below 1000
      {1000.0, "1K"},
      {1500.0, "1.5K"},
      {999499.0, "999.5K"},
      {999999.0, "1M"},  // not "1000K"
      {999995.0, "1M"},
      {2500000.0, "2.5M"},
      {999999999.0, "1B"},
      {1000000000.0, "1B"},
      {1234567890123.0, "1234.57B"},  // no unit above B
      {std::numeric_limits<double>::quiet_NaN(), ""},
      {std::numeric_limits<double>::infinity(), ""},
  };
  for (const auto& row : table) {
    EXPECT_EQ(Common::GetFriendlyShortNumber(row.number), row.text) << row.number;
  }
}

// The checks sample one timeline at 0.4 s, 0.7 s and 1.05 s, in frames of 0.05 s. The 99 passed in
// doesn't stretch it: the whole movement is over by the last sample.
TEST(MoveToPositionTest, PopsMovesThenCallsBackAndHides) {
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 0.05};
  platform::GameObject& reward = world.CreateGameObject("Reward");
  int called = 0;
  Common::MoveToPosition(reward, {300.0, 900.0, 0.0}, 99.0f, [&] { ++called; });

  loop.RunFor(0.4);
  EXPECT_NEAR(reward.localScale().x, 1.2, 1e-6);
  EXPECT_EQ(reward.position(), (Vec3{0.0, 0.0, 0.0})) << "the move waits for the pop";
  loop.RunFor(0.3);
  // Halfway through the flight the scale has grown from 1.2 to 2 and x is at 150 of 300. By the
  // end x and y of the scale are back at 1.
  EXPECT_NEAR(reward.localScale().x, 2.0, 1e-6);
  EXPECT_NEAR(reward.position().x, 150.0, 1e-6);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(reward.activeSelf());
  loop.RunFor(0.35);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(reward.activeSelf());
  EXPECT_EQ(reward.position(), (Vec3{300.0, 900.0, 0.0}));
  EXPECT_EQ(reward.localScale(), (Vec3{1.0, 1.0, 0.0}));
}

// Short forms double each digit, so #f80 reads as FF8800 and #1234 as 11223344. With eight digits
// the last pair is the alpha, here 0x44 / 255, about 0.27. Five digits fit no form and give the
// clear colour, as an unknown name or an index outside the list does.
TEST(ColorByIndexTest, ReadsNamesAndHexForms) {
  const std::vector<std::string> colours = {"red",       "LightBlue", "#FF8000", "#f80",
                                            "#11223344", "#1234",     "ruby",    "#12345"};
  const struct {
    int index;
    Color colour;
  } table[] = {
      {0, Color::FromRgb(0xFF0000)},
      {1, Color::FromRgb(0xADD8E6)},
      {2, Color::FromRgb(0xFF8000)},
      {3, Color::FromRgb(0xFF8800)},
      {4, Color::FromRgb(0x112233, 0x44 / 255.0f)},
      {5, Color::FromRgb(0x112233, 0x44 / 255.0f)},
      {6, Color::Clear()},  // no such colour
      {7, Color::Clear()},
      {8, Color::Clear()},  // past the list
      {-1, Color::Clear()},
  };
  platform::LogCapture quiet;
  for (const auto& row : table) {
    EXPECT_EQ(Common::GetColerByIndex(row.index, colours), row.colour) << row.index;
  }
}

TEST(DailyRewardDataTest, FallsBackToTheFirstWeekAndDayAndAnswersNullWhenEmpty) {
  DailyRewardDatadefault data;
  EXPECT_EQ(data.GetDailyData(1), nullptr);
  EXPECT_EQ(data.GetIcon("Coin"), nullptr);
  // Week 3 has no days on purpose, and Coin stands twice in the icons, to show what an empty list
  // and a duplicate key lead to.
  data.dailyDatas = {{1, {{"20_4_1", "1"}, {"35_4_1", "2"}}}, {2, {{"22_4_1", "3"}}}, {3, {}}};
  data.iconDatas = {{"Coin", IconSprite{"coin"}}, {"Coin", IconSprite{"second coin"}}, {"Gem", IconSprite{"gem"}}};

  EXPECT_EQ(data.GetDailyData(2)->ID, 2);
  EXPECT_EQ(data.GetDailyData(7)->ID, 1);
  const DailyData& week = *data.GetDailyData(1);
  // Days count from 0, so day 1 is the second entry. Day 2 equals the count of two and falls back
  // to the first entry, as a negative day does; only a week without days answers null.
  EXPECT_EQ(week.GetDailyRewardData(1)->Key, "35_4_1");
  EXPECT_EQ(week.GetDailyRewardData(2)->Key, "20_4_1") << "a day at the count";
  EXPECT_EQ(week.GetDailyRewardData(-1)->Key, "20_4_1");
  EXPECT_EQ(data.GetDailyData(3)->GetDailyRewardData(0), nullptr);
  // With two icons under one key the first in the list wins.
  EXPECT_EQ(data.GetIcon("Coin")->name, "coin");
  EXPECT_EQ(data.GetIcon("Energy"), nullptr);

  CharacterDatadefault characters;
  characters.CharacterDatas = {{"Mia", {"level", "3"}, IconSprite{"mia"}}};
  EXPECT_EQ(characters.GetIcon("Mia")->name, "mia");
  EXPECT_EQ(characters.GetIcon("Leo"), nullptr);
}

}  // namespace
}  // namespace lumidell
