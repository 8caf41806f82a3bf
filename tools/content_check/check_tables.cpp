// The lists and small tables: bubble chances, inventory prices, player levels, the shop's daily
// items, the pack tables, the player classification and the version data.

#include <algorithm>
#include <set>

#include "core/data/shop_pack_ids.h"
#include "platform/json/writer.h"
#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"

namespace lumidell::content_check {
namespace {

// Only too few entries count as a problem: each of the three lists needs at least
// kBubbleListEntries values, and a longer list passes.
void CheckBubble(const Content& content, Problems& problems) {
  const DoubleBubbleConfig& bubble = content.bubble;
  struct List {
    const char* name;
    const std::vector<int>* values;
  };
  // The lists are paired with their names by pointer, so nothing is copied and one loop can still
  // say which list is short.
  for (const List& list :
       {List{"BasePercent", &bubble.BasePercent}, List{"PerLevel", &bubble.PerLevel}, List{"Max", &bubble.Max}}) {
    if (static_cast<int>(list.values->size()) < rules::kBubbleListEntries) {
      problems.Add(text::kBubble, list.name,
                   "needs an entry for each item type 1 to 4, has " + std::to_string(list.values->size()));
    }
  }
  for (const std::string& id : bubble.NoneDropBubble) {
    // The lookup waits for the item table to be loaded; without that test a failed load would turn
    // every id here into a second, misleading problem.
    if (content.Has(text::kItems) && content.Item(id) == nullptr) {
      problems.Add(text::kBubble, id, "NoneDropBubble names an item without a definition");
    }
  }
}

// The length and the prices are checked separately: a list that is too short gets one report with
// an empty id, and the entries it does have are still checked one by one.
void CheckBuySlot(const Content& content, Problems& problems) {
  if (static_cast<int>(content.buySlot.size()) < rules::kBuySlotEntries) {
    problems.Add(text::kBuySlot, "",
                 "needs a price for every slot count up to 31 (" + std::to_string(rules::kBuySlotEntries) +
                     " entries), has " + std::to_string(content.buySlot.size()));
  }
  // The id in the report is the position in the list counted from 0, so "0" stands for the first
  // entry.
  for (std::size_t i = 0; i < content.buySlot.size(); ++i) {
    if (content.buySlot[i] <= 0) problems.Add(text::kBuySlot, std::to_string(i), "a slot price must be above 0");
  }
}

// The row at position i must hold level i + 1. For rows 1, 2, 4 the third row has i = 2 and should
// be 3, so the report says that row 3 is level 4. One missing row shifts everything behind it:
// rows 1, 3, 4 give a report for both the second and the third row.
void CheckLevels(const Content& content, Problems& problems) {
  if (content.levels.empty()) problems.Add(text::kLevels, "", "has no levels; the level bar needs a row for level 1");
  for (std::size_t i = 0; i < content.levels.size(); ++i) {
    const PlayerLevelData& row = content.levels[i];
    const std::string id = std::to_string(row.Level);
    if (row.Level != static_cast<int>(i) + 1) {
      problems.Add(text::kLevels, id,
                   "rows must run 1, 2, 3, ... in order; row " + std::to_string(i + 1) + " is level " + id);
    }
    if (row.Exp <= 0) problems.Add(text::kLevels, id, "Exp must be above 0");
    // Only the reward's id is checked here, not its count. The progress check doesn't read that
    // count either: it adds one item per level reward.
    for (const KeyValue& reward : row.Rewards) {
      std::string why;
      if (content.Has(text::kItems) && !IsValidRewardId(content, Str(reward.Key), why)) {
        problems.Add(text::kLevels, id, "reward \"" + Str(reward.Key) + "\" " + why);
      }
    }
  }
}

// The daily roll draws one free-video row (when the video slot is on), three coin rows and two
// gem rows, all of different categories, and redraws without end until it finds them.
void CheckShop(const Content& content, Problems& problems) {
  // These sets hold categories (Type_ID), not rows. Several rows of one category collapse into one
  // entry, which is what the daily roll needs counted, since it cannot use a category twice.
  std::set<int> coin;
  std::set<int> gem;
  std::set<int> ads;
  for (const ShopItemConfig& row : content.shop) {
    const std::string& id = Str(row.ID);
    if (content.Has(text::kItems) && content.Item(id) == nullptr) {
      problems.Add(text::kShop, id, "the item has no definition");
    }
    if (row.Cost.empty()) problems.Add(text::kShop, id, "has no price");
    // A row may be priced in both currencies, and its category then lands in both sets. A price
    // with an unknown kind or a bad count is reported and adds no category, so it cannot help to
    // satisfy the minimums below.
    for (const KeyValue& cost : row.Cost) {
      const std::string& kind = Str(cost.Key);
      if (kind != "Coin" && kind != "Gem") {
        problems.Add(text::kShop, id, "a price is in \"Coin\" or \"Gem\", not \"" + kind + "\"");
      } else if (!IsPositiveCount(cost.Value)) {
        problems.Add(text::kShop, id, "the " + kind + " price is not a positive number");
      } else {
        (kind == "Coin" ? coin : gem).insert(row.Type_ID);
      }
    }
    // The free-video mark is independent of the prices, so a category can be in this set and in
    // the coin or gem set as well.
    if (row.Ads == 1) ads.insert(row.Type_ID);
  }
  if (coin.size() < 3) {
    problems.Add(text::kShop, "", "needs coin rows of at least 3 categories (Type_ID) for the daily coin slots");
  }
  std::size_t gemLeft = 0;
  // Counts the gem categories that no other slot can take first, which is the worst case of the
  // roll. With coin {1, 2, 3}, gem {3, 4, 5} and ads {5}, category 3 may go to a coin slot and 5
  // to the video slot, so only 4 is left and the table is reported.
  for (int type : gem) gemLeft += (coin.count(type) == 0 && ads.count(type) == 0) ? 1 : 0;
  if (gemLeft < 2) {
    problems.Add(text::kShop, "",
                 "needs gem rows of at least 2 categories that no coin or free-video row shares, or a daily gem slot "
                 "can stay empty");
  }
  // One tier with a large enough quota is enough to turn this on, because the shop table has to
  // work for the players of every tier.
  bool videoSlot = false;
  for (const AdsSettings& tier : content.classify.adsSettingsCollection) {
    for (const AdsSetting& setting : tier.adsSettings) {
      videoSlot = videoSlot || (setting.adsName == "Ad_ShopItem" && setting.adsQuota >= rules::kFreeVideoSlotQuota);
    }
  }
  if (videoSlot && ads.empty()) {
    problems.Add(text::kShop, "", "the free-video slot is on (Ad_ShopItem quota 5 or more) but no row has Ads 1");
  }
}

// Serves both pack tables; `name` is the table that the problems are filed under.
void CheckPacks(const Content& content, Problems& problems, const char* name, const Packs& packs) {
  // A table without a list and a table with an empty list are treated alike, and the return keeps
  // the loop below from reading a list that isn't there.
  if (!packs.packs || packs.packs->empty()) {
    problems.Add(name, "", "has no packs");
    return;
  }
  std::set<std::string> ids;
  for (const Pack& pack : *packs.packs) {
    const std::string& id = Str(pack.PackID);
    if (id.empty()) problems.Add(name, "", "a pack has no PackID");
    // Empty ids go into the set too, so a second pack without an id is reported both for the
    // missing id and as a duplicate.
    if (!ids.insert(id).second) problems.Add(name, id, "the pack id is used twice");
    if (pack.Price <= 0) problems.Add(name, id, "Price must be above 0");
    if (Str(pack.PackName).empty()) problems.Add(name, id, "has no PackName");
    if (pack.Items.empty()) problems.Add(name, id, "holds nothing");
    for (const KeyValue& entry : pack.Items) {
      const std::string& key = Str(entry.Key);
      std::string why;
      // Coins, gems and the season pass entry are no board items, so they are accepted before the
      // item lookup. The order of the tests matters: IsValidRewardId runs last, and the text it
      // leaves in `why` completes the message.
      if (key != "Coin" && key != "Gem" && key != shop_packs::kSeasonPassVipItem && content.Has(text::kItems) &&
          !IsValidRewardId(content, key, why)) {
        problems.Add(name, id, "holds \"" + key + "\", which " + why);
      }
      // The count is checked for every entry, including the currencies that skipped the item
      // lookup above.
      if (!IsPositiveCount(entry.Value))
        problems.Add(name, id, "the count of \"" + key + "\" is not a positive number");
    }
  }
}

// Compares the two tables in two passes: first which ids are missing, then whether packs with the
// same id have the same content. The caller doesn't test for the tables, so the first line does.
void CheckPackTablesAgree(const Content& content, Problems& problems) {
  if (!content.iapConfig.packs || !content.iapPacks.packs) return;
  std::set<std::string> config;
  std::set<std::string> granted;
  for (const Pack& pack : *content.iapConfig.packs) config.insert(Str(pack.PackID));
  for (const Pack& pack : *content.iapPacks.packs) granted.insert(Str(pack.PackID));
  // This runs in one direction only. A pack that exists just in the second table is accepted,
  // since no pack of IAP_Config depends on it.
  for (const std::string& id : config) {
    if (granted.count(id) == 0) {
      problems.Add(text::kIapPacks, id, "the pack of IAP_Config is missing here, so a background grant gives nothing");
    }
  }
  // One table: what a card shows is what a background grant gives.
  for (const Pack& pack : *content.iapConfig.packs) {
    // Packs are matched by id, not by position, so the two tables may list them in a different
    // order. The id test comes first, so only matching packs are written out. Comparing the
    // written JSON covers all the written fields without naming them here.
    for (const Pack& twin : *content.iapPacks.packs) {
      if (Str(twin.PackID) == Str(pack.PackID) && platform::json::Write(twin) != platform::json::Write(pack)) {
        problems.Add(text::kIapPacks, Str(pack.PackID), "differs from the same pack of IAP_Config");
      }
    }
  }
}

// Every pack a card or a sale-pack role names is in the table.
void CheckShopPackIds(const Content& content, Problems& problems) {
  if (!content.iapConfig.packs) return;
  std::set<std::string> ids;
  for (const Pack& pack : *content.iapConfig.packs) ids.insert(Str(pack.PackID));
  // Reports under the pack's id and uses the role only for the wording, so each of the id lists
  // below needs just one loop.
  auto need = [&](const char* id, const char* role) {
    if (ids.count(id) == 0) problems.Add(text::kIapConfig, id, std::string("the ") + role + " pack is missing");
  };
  for (const char* id : shop_packs::kSalePacks) need(id, "sale");
  for (const char* id : shop_packs::kSeasonPacks) need(id, "season");
  for (const char* id : shop_packs::kCoinPacks) need(id, "coin");
  for (const char* id : shop_packs::kGemPacks) need(id, "gem");
  for (const char* id : shop_packs::kEventPacks) need(id, "event shop");
}

void CheckClassify(const Content& content, Problems& problems) {
  const PlayerClassifyData& data = content.classify;
  // The size is exact, so an extra threshold is as wrong as a missing one.
  if (data.moneyThreshold.size() != 3 || !std::is_sorted(data.moneyThreshold.begin(), data.moneyThreshold.end())) {
    problems.Add(text::kClassify, "moneyThreshold", "needs three spending thresholds in rising order");
  }
  if (data.TaskThresholds.size() != 3) {
    problems.Add(text::kClassify, "TaskThresholds", "needs three task ids");
  }
  // This only asks whether the tasks exist. That each threshold comes after the one before is
  // checked with the task graph in the progress check.
  for (const std::string& id : data.TaskThresholds) {
    if (content.Has(text::kTasks) && content.Task(id) == nullptr) {
      problems.Add(text::kClassify, id, "TaskThresholds names a task that does not exist");
    }
  }
  if (static_cast<int>(data.adsSettingsCollection.size()) != rules::kPlayerTiers) {
    problems.Add(text::kClassify, "adsSettingsCollection",
                 "needs one entry per tier 0 to 6, has " + std::to_string(data.adsSettingsCollection.size()));
  }
  if (static_cast<int>(data.adsFullConditions.size()) != rules::kPlayerTiers) {
    problems.Add(text::kClassify, "adsFullConditions",
                 "needs one entry per tier 0 to 6, has " + std::to_string(data.adsFullConditions.size()));
  }
  // The position in the collection is the tier number. The loop follows the real size rather than
  // kPlayerTiers, so a collection of the wrong length is still checked without reading past its
  // end.
  for (std::size_t tier = 0; tier < data.adsSettingsCollection.size(); ++tier) {
    for (const AdsSetting& setting : data.adsSettingsCollection[tier].adsSettings) {
      const std::string where = "tier " + std::to_string(tier);
      // The placement name must match exactly, including upper and lower case.
      if (std::find(rules::kAdPlacements.begin(), rules::kAdPlacements.end(), setting.adsName) ==
          rules::kAdPlacements.end()) {
        problems.Add(text::kClassify, where, "no placement is called \"" + setting.adsName + "\"");
      }
      if (setting.adsQuota < 0 || setting.adsCooldown < 0) {
        problems.Add(text::kClassify, where, "quota and cooldown of " + setting.adsName + " must not be negative");
      }
    }
  }
  for (std::size_t tier = 0; tier < data.adsFullConditions.size(); ++tier) {
    const std::string& task = Str(data.adsFullConditions[tier].Task_ID);
    if (content.Has(text::kTasks) && content.Task(task) == nullptr) {
      problems.Add(text::kClassify, "tier " + std::to_string(tier), "Task_ID \"" + task + "\" is not a task");
    }
  }
}

void CheckVersion(const Content& content, Problems& problems) {
  // The version the game requires: each part a number of at most nine digits, none empty, so
  // the game's comparison can read every part.
  const std::string& version = content.version.androidVersion;
  // `digits` counts the digits of the current part and starts again at each dot. Once `ok` turns
  // false, nothing below can make it true again.
  bool ok = !version.empty();
  std::size_t digits = 0;
  for (char c : version) {
    // A dot closes a part, so at least one digit must have come before it. This rejects ".1" and
    // the second dot of "1..2".
    if (c == '.') {
      ok = ok && digits > 0;
      digits = 0;
    } else {
      // The count goes up only when the character is a digit, because && stops at the first false
      // test. Nine digits give at most 999999999, which fits in a 32-bit int; ten might not.
      ok = ok && c >= '0' && c <= '9' && ++digits <= 9;
    }
  }
  // The last part has no dot behind it, so it is tested here. "1.2." ends with digits = 0 and
  // fails, while "1.2" ends with 1 and passes.
  ok = ok && digits > 0;
  if (!ok) problems.Add(text::kVersion, "androidVersion", "\"" + version + "\" is not numbers joined by \".\"");
}

}  // namespace

// Each check runs only if its own table was loaded, so a table that is absent isn't also reported
// as empty or short. The checks share no state, so one can be added or moved freely.
void CheckTables(const Content& content, Problems& problems) {
  if (content.Has(text::kBubble)) CheckBubble(content, problems);
  if (content.Has(text::kBuySlot)) CheckBuySlot(content, problems);
  if (content.Has(text::kLevels)) CheckLevels(content, problems);
  if (content.Has(text::kShop)) CheckShop(content, problems);
  if (content.Has(text::kIapConfig)) CheckPacks(content, problems, text::kIapConfig, content.iapConfig);
  if (content.Has(text::kIapPacks)) CheckPacks(content, problems, text::kIapPacks, content.iapPacks);
  // These two have no Has test here because they look for the pack lists themselves and return
  // when one they need is absent.
  CheckPackTablesAgree(content, problems);
  CheckShopPackIds(content, problems);
  if (content.Has(text::kClassify)) CheckClassify(content, problems);
  if (content.Has(text::kVersion)) CheckVersion(content, problems);
}

}  // namespace lumidell::content_check
