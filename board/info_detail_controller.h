#pragma once
// The information bar under the main board: the selected item's name, what it can do now, and
// the buttons to sell it (with a five-second confirmation and an undo), to free a bubble or a
// cobweb, to open a chest, to refill a producer for gems or move its clock on with a rewarded
// video, and to open the item's merge-chain list. With nothing selected it shows an introduction.
//
// The bar is written once; what differs between the main board's bar and an event board's
// (definitions, shop page, analytics names, the reward queue, the event-only item types) is
// asked of its InfoDetailPolicy, so an event bar only brings a policy of its own.
//
// It ticks on the game clock to keep its countdowns and prices current, and writes no file:
// what it changes in the record reaches the save with the board's next periodic save.

#include <memory>
#include <string>

#include "board/handle.h"
#include "board/iitem.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_data_base.h"
#include "core/time/timer.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform
namespace ui {
class GrayAllImage;
}

class BoardController;
class DataController;
class IBoardScreen;
class IGameAnalytics;
class IRewardedAds;
class InfoDetailController;

// One hook for each point where the main and the event bars part ways.
class InfoDetailPolicy {
 public:
  virtual ~InfoDetailPolicy() = default;
  // At the start of every fill, also with no record.
  virtual void OnStartFill(InfoDetailController&, const ItemRef&) {}
  virtual std::shared_ptr<ItemDataBase> GetItemDataBase(InfoDetailController& bar, const std::string& ID) = 0;
  // Whether a video may be offered for that placement now (and the offer reported).
  virtual bool CanShowAds(InfoDetailController& bar, const std::string& adsName) = 0;
  // The placement name a video is shown under.
  virtual std::string VideoPlacement(InfoDetailController& bar, const std::string& adsName) = 0;
  // Item types that open on a timer: their price and countdown tick, the gem speed-up finishes them.
  virtual bool IsTimedOpening(ItemKind kind) const = 0;
  // After the open button: the item redraws its clock itself unless told here.
  virtual bool RedrawItemAfterOpening() const = 0;
  virtual void ShowGemShop(InfoDetailController& bar) = 0;
  virtual void ReportSpeedUpSpend(InfoDetailController& bar, int cost) = 0;
  virtual void ReportUnlockSpend(InfoDetailController& bar, bool bubble, int price) = 0;
  // The earn event of a sale (and whatever else a sale hides on that bar).
  virtual void OnSold(InfoDetailController& bar, int price) = 0;
  virtual void ReportUndoSpend(InfoDetailController& bar, int price) = 0;
  // Which of the two sell buttons an item type gets: BtnSell (producers) or BtnSell2.
  virtual bool UsesProducerSellButton(ItemKind kind) const = 0;
  // The fill of item types only this board knows, after the empty-producer part.
  virtual void FillOwnTypes(InfoDetailController&) {}
};

// The main board's answers.
class MainInfoDetailPolicy final : public InfoDetailPolicy {
 public:
  std::shared_ptr<ItemDataBase> GetItemDataBase(InfoDetailController& bar, const std::string& ID) override;
  bool CanShowAds(InfoDetailController& bar, const std::string& adsName) override;
  std::string VideoPlacement(InfoDetailController&, const std::string& adsName) override { return adsName; }
  bool IsTimedOpening(ItemKind kind) const override { return kind.IsChest(); }
  bool RedrawItemAfterOpening() const override { return true; }
  void ShowGemShop(InfoDetailController& bar) override;
  void ReportSpeedUpSpend(InfoDetailController& bar, int cost) override;
  void ReportUnlockSpend(InfoDetailController& bar, bool bubble, int price) override;
  void OnSold(InfoDetailController& bar, int price) override;
  void ReportUndoSpend(InfoDetailController& bar, int price) override;
  bool UsesProducerSellButton(ItemKind kind) const override { return kind.UsesProducerSellButton(); }
};

struct InfoDetailServices {
  IGameAnalytics& analytics;
  IRewardedAds& ads;
};

class InfoDetailController : public platform::Component, public ITimer {
 public:
  static constexpr double kAdsSpeedUpCooldown = 180.0;
  static constexpr int kConfirmSeconds = 5;
  static constexpr int kBubbleVideoCostLimit = 99;
  static constexpr const char* kAdBubble = "Ad_Bubble";
  static constexpr const char* kAdItemRecharge = "Ad_ItemRecharge";
  static constexpr const char* kSellGateTask = "0_1_9";

  InfoDetailController(BoardController& board, InfoDetailServices services,
                       std::unique_ptr<InfoDetailPolicy> policy = std::make_unique<MainInfoDetailPolicy>());
  ~InfoDetailController() override;

  // --- the bar's parts, set where the bar is built ------------------------------------------
  platform::WeakRef<platform::GameObject> BtnSell;
  platform::WeakRef<platform::GameObject> BtnUndo;
  platform::WeakRef<platform::GameObject> BtnSpeedUp;
  platform::WeakRef<platform::GameObject> btnUnlock;
  platform::WeakRef<platform::GameObject> BtnOpenChest;
  platform::WeakRef<platform::GameObject> btnRecharge;
  platform::WeakRef<platform::GameObject> BtnInfoDetail;
  platform::WeakRef<platform::GameObject> BtnInfoDetailDisable;
  platform::WeakRef<platform::GameObject> BtnSpeedUpAds;
  platform::WeakRef<platform::GameObject> btnUnlockBubbleAds;
  platform::WeakRef<platform::GameObject> BtnSellConfirm;
  platform::WeakRef<platform::GameObject> BtnSell2;
  platform::WeakRef<platform::GameObject> IntroduceText;
  platform::WeakRef<platform::GameObject> Info;
  platform::WeakRef<platform::GameObject> UndoSell;
  platform::WeakRef<platform::Text> txtInfoName;
  platform::WeakRef<platform::Text> txtInfoDes;
  platform::WeakRef<platform::Text> txtSellPreice;
  platform::WeakRef<platform::Text> txtSellPreice1;
  platform::WeakRef<platform::Text> txtSpeedUpCost;
  platform::WeakRef<platform::Text> txtUnlockCost;
  platform::WeakRef<platform::Text> txtOpenTime;
  platform::WeakRef<platform::Text> txtSpeedUpAdsCooldown;
  platform::WeakRef<platform::Text> txtBtnSpeedUpTitle;
  platform::WeakRef<platform::Text> txtbtnUnlockCooldown;
  platform::WeakRef<platform::Text> txtBtnSellConfirmCooldown;
  platform::WeakRef<ui::GrayAllImage> gaiBtnSpeedUpAds;
  platform::WeakRef<platform::Button> ButtonSpeedUpAds;

  // --- state --------------------------------------------------------------------------------
  ItemRef iid;
  std::shared_ptr<ItemDataBase> idb;
  int Cost = 0;
  int UnlockCost = 0;
  bool CanShowAds = false;
  int CoinSell = 0;
  int CountDownConfirm = 0;

  // --- operations ---------------------------------------------------------------------------
  void SetUpData(const ItemRef& record);
  void ReSetUpData(const ItemRef& record);
  void ResetData();
  void HideAllButton();
  void HideAllInfo();
  void DoCheckSpeedUpAds();

  void OnBtnInfoClick();
  void OnBtnSellClick();
  void OnBtnConfirmSellClick();
  void OnBtnUndoSellClick();
  void OnBtnBtnOpenChestClick();
  void OnBtnSpeedUpClick();
  void OnBtnSpeedAdsClick();
  void OnBtnUnlockClick();
  void OnBtnUnlockAdsClick();

  void OnTick() override;
  void OnAddTime(int) override {}

  // The gem price of finishing a period of `period` seconds that started at `stamp`: the share
  // still to run of `speedUpCost`, never below 1 (a period already over costs 1 too).
  static int SpeedUpPrice(double now, double stamp, int period, int speedUpCost);
  // The share of a period a rewarded speed-up moves a clock on, by the definition's gem price.
  static float VideoSpeedUpFactor(int speedUpCost);
  static int BubbleUnlockPrice(int cost);
  static int CobwebUnlockPrice(int cost);

  // --- what the policies reach --------------------------------------------------------------
  BoardController* board() const { return board_.get(); }
  DataController* data() const;
  IGameAnalytics& analytics() const { return services_.analytics; }
  IRewardedAds& ads() const { return services_.ads; }
  // The plugged main display; null when there is none (the policy logs what it would show).
  IBoardScreen* screen() const;
  double Now() const;
  // The text of a translation key.
  std::string Text(const std::string& key) const;

 protected:
  void Start() override;

 private:
  void Show(const platform::WeakRef<platform::GameObject>& part, bool on) const;
  bool Shown(const platform::WeakRef<platform::GameObject>& part) const;
  static void Write(const platform::WeakRef<platform::Text>& text, const std::string& value);
  IItem* ShownItem() const;
  void VideoSpeedUpOffer();
  std::string Countdown(double seconds) const;
  void ApplyVideoSpeedUp(const std::string& instanceID);
  void ApplyVideoBubble(const std::string& instanceID);

  platform::WeakRef<BoardController> board_;
  InfoDetailServices services_;
  std::unique_ptr<InfoDetailPolicy> policy_;
};

}  // namespace lumidell
