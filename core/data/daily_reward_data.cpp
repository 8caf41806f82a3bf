/*
 * Looks up daily rewards and icons: an unknown day or week falls back to the first entry, an
 * unknown icon gives null, and the returned pointers last only until their vector changes.
 */
#include "core/data/daily_reward_data.h"

#include <algorithm>

namespace lumidell {

const KeyValue* DailyData::GetDailyRewardData(int day) const {
  if (KeyValues.empty()) return nullptr;
  // Days count from 0: with 7 rewards, day 6 is the last and day 7 gives the first.
  if (day < 0 || day >= static_cast<int>(KeyValues.size())) return &KeyValues.front();
  return &KeyValues[static_cast<std::size_t>(day)];
}

const IconSprite* DailyRewardDatadefault::GetIcon(std::string_view ID) const {
  auto it = std::find_if(iconDatas.begin(), iconDatas.end(), [&](const IconData& d) { return d.ID == ID; });
  return it == iconDatas.end() ? nullptr : &it->Icon;
}

const DailyData* DailyRewardDatadefault::GetDailyData(int week) const {
  if (dailyDatas.empty()) return nullptr;
  auto it = std::find_if(dailyDatas.begin(), dailyDatas.end(), [&](const DailyData& d) { return d.ID == week; });
  return it == dailyDatas.end() ? &dailyDatas.front() : &*it;
}

}  // namespace lumidell
