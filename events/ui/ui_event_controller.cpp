/*
 * Runs the event scene's display on top of the home display's controller: it fills the counters,
 * plays the opening curtain, pays out rewards and answers the buttons. A reward is paid in two
 * stages: the data changes at once, then an icon flies and its landing callback refreshes the
 * counter or the board. Event looks up the event data anew at each use, and widgets are reached
 * through weak references, so a missing one skips its step. The start sequence fills the counters
 * and task rows before the curtain plays, and calls the tutorial check last.
 */
#include "events/ui/ui_event_controller.h"

#include <optional>
#include <utility>
#include <vector>

#include "board/drop_item_fly.h"
#include "core/app/resource_helper.h"
#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/data/game_rules.h"
#include "core/data/game_task.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "core/ports/game_analytics.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/global_timer.h"
#include "core/tools/smart_pool.h"
#include "events/battle_pass/battle_pass_panels.h"
#include "events/event_data/battle_pass_data_controller.h"
#include "events/event_data/event_data_manager.h"
#include "events/event_data/event_ports.h"
#include "events/panels/panel_level_event.h"
#include "events/panels/task_event_panel.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/buy_energy_controller.h"

namespace lumidell {
namespace {

using platform::GameObject;
using platform::Log;

// Logs the reason and returns it as an Invalid error. The reward methods call it before they
// change any data, so a refused reward leaves nothing half paid.
platform::Status Refused(const std::string& why) {
  Log::Error("UIEventController: " + why);
  return platform::Error{why, platform::ErrorKind::Invalid};
}

bool IsEventExp(int chain) {
  return chain == UIEventController::kEventExpChain || chain == UIEventController::kEventExpChainBP;
}

}  // namespace

UIEventController::UIEventController(HudServices services) : UIMainController(std::move(services), Slot::Event) {}

UIEventController::~UIEventController() = default;

// Null when no event display is registered in this world, or when the registered one is of another
// class.
UIEventController* UIEventController::Instance(const platform::World& world) {
  return dynamic_cast<UIEventController*>(world.parts().Get<IEventDisplay>());
}

// Prefers the event the manager names as current and falls back to the game event, so null means
// there is no manager. A result may still lack a record, which is why the paying code checks
// Record() as well.
BaseEventDataController* UIEventController::Event() const {
  EventDataManager* manager = EventDataManager::Instance(world());
  if (!manager) return nullptr;
  if (BaseEventDataController* current = manager->CurrentEventDataController()) return current;
  return &manager->GameEvent();
}

void UIEventController::Start() {
  UIMainController::Start();
  boardPlug_ = world().parts().Plug<IBoardDisplay>(*this);
  // The counters wear the catalogue's currency pictures.
  const ResourceHelper& catalogue = services().resources;
  // A missing badge, "Icon" child or image, or an icon without a name, leaves the picture as the
  // builder made it.
  auto show = [](const platform::WeakRef<GameObject>& badge, const IconSprite& icon) {
    GameObject* picture = badge ? badge->Find("Icon") : nullptr;
    platform::Image* image = picture ? picture->GetComponent<platform::Image>() : nullptr;
    if (image && !icon.name.empty()) icon.ShowIn(*image);
  };
  show(goCoin, catalogue.IconCoin);
  show(goGem, catalogue.IconGem);
  show(goEnergy, catalogue.IconEnergy);
  show(goExp, catalogue.IconEXP);
  (void)StartCoroutine(StartSequence());
}

// With W for kCurtainWait: the curtain closes at 0, starts to open at W, and is switched off at
// 2W, when the tutorial check follows. The references are read again after each wait, because the
// widgets may have gone meanwhile.
platform::Routine UIEventController::StartSequence() {
  SetUpUI();
  // The task rows are there from the start, so the red dots are right before the panel opens.
  if (TaskEventPanelController* tasks = TaskEventPanel.get()) tasks->SetUpData();
  ShowRideau(true);
  co_await platform::WaitForSeconds{kCurtainWait};
  HideRideau();
  // This wait has to cover the builder's "end" clip (0.6 s); a shorter one would switch the
  // curtain off in mid-fade.
  co_await platform::WaitForSeconds{kCurtainWait};
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->gameObject().SetActive(false);
  // An optional hook, run last so that the tutorial meets an open screen with its counters filled.
  if (CheckEventTutorial) CheckEventTutorial();
}

void UIEventController::SetUpUI() {
  SetTextEnergy();
  SetTextLevel();
  SetTextGold();
  SetTextGem();
  UpdateEXP(false);
  SetTextLevelEvent();
}

// Shows 0 when there is no event. Landed event EXP comes through here too, so the battle pass's
// notification is checked again after each such landing.
void UIEventController::SetTextLevelEvent() {
  const BaseEventDataController* event = Event();
  ForceUpdateText(std::to_string(event ? event->LevelEvent() : 0), {txtEventLevel.get()});
  if (BattlePassController* pass = battlePass.get()) pass->CheckBPNoti();
}

void UIEventController::ShowRideau(bool showBackgroundLoading) {
  PlaySound("sfx_transition");
  if (GameObject* back = BackgroundLoading.get()) back->SetActive(showBackgroundLoading);
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->gameObject().SetActive(true);
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    const platform::WeakRef<GameObject> text = goTextLoading;
    const platform::WeakRef<platform::SkeletonAnimation> curtain = sgRideau;
    // The callback holds weak copies and not the display itself, so it can still fire after the
    // display is destroyed.
    tweens->DelayedCall(kCurtainTextDelay, [text, curtain] {
      // Not over a curtain that has opened meanwhile.
      platform::SkeletonAnimation* shown = curtain.get();
      if (shown && shown->currentAnimation(0) == "end") return;
      if (GameObject* loading = text.get()) loading->SetActive(true);
    });
  }
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->SetAnimation(0, "start", false);
}

// Leaves the curtain object active, because "end" still has to play on it; the caller switches it
// off afterwards. Once "end" is set, a late text callback from ShowRideau sees it and does not
// bring the loading text back.
void UIEventController::HideRideau() {
  if (GameObject* back = BackgroundLoading.get()) back->SetActive(false);
  if (GameObject* loading = goTextLoading.get()) loading->SetActive(false);
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->SetAnimation(0, "end", false);
}

// --- rewards ---------------------------------------------------------------------------------------

void UIEventController::SpawnTaskReward(const GameTask& gameTask) {
  // For these two task types nothing flies and nothing is logged.
  if (gameTask.TaskType == 4 || gameTask.TaskType == 5) return;
  const BaseEventDataController* event = Event();
  const std::string eventID = std::to_string(event && event->Record() ? event->Record()->EventID : 0);
  IGameAnalytics* analytics = CloudServiceController::Instance(world());
  for (const KeyValue& reward : gameTask.Rewards) {
    const std::string id = reward.Key.value_or("");
    const std::optional<ItemIdParts> parts = ParseItemId(id);
    const auto count = reward.GetValueToInt();
    // A bad entry is logged and skipped, and the rewards after it are still shown. A count of zero
    // or less is treated as bad too.
    if (!parts || !count || *count <= 0) {
      Log::Error("UIEventController: the task reward \"" + id + "\" is not shown");
      continue;
    }
    // Shows and logs rewards without paying them. Each unit gets its own icon and its own
    // analytics entry: a gem reward with count 3 flies three icons and logs three earnings, each
    // with the GemItem amount for the id's level, or 0 if the table lacks that level.
    for (int n = 0; n < *count; ++n) {
      FlyGranted(id, gameObject(), true);
      if (!analytics) continue;
      if (parts->chain == rules::kGemChain) {
        LogEventEarnVirtualCurrency(
            *analytics, "gem", "game_event_" + eventID + "_gem_earn",
            ResourceHelper::AmountAtLevel(services().resources.GemItem, parts->level).value_or(0));
      } else if (parts->chain == rules::kEnergyChain) {
        LogEventEarnVirtualCurrency(
            *analytics, "energy", "game_event_" + eventID + "_energy_earn",
            ResourceHelper::AmountAtLevel(services().resources.EnergyItem, parts->level).value_or(0));
      }
    }
  }
}

// The showing half for rewards whose data is already paid: event EXP flies to the event level
// counter, everything else takes the home display's way.
void UIEventController::FlyGranted(const std::string& rewardID, const GameObject& spawnPosition, bool ajustSpawnPos) {
  const std::optional<ItemIdParts> id = ParseItemId(rewardID);
  if (id && IsEventExp(id->chain)) {
    GameObject* counter = txtEventLevel ? &txtEventLevel->gameObject() : nullptr;
    FlyIcon(
        rewardID, counter ? platform::WeakRef<GameObject>(*counter) : platform::WeakRef<GameObject>(),
        [](UIMainController& d) { static_cast<UIEventController&>(d).SetTextLevelEvent(); }, spawnPosition,
        ajustSpawnPos);
    return;
  }
  (void)FlyGrantedReward(rewardID, spawnPosition, ajustSpawnPos);
}

// Pays one reward and starts its flight. The home currencies and home EXP are left to the base
// class, event EXP goes to the event, and any other id becomes an item in the event's queue. An Ok
// result means the payment is made, not that the icon has landed.
platform::Status UIEventController::SpawnReward(const std::string& rewardID, const GameObject& spawnPosition,
                                                bool ajustSpawnPos) {
  const std::optional<ItemIdParts> id = ParseItemId(rewardID);
  if (!id) return Refused("reward id \"" + rewardID + "\" is not three numbers; nothing granted");
  switch (id->chain) {
    case rules::kCoinChain:
    case rules::kEnergyChain:
    case rules::kGemChain:
    case rules::kExpChain: return UIMainController::SpawnReward(rewardID, spawnPosition, ajustSpawnPos);
    default: break;
  }
  BaseEventDataController* event = Event();
  // Checked only after the home currencies have returned, so those can be paid without an event.
  if (!event || !event->Record()) return Refused("no event to pay \"" + rewardID + "\" into; nothing granted");
  if (IsEventExp(id->chain)) {
    const std::optional<int> amount = ResourceHelper::AmountAtLevel(services().resources.ExpItem, id->level);
    if (!amount) return Refused("event EXP \"" + rewardID + "\" names a level the EXP table does not cover");
    // The whole amount is added now, and the landing callback adds 0 with the flag set. The EXP is
    // therefore counted once and does not depend on the icon arriving.
    event->AddEXPEvent(*amount, false);
    GameObject* counter = txtEventLevel ? &txtEventLevel->gameObject() : nullptr;
    FlyIcon(
        rewardID, counter ? platform::WeakRef<GameObject>(*counter) : platform::WeakRef<GameObject>(),
        [](UIMainController& d) {
          auto& display = static_cast<UIEventController&>(d);
          if (BaseEventDataController* current = display.Event()) current->AddEXPEvent(0, true);
          display.SetTextLevelEvent();
        },
        spawnPosition, ajustSpawnPos);
    return platform::Status::Ok();
  }
  // Queued before the flight starts, so the item is already waiting when the landing callback asks
  // the scene to take in its queue.
  event->AddItemInQueue(std::make_shared<IngameItemData>(rewardID, nullptr, services().guids), false);
  FlyIcon(
      rewardID, GetFlyAnimationTarget(id->chain), [](UIMainController& d) { d.SpawnRewardInQueue(); }, spawnPosition,
      ajustSpawnPos);
  return platform::Status::Ok();
}

// Without an event or its scene this does nothing, and the queue is left as it is.
void UIEventController::SpawnRewardInQueue() {
  BaseEventDataController* event = Event();
  if (event && event->Scene()) event->Scene()->InitInQueueItem();
}

// Pays one battle-pass reward, then hands a matching kind to FlyBPReward. Coins and gems take
// their amount from the entry's value; energy and both kinds of EXP look theirs up by the id's
// level. A coin entry with value 200 adds 200 gold, while an energy entry with value 200 adds the
// EnergyItem amount for its level.
platform::Status UIEventController::SpawnBPReward(const KeyValue& kv, const GameObject* spawnPosition,
                                                  bool ajustSpawnPos) {
  const std::string key = kv.Key.value_or("");
  const std::optional<ItemIdParts> id = ParseItemId(key);
  if (!id) return Refused("battle-pass reward \"" + key + "\" is not three numbers; nothing granted");
  const auto amount = kv.GetValueToInt();
  // Required for every chain, even those that take their amount from a table.
  if (!amount) return Refused("battle-pass reward \"" + key + "\" has no whole-number value; nothing granted");
  DataController& data = services().data;
  const ResourceHelper& tables = services().resources;
  auto atLevel = [&](const std::vector<int>& table) { return ResourceHelper::AmountAtLevel(table, id->level); };
  BPRewardKind kind = BPRewardKind::HomeItem;
  switch (id->chain) {
    case rules::kCoinChain:
      // Zero passes: nothing is gained, but the icon still flies.
      if (*amount < 0) return Refused("a battle-pass reward never takes coins");
      data.AddGold(*amount, false);
      kind = BPRewardKind::Coins;
      break;
    case rules::kGemChain:
      if (*amount < 0) return Refused("a battle-pass reward never takes gems");
      data.AddGem(*amount, false);
      kind = BPRewardKind::Gems;
      break;
    case rules::kEnergyChain: {
      const std::optional<int> energy = atLevel(tables.EnergyItem);
      if (!energy) return Refused("battle-pass energy \"" + key + "\" names a level its table does not cover");
      data.AddEnergy(*energy, false);
      kind = BPRewardKind::Energy;
      break;
    }
    case rules::kExpChain: {
      const std::optional<int> exp = atLevel(tables.ExpItem);
      if (!exp) return Refused("battle-pass EXP \"" + key + "\" names a level its table does not cover");
      data.AddEXP(*exp, true);
      kind = BPRewardKind::Exp;
      break;
    }
    // Of the two event EXP chains, only this one is paid as event EXP here.
    case kEventExpChainBP: {
      const std::optional<int> exp = atLevel(tables.ExpItem);
      BaseEventDataController* event = Event();
      if (!exp) return Refused("battle-pass event EXP \"" + key + "\" names a level its table does not cover");
      // Both refusals stand before AddEXPEvent, so the event's EXP is untouched when either
      // applies.
      if (!event || !event->Record()) return Refused("no event to pay \"" + key + "\" into; nothing granted");
      event->AddEXPEvent(*exp, false);
      kind = BPRewardKind::EventExp;
      break;
    }
    default:
      // Every other reward, 1023 included, waits on the home board.
      data.AddItemInQueue(std::make_shared<IngameItemData>(key, nullptr, services().guids), false);
      kind = BPRewardKind::HomeItem;
      break;
  }
  FlyBPReward(key, kind, spawnPosition, ajustSpawnPos);
  return platform::Status::Ok();
}

// Only the visible half: it pays nothing, and the kind decides what is refreshed on landing and,
// for some kinds, where the icon flies. The kind has to match what was paid, or the wrong counter
// is refreshed.
void UIEventController::FlyBPReward(const std::string& rewardID, BPRewardKind kind, const GameObject* spawnPosition,
                                    bool ajustSpawnPos) {
  const std::optional<ItemIdParts> id = ParseItemId(rewardID);
  if (!id) return;
  // Without a start position the icon flies from the display's own object.
  const GameObject& from = spawnPosition ? *spawnPosition : gameObject();
  // A do-nothing default, so kinds that set no callback still hand FlyIcon one it can call.
  std::function<void(UIMainController&)> landed = [](UIMainController&) {};
  platform::WeakRef<GameObject> target = GetFlyAnimationTarget(id->chain);
  switch (kind) {
    case BPRewardKind::Coins: landed = [](UIMainController& d) { d.SetTextGold(); }; break;
    case BPRewardKind::Gems: landed = [](UIMainController& d) { d.SetTextGem(); }; break;
    case BPRewardKind::Energy: landed = [](UIMainController& d) { d.SetTextEnergy(); }; break;
    case BPRewardKind::Exp: landed = [](UIMainController& d) { d.UpdateEXP(true); }; break;
    case BPRewardKind::EventExp: {
      GameObject* counter = txtEventLevel ? &txtEventLevel->gameObject() : nullptr;
      target = counter ? platform::WeakRef<GameObject>(*counter) : platform::WeakRef<GameObject>();
      landed = [](UIMainController& d) {
        auto& display = static_cast<UIEventController&>(d);
        // Completes the AddEXPEvent(..., false) made at payment; adding 0 keeps the amount from
        // counting twice.
        if (BaseEventDataController* current = display.Event()) current->AddEXPEvent(0, true);
        display.SetTextLevelEvent();
      };
      break;
    }
    case BPRewardKind::SeasonItem: landed = [](UIMainController& d) { d.SpawnRewardInQueue(); }; break;
    // The item waits on the home board, so its icon goes to the Home button and nothing in this
    // scene needs a refresh.
    case BPRewardKind::HomeItem: target = goBtnBack; break;
  }
  FlyIcon(rewardID, target, std::move(landed), from, ajustSpawnPos);
}

// --- buttons ---------------------------------------------------------------------------------------

void UIEventController::ShowBuyEnergy() {
  if (shell::BuyEnergyController* panel = buyEnergy.get()) panel->OnShow();
}

void UIEventController::OnBtnLevelEventClick() {
  if (::lumidell::PanelLevelEventController* panel = PanelLevelEvent.get()) panel->OnShow();
}

void UIEventController::OnBtnTaskEventClick() {
  if (TaskEventPanelController* panel = TaskEventPanel.get()) panel->OnShow();
}

// Leaves for the home scene. The timers are cleared first and the game event is subscribed
// afterwards; the other way round, the clearing would drop the new subscription.
void UIEventController::OnBtnBackEventClick() {
  platform::World& w = world();
  GlobalTimer* clock = GlobalTimer::Instance(w);
  if (clock) clock->ClearTimers();
  if (SceneController* scenes = SceneController::Instance(w)) scenes->LoadScene(kHomeScene, false);
  EventDataManager* manager = EventDataManager::Instance(w);
  if (clock && manager) clock->SubcribeITimer(manager->GameEvent());
  // Drops still in flight go back to the pool, so none is left over the home screen.
  for (DropItemFly* drop : w.FindObjectsOfType<DropItemFly>()) {
    // Inactive drops are skipped, so only those still showing are sent back.
    if (drop->gameObject().activeInHierarchy()) hollern::tools::DespawnThroughPool(drop->gameObject());
  }
}

}  // namespace lumidell
