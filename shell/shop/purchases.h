#pragma once
// Buying a priced pack. Every grant of a pack with a price goes through IPurchaseService: the
// store approves (with a transaction id it keeps until the game consumes it), cancels or fails.
// The game grants an approved purchase once: the contents, the money spent (`user_iap_value`)
// and the transaction id reach the save in one write, and only then is the purchase consumed.
// A purchase the store still holds at the next start (the game was stopped between approval and
// consumption) is granted then, unless the save already names its transaction.
//
// On the desktop the store is TestStore: a confirmation panel of our own, which charges nothing;
// the approvals it has not seen consumed wait in "test_store.json" in the data folder.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data/iap_data.h"
#include "core/data/packs.h"

namespace lumidell {
class DataController;
namespace platform {
class IGuidSource;
}
}  // namespace lumidell

namespace lumidell::shell {

struct PurchaseRequest {
  std::string packId;
  float price = 0;
  std::string title;  // the pack's name as the player reads it
};

enum class PurchaseOutcome { Approved, Cancelled, Failed };

// One approved purchase.
class StorePurchase {
 public:
  std::string TransactionID;
  std::string PackID;
  float Price = 0;

  template <class V>
  void Fields(V& v) {
    v("TransactionID", TransactionID);
    v("PackID", PackID);
    v("Price", Price);
  }
};

class IPurchaseService {
 public:
  using Done = std::function<void(PurchaseOutcome, const StorePurchase&)>;
  virtual ~IPurchaseService() = default;
  // Asks for the pack; `done` runs once, with the purchase when approved. A second request while
  // one is open fails at once.
  virtual void Purchase(const PurchaseRequest& request, Done done) = 0;
  // The approved purchases not consumed yet, oldest first.
  virtual std::vector<StorePurchase> Unconsumed() const = 0;
  // The game has granted and saved it.
  virtual void Consume(const std::string& transactionId) = 0;
};

// The confirmation the test store shows: names the pack and its price and says that no money is
// charged; calls back with true for approve, false for cancel.
using ConfirmPurchase = std::function<void(const PurchaseRequest&, std::function<void(bool)>)>;

class TestStore final : public IPurchaseService {
 public:
  TestStore(std::filesystem::path ledgerFile, platform::IGuidSource& guids, ConfirmPurchase confirm);

  void Purchase(const PurchaseRequest& request, Done done) override;
  std::vector<StorePurchase> Unconsumed() const override;
  void Consume(const std::string& transactionId) override;

  void SetConfirm(ConfirmPurchase confirm) { confirm_ = std::move(confirm); }
  bool busy() const { return busy_; }

 private:
  class Ledger;
  platform::Status WriteLedger(const std::vector<StorePurchase>& purchases) const;

  std::filesystem::path ledgerFile_;
  platform::IGuidSource& guids_;
  ConfirmPurchase confirm_;
  bool busy_ = false;
};

// What granting a pack's contents needs; the cards fly them from their place, the background
// granter adds them to the save directly.
using GrantContents = std::function<void(const Pack& pack)>;

// Grants `purchase` once: nothing when the save already names its transaction (then it is only
// consumed); otherwise the contents, the price onto `user_iap_value`, the transaction id, a save
// and, once saved, the consumption; the player's class is asked again. False when nothing was
// granted (a known transaction, no such pack, a failed save: the store keeps it for the next
// start).
bool GrantPurchaseOnce(DataController& data, IPurchaseService& store, const StorePurchase& purchase, const Packs& table,
                       const GrantContents& grant);

// A pack's goods straight into the save: coins, gems, and every other item into the reward queue
// (energy items too, as board items).
void AddPackToSave(DataController& data, const Pack& pack);

// The background grant at start: every purchase the store still holds, from the "iap_packs"
// table, straight into the save (coins, gems, items into the reward queue).
int GrantUnconsumedPurchases(DataController& data, IPurchaseService& store, const Packs& table);

// The pack with that id; null when the table lacks it.
const Pack* FindPack(const Packs& table, const std::string& packId);
float PackPrice(const Packs& table, const std::string& packId);
// The price as the card and the store show it: "$0.99".
std::string PriceText(float price);

}  // namespace lumidell::shell
