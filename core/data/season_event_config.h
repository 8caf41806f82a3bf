#pragma once
// The season schedule "EventSeasonConfig" (packaged only, no remote value): one row per season,
// its times in seconds since 1970-01-01 00:00 UTC. A row is announced from `TimeStampUTCShowIcon`,
// runs from `TimeStampUTCStart` until `TimeStampUTCEnd`, and its pass rewards can still be
// claimed until `TimeStampUTCGetRewardEnd`. Each window holds its start and not its end, so
// every second belongs to exactly one phase of a row.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell {

class SeasonEventConfig {
 public:
  int EventID = 0;
  std::int64_t TimeStampUTCStart = 0;
  std::int64_t TimeStampUTCEnd = 0;
  std::int64_t TimeStampUTCGetRewardEnd = 0;
  std::int64_t TimeStampUTCShowIcon = 0;
  std::string ItemIconBundle;  // carried, not read
  std::string SceneBundle;     // carried, not read

  template <class V>
  void Fields(V& v) {
    v("EventID", EventID);
    v("TimeStampUTCStart", TimeStampUTCStart);
    v("TimeStampUTCEnd", TimeStampUTCEnd);
    v("TimeStampUTCGetRewardEnd", TimeStampUTCGetRewardEnd);
    v("TimeStampUTCShowIcon", TimeStampUTCShowIcon);
    v("ItemIconBundle", ItemIconBundle);
    v("SceneBundle", SceneBundle);
  }
};

// The phase of one row at a moment (`SeasonStatus`).
namespace season_phase {
inline constexpr int kNone = -1;       // not determined, or outside the row
inline constexpr int kAnnounced = 0;   // [ShowIcon, Start)
inline constexpr int kRunning = 1;     // [Start, End)
inline constexpr int kRewardTime = 2;  // [End, GetRewardEnd)
}  // namespace season_phase

// The phase of `row` at `nowUtc`; kNone before its icon shows and from its reward end on.
int SeasonPhaseAt(const SeasonEventConfig& row, std::int64_t nowUtc);
// The index of the first row whose icon shows and which has not ended at `nowUtc`
// (ShowIcon <= now < End); -1 when there is none.
int FindSeasonRow(const std::vector<SeasonEventConfig>& schedule, std::int64_t nowUtc);
// The index of the row that starts at `start`; -1 when there is none.
int FindSeasonRowByStart(const std::vector<SeasonEventConfig>& schedule, std::int64_t start);

// The whole schedule; the rows are appended only when the whole text reads.
platform::Status ReadSeasonEventConfig(std::string_view text, std::vector<SeasonEventConfig>& rows);

// What is wrong with a schedule meant to keep a season open at every moment of
// [coverFrom, coverUntil): rows out of order, a row whose times are not ShowIcon <= Start < End
// <= GetRewardEnd, a gap or an overlap between one row's End and the next row's Start, or the
// span not covered. Empty when all is well.
std::vector<std::string> CheckSeasonSchedule(const std::vector<SeasonEventConfig>& schedule, std::int64_t coverFrom,
                                             std::int64_t coverUntil);

}  // namespace lumidell
