// The relax corner's rules: the gift of each video, when a video may be watched, the bar and the
// day's record as stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ads/free_video_rewards.h"

namespace lumidell::shell {
namespace {

// The count of gifts already paid picks the step and is held to the ladder's two ends: with three
// steps, 1 gives Energy, 3 and 19 stay on Gem, and -1 falls back to Coin. An empty ladder has no
// step, so the result is null and must be checked before use.
TEST(RelaxCorner, TheLadderPaysStepByStepAndRepeatsItsLastGift) {
  const std::vector<KeyValue> ladder{{"Coin", "50"}, {"Energy", "10"}, {"Gem", "5"}};
  const struct {
    int paid;
    const char* key;
  } cases[] = {{0, "Coin"}, {1, "Energy"}, {2, "Gem"}, {3, "Gem"}, {19, "Gem"}, {-1, "Coin"}};
  for (const auto& c : cases) {
    const KeyValue* gift = relax::GiftFor(ladder, c.paid);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->Key, c.key) << c.paid;
  }
  EXPECT_EQ(relax::GiftFor({}, 0), nullptr);
}

TEST(RelaxCorner, AVideoWaitsForTheCooldownTheDaysTwentyAndTheQuota) {
  // The cooldown gives way just under two seconds early: 1399 - 500 = 899 seconds passes against
  // 900, while 898 does not. The day's count and the remaining quota each refuse a video by
  // themselves, however long ago the last view was.
  const struct {
    const char* what;
    double now, lastView;
    int coolDown, count, remain;
    bool can;
  } cases[] = {
      {"never watched", 1000, 0, 900, 0, 5, true},          {"inside the cooldown", 1000, 500, 900, 1, 5, false},
      {"two seconds of slack", 1399, 500, 900, 1, 5, true}, {"just at the slack", 1398, 500, 900, 1, 5, false},
      {"twenty today", 1e6, 0, 900, 20, 5, false},          {"nineteen today", 1e6, 0, 900, 19, 5, true},
      {"no views left", 1e6, 0, 900, 0, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(relax::CanWatch(c.now, c.lastView, c.coolDown, c.count, c.remain), c.can) << c.what;
  }
  // The bar is full at 19, one view before the daily limit, and 20 does not push it past 1.
  EXPECT_DOUBLE_EQ(relax::BarShare(0), 0.0);
  EXPECT_DOUBLE_EQ(relax::BarShare(19), 1.0);
  EXPECT_DOUBLE_EQ(relax::BarShare(20), 1.0);
}

TEST(RelaxCorner, TheDaysRecordRoundTripsAndAnUnreadableOneStartsAFreshDay) {
  const platform::CalendarTime now{2026, 3, 1, 9, 30, 0, 0};
  FreeVideosAdsData record = relax::NewRecord(now);
  EXPECT_EQ(record.lastResetTime, "2026-03-01T09:30:00");
  EXPECT_DOUBLE_EQ(record.lastResetTimeDouble, platform::SecondsSince2000(now));
  record.Count = 3;
  // Starts true so that the check below proves ReadRecord cleared it for a record of the same day.
  bool fresh = true;
  const FreeVideosAdsData back = relax::ReadRecord(relax::WriteRecord(record), {2026, 3, 1, 12, 0, 0, 0}, fresh);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(back.Count, 3);
  for (const std::string& stored : {std::string(""), std::string("{not json"), std::string("{\"Count\":\"three\"}"),
                                    std::string("{\"Count\":-4}")}) {
    const FreeVideosAdsData read = relax::ReadRecord(stored, now, fresh);
    EXPECT_TRUE(fresh) << stored;
    EXPECT_EQ(read.Count, 0) << stored;
    EXPECT_DOUBLE_EQ(read.lastResetTimeDouble, platform::SecondsSince2000(now)) << stored;
  }
}

}  // namespace
}  // namespace lumidell::shell
