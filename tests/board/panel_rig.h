#pragma once
// The board rig with its side panels: the information bar, the chain list and the inventory,
// built by their look, with a recording main display, a rewarded-video service whose answers a
// test delivers when it likes, and definitions of its own whose numbers the cases choose.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/board_panels_look.h"
#include "board/info_detail_controller.h"
#include "board/inventory.h"
#include "board/list_item_info_panel_controller.h"
#include "board/ports/board_screen.h"
#include "board/ports/rewarded_ads.h"
#include "core/data/config_readers.h"
#include "core/time/tool_helper.h"
#include "core/ui/gray_all_image.h"
#include "platform/engine/part_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/board/board_rig.h"

namespace lumidell::boardtest {

class RecordingScreen final : public IBoardScreen {
 public:
  void ShowInGameNotification(const std::string& text) override;
  void ShowShop(int PanelIndex) override;
  std::vector<std::string> toasts;
  std::vector<int> shops;
};

// Videos are ready unless told otherwise; with `deferred` their answers wait for Deliver().
class ScriptedAds final : public IRewardedAds {
 public:
  int GetRemainQuota(const std::string& adsName) const override;
  bool CanShowAds(const std::string& adsName, bool, bool) override;
  void ShowVideoReward(const std::string& adsName, std::function<void()> reward, std::function<void()> closed) override;
  void Deliver();
  bool ready = true;
  bool deferred = false;
  std::map<std::string, int> quota;
  std::vector<std::string> offers;
  std::vector<std::string> shown;
  std::vector<std::pair<std::function<void()>, std::function<void()>>> pending;
};

struct Definition {
  std::string id;
  int type = 1;
  int cost = 0;
  int sell = 0;
  std::string merge = "0";
  int stackRecharge = 0;
  int speedUpCost = 0;
  int dropsPerStack = 0;
  int maxStack = 1;
  int subType = 0;
  int subRecharge = 0;
  int subDrops = 0;
};

class PanelRig : public BoardRig {
 protected:
  PanelRig();
  ~PanelRig() override;

  double Now() const;
  void OpenGates(bool sell, bool gemSpeedUp);
  // A record off the board (the bar reads records only).
  ItemRef Loose(const std::string& id, ITEM_STATUS status = ITEM_STATUS::NONE);
  // The bar's buttons that show, in the bar's field order.
  std::vector<std::string> ShownButtons() const;
  static std::string TextOf(const platform::WeakRef<platform::Text>& t);
  int Events(const std::string& itemName) const;
  // A tap on a bar part's button, as the event system delivers it.
  static void Click(const platform::WeakRef<GameObject>& part);
  // One game-clock second (the clock ticks on real seconds).
  void Tick(int n = 1);

  RecordingScreen screen;
  ScriptedAds ads;
  platform::PartPlug screenPlug;
  InfoDetailController* bar = nullptr;
};

}  // namespace lumidell::boardtest
