#pragma once
// Paying the rewards the decoration panels hand out: a level's rewards, a reward list (gift
// codes and the main display's reward panel) and a room's gift box. Everything is granted in the
// save record at once; flights only show it afterwards.
//
// Reward ids come from configuration and from outside (gift codes), so each entry is checked
// before anything is paid: an id that is not three numbers, a currency level its table does not
// cover, and an amount that is not a positive number within reason are refused with a log line
// and pay nothing; the other entries of the list are still paid.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/data/game_rules.h"
#include "core/data/key_value.h"

namespace lumidell {

namespace platform {
class IGuidSource;
}

class DataController;
class ResourceHelper;

namespace rewards {

inline constexpr int kChainGold = rules::kCoinChain;
inline constexpr int kChainEnergy = rules::kEnergyChain;
inline constexpr int kChainGem = rules::kGemChain;
inline constexpr int kChainExp = rules::kExpChain;

// No configured reward or gift comes near these; anything beyond is a fault or a forgery.
inline constexpr int kMaxCurrencyAmount = 100000;
inline constexpr int kMaxItemCount = 100;
// A reward list longer than this (a gift code's, the reward panel's) pays its first entries only.
inline constexpr std::size_t kMaxListEntries = 10;

struct RewardServices {
  DataController& data;
  const ResourceHelper& catalogue;
  platform::IGuidSource& guids;
};

// A level-up reward: a currency pays its table's amount at the id's level, any other id puts one
// board item into the reward queue. False (and a log line) when the id was refused. The counters
// are not refreshed: the reward's flight does that as it lands.
bool GrantLevelReward(const RewardServices& services, const std::string& rewardID);

// One entry of a reward list: as a level reward, except that gems pay the entry's value and an
// item is one item whatever the value; an item the game does not know is refused.
bool GrantListReward(const RewardServices& services, const KeyValue& entry);

// A whole reward list, the one way gift codes and the reward panel pay: each entry as
// GrantListReward, at most kMaxListEntries of them. The entries paid, in their order.
std::vector<KeyValue> GrantRewardList(const RewardServices& services, const std::vector<KeyValue>& list);

// How many items a gift entry delivers: its value as a count; nullopt (and a log line) for a
// malformed id, or a count that is not a number from 1 to kMaxItemCount.
std::optional<int> GiftCount(const KeyValue& entry);

// Appends a new free item of that id to the reward queue, refreshing the queue button.
void QueueItem(const RewardServices& services, const std::string& itemID);

}  // namespace rewards
}  // namespace lumidell
