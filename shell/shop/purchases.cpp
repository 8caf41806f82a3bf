/*
 * Carries a priced pack from approval to the player's save. Purchase asks for confirmation, writes
 * the approved purchase to a ledger file and then reports it. GrantPurchaseOnce finds the pack,
 * hands out its contents, records the transaction in the save and calls Consume, which takes the
 * purchase off the ledger. The save is written before the ledger entry goes, so after a stop
 * between the two the transaction is recognised and not granted again.
 */
#include "shell/shop/purchases.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/data/data_controller.h"
#include "core/data/game_data_event.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "core/data/shop_pack_ids.h"
#include "core/ports/player_classify.h"
#include "platform/base/file_io.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace lumidell::shell {

namespace {

using platform::Log;

class LedgerRecord {
 public:
  std::vector<StorePurchase> Unconsumed;

  template <class V>
  void Fields(V& v) {
    v("Unconsumed", Unconsumed);
  }
};

bool Named(const IAPData& shop, const std::string& transactionId) {
  return std::find(shop.GrantedPurchases.begin(), shop.GrantedPurchases.end(), transactionId) !=
         shop.GrantedPurchases.end();
}

}  // namespace

// Entries without an id are passed over and the first match wins. The pointer leads into the
// table's own list, so it must not be kept past the table or a change of that list.
const Pack* FindPack(const Packs& table, const std::string& packId) {
  if (!table.packs) return nullptr;
  for (const Pack& pack : *table.packs) {
    if (pack.PackID && *pack.PackID == packId) return &pack;
  }
  return nullptr;
}

float PackPrice(const Packs& table, const std::string& packId) {
  const Pack* pack = FindPack(table, packId);
  return pack ? pack->Price : 0.0F;
}

// 0.99F widens to about 0.9900000095 and prints as $0.99. snprintf ends the text within the 32
// bytes, so a huge price is cut short.
std::string PriceText(float price) {
  char text[32];
  std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(price));
  return text;
}

TestStore::TestStore(std::filesystem::path ledgerFile, platform::IGuidSource& guids, ConfirmPurchase confirm)
    : ledgerFile_(std::move(ledgerFile)), guids_(guids), confirm_(std::move(confirm)) {}

std::vector<StorePurchase> TestStore::Unconsumed() const {
  auto bytes = platform::ReadFileBytes(ledgerFile_);
  if (!bytes) return {};
  LedgerRecord ledger;
  if (auto read = platform::json::ReadFull(*bytes, ledger); !read) {
    Log::Error("TestStore: " + ledgerFile_.filename().string() + " is unreadable: " + read.message());
    return {};
  }
  return ledger.Unconsumed;
}

platform::Status TestStore::WriteLedger(const std::vector<StorePurchase>& purchases) const {
  LedgerRecord ledger;
  ledger.Unconsumed = purchases;
  return platform::WriteFileAtomic(ledgerFile_, platform::json::Write(ledger));
}

void TestStore::Purchase(const PurchaseRequest& request, Done done) {
  if (busy_ || !confirm_) {
    Log::Warning("TestStore: \"" + request.packId +
                 "\" refused: " + (busy_ ? "a purchase is open" : "no confirmation"));
    if (done) done(PurchaseOutcome::Failed, StorePurchase{});
    return;
  }
  // Set before confirm_ runs, since that may answer within the call, as ConfirmInScene does when
  // there is no panel. Set afterwards, the flag would stay true and later purchases would be
  // refused.
  busy_ = true;
  auto shared = std::make_shared<Done>(std::move(done));
  confirm_(request, [this, request, shared](bool approved) {
    // Cleared first, so that the callback may start the next purchase. Done is then taken out of
    // the shared pointer, which leaves it empty for other copies of this lambda, so a second
    // answer reports nothing.
    busy_ = false;
    Done finish = std::move(*shared);
    *shared = nullptr;
    if (!finish) return;
    if (!approved) {
      Log::Info("TestStore: \"" + request.packId + "\" cancelled");
      finish(PurchaseOutcome::Cancelled, StorePurchase{});
      return;
    }
    StorePurchase purchase{
        .TransactionID = "test-" + guids_.NewGuid(), .PackID = request.packId, .Price = request.price};
    // The purchase is on disk before Approved is reported, so if the game stops during the grant,
    // the next start still finds it. A failed write ends as Failed with an empty purchase.
    std::vector<StorePurchase> held = Unconsumed();
    held.push_back(purchase);
    if (auto written = WriteLedger(held); !written) {
      Log::Error("TestStore: \"" + request.packId + "\" failed: " + written.message());
      finish(PurchaseOutcome::Failed, StorePurchase{});
      return;
    }
    Log::Info("TestStore: \"" + request.packId + "\" approved as " + purchase.TransactionID);
    finish(PurchaseOutcome::Approved, purchase);
  });
}

void TestStore::Consume(const std::string& transactionId) {
  std::vector<StorePurchase> held = Unconsumed();
  const auto end = std::remove_if(held.begin(), held.end(),
                                  [&](const StorePurchase& p) { return p.TransactionID == transactionId; });
  if (end == held.end()) return;
  held.erase(end, held.end());
  if (auto written = WriteLedger(held); !written) Log::Error("TestStore: consuming failed: " + written.message());
}

bool GrantPurchaseOnce(DataController& data, IPurchaseService& store, const StorePurchase& purchase, const Packs& table,
                       const GrantContents& grant) {
  GameData& save = data.GetGameData();
  if (!save.IAPData || purchase.TransactionID.empty()) return false;
  if (Named(*save.IAPData, purchase.TransactionID)) {
    store.Consume(purchase.TransactionID);
    return false;
  }
  const Pack* pack = FindPack(table, purchase.PackID);
  // Not consumed: the purchase stays with the store and can be granted once the table has the
  // pack.
  if (!pack) {
    Log::Error("Shop: the purchase " + purchase.TransactionID + " names no pack \"" + purchase.PackID + "\"");
    return false;
  }
  if (grant) grant(*pack);
  // The price comes from the approved purchase and not from the pack, so a later change of the
  // table does not alter the sum recorded.
  save.user_iap_value += purchase.Price;
  save.IAPData->GrantedPurchases.push_back(purchase.TransactionID);
  data.PlayerClassify().GetPlayerClassifyLevel();
  if (auto saved = data.SaveData(false); !saved) {
    Log::Error("Shop: the purchase " + purchase.TransactionID + " was not saved: " + saved.message());
    return true;
  }
  store.Consume(purchase.TransactionID);
  Log::Info("Shop: granted " + purchase.PackID + " (" + purchase.TransactionID + ")");
  return true;
}

void AddPackToSave(DataController& data, const Pack& pack) {
  for (const KeyValue& item : pack.Items) {
    // A missing key reads as empty and a missing count as 0, and counts of 0 or less are skipped.
    // Coins, gems and the season pass are matched before the item lookup.
    const std::string key = item.Key.value_or("");
    const int count = item.GetValueToInt().value_or(0);
    if (count <= 0) continue;
    if (key == "Coin") {
      data.AddGold(count, true);
    } else if (key == "Gem") {
      data.AddGem(count, true);
    } else if (key == shop_packs::kSeasonPassVipItem) {
      GameDataEvent* season = data.GetGameData().CurrentGameSeasonEvent.get();
      if (season && season->BattlePassData) {
        season->BattlePassData->IsUnlockVIP = true;
      } else {
        Log::Error("Shop: the season pass's VIP track was bought without a season record");
      }
    } else if (ParseItemId(key) && data.GetItemDataBase(key)) {
      // One record for each piece: a count of 3 queues three records, each with its own point.
      for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<IngameItemData>(key, std::make_shared<Point>(0, 0), data.Guids());
        record->ITEM_STATUS = ITEM_STATUS::NONE;
        data.AddItemInQueue(record, true);
      }
    } else {
      Log::Warning("Shop: the pack item \"" + key + "\" is not an item; left out");
    }
  }
}

int GrantUnconsumedPurchases(DataController& data, IPurchaseService& store, const Packs& table) {
  int granted = 0;
  // The list is a copy, so Consume may change the store's purchases during the loop. With three
  // purchases held, one of them already named in the save and two granted now, the result is 2.
  for (const StorePurchase& purchase : store.Unconsumed()) {
    const bool done =
        GrantPurchaseOnce(data, store, purchase, table, [&data](const Pack& pack) { AddPackToSave(data, pack); });
    if (done) ++granted;
  }
  return granted;
}

}  // namespace lumidell::shell
