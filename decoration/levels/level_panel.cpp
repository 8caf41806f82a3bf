/*
 * Shows the player's level with its progress and rewards, claims the next level, and shows reward
 * lists in a second panel. Both panels rebuild their cells from scratch at each showing and get
 * the services for granting from RewardServicesOf. A level claim pays the rewards, raises the
 * level, takes off its cost, saves and then closes. The reward panel instead keeps a flag that
 * limits each showing to one grant, whether that comes from opening it or from the claim button.
 */
#include "decoration/levels/level_panel.h"

#include <algorithm>

#include "board/display_item.h"
#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "core/ui/panel_protocol.h"
#include "decoration/panel_parts.h"
#include "decoration/ports/home_hooks.h"
#include "decoration/rewards/reward_grant.h"
#include "platform/anim/animator.h"
#include "platform/base/check.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

namespace {

// Gives services only when player data, catalogue and id source are all there, so callers have one
// thing to test. It is asked again for each claim and the result is not stored.
std::optional<rewards::RewardServices> RewardServicesOf(platform::World& world) {
  DataController* data = DataController::Instance(world);
  const ResourceHelper* catalogue = ResourceHelper::Instance(world);
  auto* guids = world.services().Get<platform::IGuidSource>();
  if (!data || !catalogue || !guids) return std::nullopt;
  return rewards::RewardServices{*data, *catalogue, *guids};
}

}  // namespace

// --- level panel ---------------------------------------------------------------------------------

void PanelLevelController::OnShow() {
  gameObject().SetActive(true);
  SetUpData();
}

// The pulse loops without end, so it has to be killed by hand. Killing it can leave the text at
// any size in between, hence the reset to 1.
void PanelLevelController::StopPulse() {
  platform::Text* level = txtLevel.get();
  if (!level) return;
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) tweens->Kill(level->gameObject());
  level->gameObject().SetLocalScale({1.0, 1.0, 1.0});
}

void PanelLevelController::SetUpData() {
  platform::World& w = world();
  DataController* data = DataController::Instance(w);
  if (!LUMIDELL_CHECK(data != nullptr, "the level panel shows the data controller's level")) return;
  const PlayerLevelData* row = data->GetPlayerLevelData(data->Level());
  // No row means there is no further level, and a cost of zero cannot be divided by; both show a
  // full bar. Otherwise 30 of 120 gives 0.25, and 150 of 120 is capped at 1 while the text still
  // reads 150/120.
  const double p = row && row->Exp > 0 ? std::min(1.0, static_cast<double>(data->EXP()) / row->Exp) : 1.0;
  if (GameObject* bar = imgProgressBar.get()) bar->SetSizeDelta({p * kBarWidth, kBarHeight});
  if (platform::Text* level = txtLevel.get()) level->SetText(std::to_string(data->Level()));
  if (platform::Text* exp = txtEXP.get()) {
    exp->SetText(row ? std::to_string(data->EXP()) + "/" + std::to_string(row->Exp) : kMaxLevelText);
  }
  // Stops the old pulse first, so that repeated set-ups do not stack pulses and a level that can
  // no longer be claimed stops pulsing.
  StopPulse();
  const bool canLevelUp = row && data->CanLevelUp();
  if (canLevelUp) {
    if (platform::Text* level = txtLevel.get()) {
      if (platform::TweenManager* tweens = platform::TweenManager::Of(w)) {
        tweens->DOPunchScale(level->gameObject(), {1.1, 1.1, 1.1}, 1.5, 3, 0.0).SetLoops(-1);
      }
    }
    // The tutorial is asked for only while there is a level to claim and it has not been done yet.
    if (!data->IsDoneTutorial("0008")) {
      if (ITutorialHooks* tutorials = deco_panels::Tutorials(w)) tutorials->CheckLevelUpTutorial();
    }
  }
  SetActive(BtnLevelUp, canLevelUp);

  GameObject* contain = Contain.get();
  if (!LUMIDELL_CHECK(contain != nullptr, "the level panel's builder gives it its reward row")) return;
  // Clearing comes before the early return, so the rewards of the previous level also vanish once
  // the highest level is reached.
  deco_panels::ClearChildren(*contain);
  if (!row || !pfItemReward) return;
  const ResourceHelper* catalogue = ResourceHelper::Instance(w);
  for (const KeyValue& reward : row->Rewards) {
    GameObject& cell = pfItemReward->Instantiate(w, contain, "Reward");
    if (auto* item = cell.GetComponent<DisplayItem>()) {
      // A reward without a key still gets a cell. OnBtnLevelUpClick finds cells by counting
      // rewards, so the two orders must stay equal.
      const std::string id = reward.Key.value_or("");
      item->SetUpData(catalogue ? catalogue->GetIconSprite(id) : IconSprite{}, deco_panels::Translate(w, id),
                      deco_panels::kFitIcons);
    }
  }
  deco_panels::LayOutRow(*contain, 24.0);
}

void PanelLevelController::OnBtnLevelUpClick() {
  // Hidden before anything else, so a second press cannot claim again while the panel is closing.
  SetActive(BtnLevelUp, false);
  platform::World& w = world();
  DataController* data = DataController::Instance(w);
  if (!LUMIDELL_CHECK(data != nullptr, "the level panel claims levels in the data controller")) return;
  const PlayerLevelData* row = data->GetPlayerLevelData(data->Level());
  // A press that comes without a level to claim (the highest level, or a tutorial's press)
  // changes nothing.
  if (!row || !data->CanLevelUp()) {
    Log::Warning("OnBtnLevelUpClick: no level to claim at level " + std::to_string(data->Level()));
    return;
  }
  // Copied before the level changes. The cost taken off below must be that of the level being
  // left, and a lookup after SetLevel would find the next row.
  const PlayerLevelData claimed = *row;
  const std::optional<rewards::RewardServices> services = RewardServicesOf(w);
  IRewardHooks* flights = deco_panels::Rewards(w);
  GameObject* contain = Contain.get();
  int cell = 0;
  for (const KeyValue& reward : claimed.Rewards) {
    const std::string id = reward.Key.value_or("");
    const bool granted = services && rewards::GrantLevelReward(*services, id);
    GameObject* from = contain ? contain->GetChild(cell) : nullptr;
    // Every paid reward flies, from its cell or else from the panel: the flight shows it.
    if (granted && flights) flights->FlyReward(id, from ? *from : gameObject(), true);
    // Counts rewards that were not granted too, so the next one still flies from its own cell.
    ++cell;
  }
  // The level goes up first, then its cost comes off and the surplus stays: level 4 with 150
  // points and a cost of 120 becomes level 5 with 30. The level text and the user property follow,
  // as they need the new level.
  data->SetLevel(data->Level() + 1);
  data->AddEXP(-claimed.Exp, true);
  if (IFinishChainHooks* chain = deco_panels::FinishChain(w)) chain->SetTextLevel();
  if (AudioController* audio = AudioController::Instance(w)) audio->PlaySoundGamePlay("sfx_lv_up");
  if (CloudServiceController* cloud = CloudServiceController::Instance(w)) {
    cloud->FASetUserProperty("PlayerLevel", std::to_string(data->Level()));
  }
  // Runs after the level change so that the tasks are checked against the new level. A failure is
  // logged and does not stop the save.
  if (platform::Status opened = data->ReCheckGameTask(); !opened.ok()) {
    Log::Error("OnBtnLevelUpClick: " + opened.message());
  }
  // Saved last, so that rewards, level, points and tasks go in together. If it fails, the level-up
  // still stands in memory.
  if (platform::Status saved = data->SaveData(false); !saved.ok()) {
    Log::Error("OnBtnLevelUpClick: the level-up was not saved: " + saved.message());
  }
  OnHide();
}

// The panel stays active here; nobody waits for the routine, which switches it off later.
void PanelLevelController::OnHide() { (void)StartCoroutine(DelayClose()); }

platform::Routine PanelLevelController::DelayClose() {
  if (platform::Animator* player = animator.get()) player->Play(ui::kDisappearState);
  // The object must stay active during this wait or the closing animation would not be seen.
  co_await platform::WaitForSeconds{ui::panel_close::kLevelPanel.wait};
  StopPulse();
  gameObject().SetActive(false);
}

// --- reward panel --------------------------------------------------------------------------------

void RewardPanelController::OnShow(std::vector<KeyValue> list, bool immediately) {
  immediatelyClaimed = immediately;
  granted_ = false;
  gameObject().SetActive(true);
  SetUpData(std::move(list));
  if (immediatelyClaimed) DOClaim();
}

// For rewards the player already has: both flags are set, so the claim button only closes the
// panel.
void RewardPanelController::ShowGranted(std::vector<KeyValue> list) {
  immediatelyClaimed = true;
  granted_ = true;
  gameObject().SetActive(true);
  SetUpData(std::move(list));
}

void RewardPanelController::SetUpData(std::vector<KeyValue> list) {
  // Stored before the checks, so the rewards can still be claimed when there is no list object or
  // cell template to show them.
  rewards = std::move(list);
  GameObject* content = TaskContent.get();
  if (!LUMIDELL_CHECK(content != nullptr, "the reward panel's builder gives it its list")) return;
  deco_panels::ClearChildren(*content);
  if (!pfItem) return;
  platform::World& w = world();
  const ResourceHelper* catalogue = ResourceHelper::Instance(w);
  for (const KeyValue& reward : rewards) {
    GameObject& cell = pfItem->Instantiate(w, content, "Reward");
    if (auto* item = cell.GetComponent<DisplayItem>()) {
      const std::string id = reward.Key.value_or("");
      // The cell's text is the reward's value, not its translated name as in the level panel; a
      // missing value shows as empty.
      item->SetUpData(catalogue ? catalogue->GetIconSprite(id) : IconSprite{}, reward.Value.value_or(""),
                      deco_panels::kFitIcons);
    }
  }
  deco_panels::LayOutRow(*content, 24.0);
}

// Closes in both cases and grants only if opening the panel has not done so.
void RewardPanelController::OnClaim() {
  OnHide();
  if (!immediatelyClaimed) DOClaim();
}

void RewardPanelController::DOClaim() {
  if (granted_) return;
  // Set before the grant, so another call during the same showing grants nothing more.
  granted_ = true;
  const std::optional<rewards::RewardServices> services = RewardServicesOf(world());
  if (!services) {
    Log::Error("DOClaim: no player data to grant the rewards to");
    return;
  }
  (void)rewards::GrantRewardList(*services, rewards);
}

// Closes at once, with no animation to wait for.
void RewardPanelController::OnHide() { gameObject().SetActive(false); }

}  // namespace lumidell
