/*
 * Reads the season schedule, finds the row and the phase a moment falls in, and checks the
 * schedule for holes. The lookups scan the rows in list order and return an index or -1, so a
 * result holds only for the same unchanged list. The phase is worked out from one row alone.
 */
#include "core/data/season_event_config.h"

#include <iterator>
#include <string>

#include "platform/base/log.h"
#include "platform/json/reader.h"

namespace lumidell {

int SeasonPhaseAt(const SeasonEventConfig& row, std::int64_t nowUtc) {
  // The tests go up in time, so each relies on the ones before. With times 100, 200, 300 and 400,
  // a now of 300 is already reward time.
  if (nowUtc < row.TimeStampUTCShowIcon) return season_phase::kNone;
  if (nowUtc < row.TimeStampUTCStart) return season_phase::kAnnounced;
  if (nowUtc < row.TimeStampUTCEnd) return season_phase::kRunning;
  if (nowUtc < row.TimeStampUTCGetRewardEnd) return season_phase::kRewardTime;
  return season_phase::kNone;
}

int FindSeasonRow(const std::vector<SeasonEventConfig>& schedule, std::int64_t nowUtc) {
  for (std::size_t i = 0; i < schedule.size(); ++i) {
    // Reward time does not count here. When the next row is announced while this one still runs,
    // the earlier row in the list wins.
    if (schedule[i].TimeStampUTCShowIcon <= nowUtc && nowUtc < schedule[i].TimeStampUTCEnd) return static_cast<int>(i);
  }
  return -1;
}

int FindSeasonRowByStart(const std::vector<SeasonEventConfig>& schedule, std::int64_t start) {
  for (std::size_t i = 0; i < schedule.size(); ++i) {
    if (schedule[i].TimeStampUTCStart == start) return static_cast<int>(i);
  }
  return -1;
}

platform::Status ReadSeasonEventConfig(std::string_view text, std::vector<SeasonEventConfig>& rows) {
  std::vector<SeasonEventConfig> read;
  if (auto status = platform::json::ReadFullList(text, read); !status) {
    platform::Log::Error("Cannot read the season schedule: " + status.message());
    return status;
  }
  rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return platform::Status::Ok();
}

std::vector<std::string> CheckSeasonSchedule(const std::vector<SeasonEventConfig>& schedule, std::int64_t coverFrom,
                                             std::int64_t coverUntil) {
  std::vector<std::string> faults;
  auto row = [](std::size_t i) { return "season row " + std::to_string(i + 1); };
  if (schedule.empty()) {
    faults.push_back("the season schedule has no rows");
    // front() and back() below need at least one row.
    return faults;
  }
  for (std::size_t i = 0; i < schedule.size(); ++i) {
    const SeasonEventConfig& s = schedule[i];
    if (!(s.TimeStampUTCShowIcon <= s.TimeStampUTCStart && s.TimeStampUTCStart < s.TimeStampUTCEnd &&
          s.TimeStampUTCEnd <= s.TimeStampUTCGetRewardEnd)) {
      faults.push_back(row(i) + ": its times are not ShowIcon <= Start < End <= GetRewardEnd");
    }
    if (i == 0) continue;
    const SeasonEventConfig& before = schedule[i - 1];
    // End is exclusive, so a Start equal to the End before is seamless, and even one second later
    // is a gap. A row listed after a later season shows up as an overlap.
    if (s.TimeStampUTCStart > before.TimeStampUTCEnd) {
      faults.push_back(row(i) + " starts " + std::to_string(s.TimeStampUTCStart - before.TimeStampUTCEnd) +
                       " s after the row before ends: a gap");
    } else if (s.TimeStampUTCStart < before.TimeStampUTCEnd) {
      faults.push_back(row(i) + " starts before the row before ends: an overlap");
    }
  }
  // Only the outer ends need testing here, since the loop has reported the holes between rows.
  if (schedule.front().TimeStampUTCStart > coverFrom) {
    faults.push_back("the first season starts after " + std::to_string(coverFrom) +
                     ": the years before are not covered");
  }
  if (schedule.back().TimeStampUTCEnd < coverUntil) {
    faults.push_back("the last season ends before " + std::to_string(coverUntil) + ": the years after are not covered");
  }
  return faults;
}

}  // namespace lumidell
