/*
 * Turns reward ids into changes of the player's data. An id is parsed first, then its chain
 * decides: currencies are added as amounts, anything else becomes an item in the queue. A refused
 * reward is logged and changes nothing, and the grant functions report it as false.
 * GrantRewardList passes on just the entries that were paid, so a caller can tell them from the
 * refused ones.
 */
#include "decoration/rewards/reward_grant.h"

#include <memory>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "platform/base/log.h"

namespace lumidell::rewards {
namespace {

using platform::Log;

// The amount tables of the currencies; gems have one too, used by the level rewards only.
const std::vector<int>* TableOf(const ResourceHelper& catalogue, int chain) {
  // Null means the chain is not a currency, and the grant functions use that answer to tell items
  // from amounts.
  switch (chain) {
    case kChainGold: return &catalogue.GoldItem;
    case kChainEnergy: return &catalogue.EnergyItem;
    case kChainGem: return &catalogue.GemItem;
    case kChainExp: return &catalogue.ExpItem;
    default: return nullptr;
  }
}

// `refresh`: the counters show it now; otherwise the flight that follows refreshes them as it lands.
void AddCurrency(DataController& data, int chain, int amount, bool refresh) {
  switch (chain) {
    case kChainGold: data.AddGold(amount, refresh); break;
    case kChainEnergy: data.AddEnergy(amount, refresh); break;
    case kChainGem: data.AddGem(amount, refresh); break;
    // Experience is the default case, so callers must pass a currency chain; another chain would
    // be booked as experience.
    default: data.AddEXP(amount, refresh); break;
  }
}

// A missing key and one that does not parse end alike, with nullopt and a logged error; `what`
// names the operation in the log.
std::optional<ItemIdParts> CheckedId(const std::optional<std::string>& key, const char* what) {
  std::optional<ItemIdParts> parts = key ? ParseItemId(*key) : std::nullopt;
  if (!parts) Log::Error(std::string(what) + ": refused the malformed reward id \"" + key.value_or("") + "\"");
  return parts;
}

// A positive amount not beyond `most`.
std::optional<int> CheckedAmount(const KeyValue& entry, int most, const char* what) {
  // A missing value, text that is not a number, zero and anything above `most` are all refused;
  // `most` itself is still allowed.
  const std::optional<int> amount = entry.Value ? ParseIdNumber(*entry.Value) : std::nullopt;
  if (!amount || *amount < 1 || *amount > most) {
    Log::Error(std::string(what) + ": refused the amount \"" + entry.Value.value_or("") + "\" of reward \"" +
               entry.Key.value_or("") + "\"");
    return std::nullopt;
  }
  return amount;
}

// A currency paid by its table at the id's level; false when the level lies outside the table.
bool PayTableCurrency(const RewardServices& s, const ItemIdParts& id, const std::string& rewardID, const char* what,
                      bool refresh) {
  // The table pointer is dereferenced unchecked, so call this only for a chain TableOf knows.
  const std::optional<int> amount = ResourceHelper::AmountAtLevel(*TableOf(s.catalogue, id.chain), id.level);
  if (!amount) {
    Log::Error(std::string(what) + ": refused reward \"" + rewardID + "\": level " + std::to_string(id.level) +
               " is outside its table");
    return false;
  }
  AddCurrency(s.data, id.chain, *amount, refresh);
  return true;
}

}  // namespace

// Does not check the id: callers parse it first. The status is set before the item is handed over
// to the queue.
void QueueItem(const RewardServices& s, const std::string& itemID) {
  auto item = std::make_shared<IngameItemData>(itemID, std::make_shared<Point>(0, 0), s.guids);
  item->ITEM_STATUS = ITEM_STATUS::NONE;
  s.data.AddItemInQueue(item, true);
}

bool GrantLevelReward(const RewardServices& s, const std::string& rewardID) {
  const std::optional<ItemIdParts> id = CheckedId(rewardID, "GrantLevelReward");
  if (!id) return false;
  // Gems are paid from their table here too, unlike in GrantListReward. The counters are not
  // refreshed, as the flight does that on landing.
  if (TableOf(s.catalogue, id->chain)) return PayTableCurrency(s, *id, rewardID, "GrantLevelReward", false);
  QueueItem(s, rewardID);
  return true;
}

bool GrantListReward(const RewardServices& s, const KeyValue& entry) {
  const std::optional<ItemIdParts> id = CheckedId(entry.Key, "DOClaim");
  if (!id) return false;
  // Gift lists give gems by the entry's value, not by the gem table.
  if (id->chain == kChainGem) {
    const std::optional<int> amount = CheckedAmount(entry, kMaxCurrencyAmount, "DOClaim");
    if (!amount) return false;
    AddCurrency(s.data, id->chain, *amount, true);
    return true;
  }
  // Gems have already returned above, which matters because TableOf knows them too and would pay
  // by level. For the other currencies the id's level sets the amount and the entry's value is not
  // read.
  if (TableOf(s.catalogue, id->chain)) return PayTableCurrency(s, *id, *entry.Key, "DOClaim", true);
  // The lookup comes before queueing, so an unknown id never reaches the queue. An entry queues
  // one item, whatever its value says.
  if (!s.data.GetItemDataBase(*entry.Key)) {
    Log::Error("DOClaim: refused the item \"" + *entry.Key + "\", which the game does not know");
    return false;
  }
  QueueItem(s, *entry.Key);
  return true;
}

std::vector<KeyValue> GrantRewardList(const RewardServices& s, const std::vector<KeyValue>& list) {
  std::vector<KeyValue> paid;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The limit counts entries looked at, refused ones included. A list three entries too long
    // logs one error for all 3 and stops.
    if (i >= kMaxListEntries) {
      Log::Error("DOClaim: refused " + std::to_string(list.size() - i) + " entries beyond the first " +
                 std::to_string(kMaxListEntries) + " of a reward list");
      break;
    }
    // The order of the list is kept, and an entry listed twice is granted twice.
    if (GrantListReward(s, list[i])) paid.push_back(list[i]);
  }
  return paid;
}

// Checks without granting. The item limit applies whatever the chain, so a currency id is held to
// kMaxItemCount here.
std::optional<int> GiftCount(const KeyValue& entry) {
  if (!CheckedId(entry.Key, "OnRecieveGift")) return std::nullopt;
  return CheckedAmount(entry, kMaxItemCount, "OnRecieveGift");
}

}  // namespace lumidell::rewards
