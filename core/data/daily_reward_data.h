#pragma once
// The daily login rewards as the content sets them: one reward per day of a week, and the icons
// the reward panel shows by id. Lookups that find nothing fall back to the first entry, so a
// week or a day past the end of the content still pays something; an empty list answers null.

#include <string>
#include <string_view>
#include <vector>

#include "core/app/icon_sprite.h"
#include "core/data/key_value.h"

namespace lumidell {

struct IconData {
  std::string ID;
  IconSprite Icon;
};

struct DailyData {
  int ID = 0;                       // the week
  std::vector<KeyValue> KeyValues;  // one reward per day

  // The reward of that day; a day outside the list (negative too) gives the first. Null when
  // the list is empty.
  const KeyValue* GetDailyRewardData(int day) const;
};

struct DailyRewardDatadefault {
  std::vector<IconData> iconDatas;
  std::vector<DailyData> dailyDatas;

  // The icon of the first entry with that id; null when none.
  const IconSprite* GetIcon(std::string_view ID) const;
  // The first week with that ID, else the first week; null when there is none.
  const DailyData* GetDailyData(int week) const;
};

}  // namespace lumidell
