/*
 * Shows the player's currencies, EXP and level in the counters, and pays rewards into the data
 * with icons that fly to them. SpawnReward and the four burst methods change the data first and
 * only then launch icons, so a missing or interrupted icon costs the player nothing. The landing
 * callback then reads the new value from the data and refreshes the counter, and when no icon can
 * be spawned that callback runs at once. Callbacks that outlive a call hold the display weakly, so
 * one arriving after its end does nothing. The same object also owns the input blocker, which
 * combines a plain switch with a count of holds.
 */
#include "shell/hud/ui_main_controller.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/game_rules.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "core/ports/main_board.h"
#include "core/tools/smart_pool.h"
#include "decoration/item_done_task_controller.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

using platform::GameObject;
using platform::Log;
using platform::Vec3;

// Local constexpr names for the chain numbers of an item id, used as case labels when a reward is
// granted, aimed and landed. A chain outside these four is treated as a board item for the queue.
constexpr int kChainGold = rules::kCoinChain;
constexpr int kChainEnergy = rules::kEnergyChain;
constexpr int kChainGem = rules::kGemChain;
constexpr int kChainExp = rules::kExpChain;

// A pulse grows to 1.2 and shrinks back, each half taking 0.05 s, so the whole beat lasts 0.1 s.
constexpr double kPulseScale = 1.2;
constexpr double kPulseSeconds = 0.05;
constexpr const char* kLevelUpTutorialStep = "0008";
constexpr const char* kSoundLevelUpAvailable = "sfx_lv_up_available";
constexpr const char* kSoundCurrencyLanded = "sfx_gem_get";

// Logs the reason and hands the same text back as an Invalid error. Callers return it before they
// grant or show anything, so a refusal leaves the state untouched.
platform::Status Refused(const std::string& why) {
  Log::Error("UIMainController: " + why);
  return platform::Error{why, platform::ErrorKind::Invalid};
}

}  // namespace

// One member of the currency bursts: what it grants, where its icons fly and what each landing
// does.
struct UIMainController::Burst {
  // Picks the picture of the flying icon and also names the currency in the log line of a refused
  // burst.
  const char* iconID;
  platform::WeakRef<GameObject> target;
  // Pointer to the data's add method, which lets one FlyBurst serve all four currencies.
  void (DataController::*grant)(int, bool);
  // A plain function pointer, so the lambdas given here cannot capture; the display comes in as
  // the argument instead.
  void (*landed)(UIMainController&);
};

UIMainController::UIMainController(HudServices services, Slot slot) : services_(std::move(services)), slot_(slot) {}

UIMainController::~UIMainController() = default;

// The slot chosen at construction decides which interface the display is plugged as. The result is
// kept in plug_, and nothing is plugged before Start runs.
void UIMainController::Start() {
  if (slot_ == Slot::Event) {
    plug_ = world().parts().Plug<IEventDisplay>(*this);
  } else {
    plug_ = world().parts().Plug<IMainDisplay>(*this);
  }
}

// Without an audio service the display simply stays silent.
void UIMainController::PlaySound(const std::string& clip) const {
  if (services_.audio) services_.audio->PlaySoundGamePlay(clip);
}

// --- counters -------------------------------------------------------------------------------

void UIMainController::Pulse(GameObject& object) {
  // Without a tween manager there is no pulse, and the object keeps its scale.
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  if (!tweens) return;
  GameObject* pulsed = &object;
  // The way back starts from the completion of the way up, so the two halves never pull on the
  // scale together and the object ends at exactly 1.
  tweens->DOScale(object, {kPulseScale, kPulseScale, 1.0}, kPulseSeconds).OnComplete([tweens, pulsed] {
    tweens->DOScale(*pulsed, {1.0, 1.0, 1.0}, kPulseSeconds);
  });
}

void UIMainController::ForceUpdateIcon(GameObject& goIcon) { Pulse(goIcon); }

namespace {

// A counter stays on one line: an amount too long for its box is drawn smaller, never cut.
void FitOnOneLine(platform::Text& text, double full) {
  // The full size goes back in before measuring, because preferredWidth depends on the current
  // font size. With a full size of 40, a box 120 wide and a text needing 160, the result is 40 *
  // 120 / 160 = 30. A box without width yet leaves the full size in place.
  text.SetFontSize(full);
  const double room = text.gameObject().rect().width;
  const double needed = text.preferredWidth();
  if (room > 0.0 && needed > room) text.SetFontSize(full * room / needed);
}

}  // namespace

// Writes the same text into every widget given and pulses it; null entries are skipped, so callers
// can pass the result of an unset reference directly.
void UIMainController::ForceUpdateText(const std::string& text, std::initializer_list<platform::Text*> texts) {
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  for (platform::Text* widget : texts) {
    if (!widget) continue;
    GameObject& object = widget->gameObject();
    // A pulse may still be running from the previous refresh. It is killed and the scale put back
    // to 1 first, so quick refreshes do not start from a half-grown text.
    if (tweens) tweens->Kill(object);
    object.SetLocalScale({1.0, 1.0, 1.0});
    widget->SetText(text);
    // try_emplace stores the font size only the first time a widget is seen and returns that
    // stored size ever after. Reading the current size instead would make each long amount shrink
    // the next one further.
    FitOnOneLine(*widget, fullFontSize_.try_emplace(widget, widget->fontSize()).first->second);
    Pulse(object);
  }
}

void UIMainController::SetTextEnergy() {
  if (GameObject* icon = goEnergy.get()) ForceUpdateIcon(*icon);
  ForceUpdateText(std::to_string(services_.data.Energy()), {txtEnergy.get()});
}

// The level shares its badge with the EXP, so goExp pulses here too. ForceUpdateText kills the
// tweens on the level number, including the endless punch of a waiting level-up; the next
// UpdateEXP starts it again if it is still due.
void UIMainController::SetTextLevel() {
  if (GameObject* icon = goExp.get()) ForceUpdateIcon(*icon);
  ForceUpdateText(std::to_string(services_.data.Level()), {txtLevel.get()});
}

void UIMainController::SetTextGold() {
  ForceUpdateText(std::to_string(services_.data.Gold()), {txtGold.get()});
  if (GameObject* icon = goCoin.get()) ForceUpdateIcon(*icon);
}

void UIMainController::SetTextGem() {
  if (GameObject* icon = goGem.get()) ForceUpdateIcon(*icon);
  ForceUpdateText(std::to_string(services_.data.Gem()), {txtGem.get()});
}

// Only pulses the badge; the bar itself is sized by UpdateEXP.
void UIMainController::SetTextEXP() {
  if (GameObject* icon = goExp.get()) ForceUpdateIcon(*icon);
}

void UIMainController::UpdateTextEnergyCountTime(bool active, const std::string& text) {
  platform::Text* countdown = txtEnergyCountTime.get();
  if (!countdown) return;
  GameObject& object = countdown->gameObject();
  // The state is compared first, so repeated countdown updates do not switch the object again and
  // again.
  if (object.activeSelf() != active) object.SetActive(active);
  if (active) countdown->SetText(text);
}

// --- the input blocker ----------------------------------------------------------------------

void UIMainController::RefreshBlock() {
  // The blocker's visibility is always derived from the switch and the holds together, so whoever
  // changes either one must call this afterwards.
  if (GameObject* blocker = BlockUI.get()) blocker->SetActive(IsBlocking());
}

bool UIMainController::IsBlocking() const { return blockSwitch_ || blockHolds_ > 0; }

// Sets the switch only. ActiveBlock(false) does not lower the blocker while a hold is still out.
void UIMainController::ActiveBlock(bool active) {
  blockSwitch_ = active;
  RefreshBlock();
}

void UIMainController::ReleaseHold() {
  // The count stops at zero, since a negative one would swallow the next hold.
  if (blockHolds_ > 0) --blockHolds_;
  RefreshBlock();
}

// Keeps the input blocked for as long as the caller keeps the returned token or a copy of it.
// Holds add up: with two tokens out, dropping one brings the count from 2 to 1 and the blocker
// stays up.
std::shared_ptr<void> UIMainController::HoldBlock() {
  ++blockHolds_;
  RefreshBlock();
  const platform::WeakRef<UIMainController> self(*this);
  // The char exists only to give the pointer something to own; the work is in the deleter, which
  // runs when the last copy goes. It reaches the display through a weak reference, so a token may
  // outlive the display.
  return std::shared_ptr<char>(new char(0), [self](char* token) {
    delete token;
    if (UIMainController* display = self.get()) display->ReleaseHold();
  });
}

// --- EXP bar and level-up signal --------------------------------------------------------------

void UIMainController::UpdateEXP(bool playSound) {
  // Sizes the bar from the EXP and the current level's row, then starts or stops the level-up
  // signal. Without a row it returns early, leaving both the bar and the signal as they were.
  DataController& data = services_.data;
  const PlayerLevelData* row = data.GetPlayerLevelData(data.Level());
  if (!row) {
    Log::Error("UIMainController: no level row for level " + std::to_string(data.Level()) + "; the EXP bar stays");
    return;
  }
  // A row asking for no EXP is a full bar, not a division by zero.
  const double fill = row->Exp > 0 ? std::clamp(static_cast<double>(data.EXP()) / row->Exp, 0.0, 1.0) : 1.0;
  // With 30 EXP of 120 the fill is 0.25 and the bar gets a quarter of kBarWidth. EXP beyond the
  // requirement is clamped to 1, so the bar never leaves its well.
  if (platform::Image* bar = imgProgressBar.get()) bar->gameObject().SetSizeDelta({fill * kBarWidth, kBarHeight});

  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  GameObject* level = txtLevel ? &txtLevel->gameObject() : nullptr;
  // Killing the punch can leave the number at any point of its swing, hence the reset to scale 1.
  auto stopLevelPunch = [&] {
    if (!level) return;
    if (tweens) tweens->Kill(*level);
    level->SetLocalScale({1.0, 1.0, 1.0});
  };
  if (data.CanLevelUp()) {
    if (GameObject* effect = effCanLevelUp.get()) effect->SetActive(false);
    stopLevelPunch();
    // The punch loops without end, so the old one has to be stopped before this line; otherwise
    // every EXP update during a waiting level-up would add another.
    if (level && tweens) tweens->DOPunchScale(*level, {1.1, 1.1, 1.1}, 1.5, 3, 0.0).SetLoops(-1);
    if (GameObject* effect = effCanLevelUp.get()) effect->SetActive(true);
    // Asked again at each update until the tutorial step is done. The callback is optional.
    if (!data.IsDoneTutorial(kLevelUpTutorialStep) && services_.checkLevelUpTutorial) services_.checkLevelUpTutorial();
    // Plays whatever playSound says; the parameter matters only when no level-up is waiting.
    PlaySound(kSoundLevelUpAvailable);
    return;
  }
  if (playSound) PlaySound(kSoundLevelUpAvailable);
  stopLevelPunch();
  if (GameObject* effect = effCanLevelUp.get()) effect->SetActive(false);
}

// --- one reward -------------------------------------------------------------------------------

void UIMainController::SpawnTaskReward(const GameTask&) {}

// Has the board take up its queued items again; without a plugged board the item just stays in the
// data's queue.
void UIMainController::SpawnRewardInQueue() {
  if (IMainBoard* board = world().parts().Get<IMainBoard>()) board->InitInQueueItem();
}

// Maps a chain to the widget its icon flies to; anything but the four currencies goes to the
// queue's place. It is virtual, so a derived display can send icons elsewhere.
platform::WeakRef<GameObject> UIMainController::GetFlyAnimationTarget(int TypeItemID) {
  switch (TypeItemID) {
    case kChainGold: return goCoin;
    case kChainEnergy: return goEnergy;
    case kChainGem: return goGem;
    case kChainExp: return goExp;
    default: return tfInQueue;
  }
}

void UIMainController::ShowShop(int) {}

// Does nothing on the base display, although BindHud wires the buy button to it; UIController
// overrides it to open the energy panel.
void UIMainController::ShowBuyEnergy() {}

// Wraps an action for a callback that may fire late: the display is looked up at the moment of the
// call, and the action is dropped if it is gone.
std::function<void()> UIMainController::WhileAlive(std::function<void(UIMainController&)> action) {
  const platform::WeakRef<UIMainController> self(*this);
  return [self, action = std::move(action)] {
    if (UIMainController* display = self.get()) action(*display);
  };
}

// Returns an icon that surely carries an ItemDoneTaskController, or null. Callers rely on this and
// use the component without checking it.
GameObject* UIMainController::SpawnIcon(const GameObject& at) {
  const TemplateRef& icon = services_.resources.pfItemDoneTask;
  GameObject* spawned = icon ? services_.pool.Spawn(icon, gameObject()) : nullptr;
  if (!spawned || !spawned->GetComponent<ItemDoneTaskController>()) {
    Log::Warning("UIMainController: no pop-and-fly icon to show a reward with");
    // An object without the component goes back through the pool instead of staying on the screen.
    if (spawned) hollern::tools::DespawnThroughPool(*spawned);
    return nullptr;
  }
  spawned->SetPosition(at.position());
  return spawned;
}

// Grants one reward named by its id and then flies its icon. Currency chains look their amount up
// by level; other chains put the item itself into the queue. Both refusals come before the grant,
// so an error means nothing was paid.
platform::Status UIMainController::SpawnReward(const std::string& rewardID, const GameObject& spawnPosition,
                                               bool ajustSpawnPos) {
  // Reward lists come from the configuration and from the server: an id is read, never trusted.
  const std::optional<ItemIdParts> id = ParseItemId(rewardID);
  if (!id) return Refused("reward id \"" + rewardID + "\" is not three numbers; nothing granted");

  DataController& data = services_.data;
  const ResourceHelper& tables = services_.resources;
  // Stays null for a chain that is not a currency, which is how the code below tells a board item
  // from an amount.
  const std::vector<int>* table = nullptr;
  void (DataController::*grant)(int, bool) = nullptr;
  switch (id->chain) {
    case kChainGold:
      table = &tables.GoldItem;
      grant = &DataController::AddGold;
      break;
    case kChainEnergy:
      table = &tables.EnergyItem;
      grant = &DataController::AddEnergy;
      break;
    case kChainGem:
      table = &tables.GemItem;
      grant = &DataController::AddGem;
      break;
    case kChainExp:
      table = &tables.ExpItem;
      grant = &DataController::AddEXP;
      break;
    default: break;
  }
  if (table) {
    // The level comes from the id and may lie outside the table, so the lookup can come back
    // empty.
    const std::optional<int> amount = ResourceHelper::AmountAtLevel(*table, id->level);
    if (!amount) {
      return Refused("reward id \"" + rewardID + "\" names level " + std::to_string(id->level) +
                     ", which its table of " + std::to_string(table->size()) +
                     " levels does not cover; nothing granted");
    }
    (data.*grant)(*amount, false);
  } else {
    data.AddItemInQueue(std::make_shared<IngameItemData>(rewardID, nullptr, services_.guids), false);
  }
  // Must follow the grant: when no icon can be spawned, the counter is refreshed inside this call
  // and has to find the new value.
  return FlyGrantedReward(rewardID, spawnPosition, ajustSpawnPos);
}

// Shows a reward that is already in the data and grants nothing itself. It reports Ok even without
// an icon, because the counter has then been refreshed directly.
platform::Status UIMainController::FlyGrantedReward(const std::string& rewardID, const GameObject& spawnPosition,
                                                    bool ajustSpawnPos) {
  const std::optional<ItemIdParts> id = ParseItemId(rewardID);
  if (!id) return Refused("reward id \"" + rewardID + "\" is not three numbers; nothing shown");
  std::function<void(UIMainController&)> landed;
  switch (id->chain) {
    case kChainGold: landed = [](UIMainController& d) { d.SetTextGold(); }; break;
    case kChainEnergy: landed = [](UIMainController& d) { d.SetTextEnergy(); }; break;
    case kChainGem: landed = [](UIMainController& d) { d.SetTextGem(); }; break;
    case kChainExp: landed = [](UIMainController& d) { d.UpdateEXP(true); }; break;
    default: landed = [](UIMainController& d) { d.SpawnRewardInQueue(); }; break;
  }
  // Wrapped before the icon is requested because both outcomes need it: it is called here when
  // there is no icon, or handed to the icon for its landing.
  std::function<void()> onLanded = WhileAlive(std::move(landed));
  GameObject* icon = SpawnIcon(spawnPosition);
  if (!icon) {
    onLanded();  // nothing to fly: the counter shows the grant now
    return platform::Status::Ok();
  }
  icon->GetComponent<ItemDoneTaskController>()->SetUpData(rewardID, GetFlyAnimationTarget(id->chain),
                                                          std::move(onLanded), ajustSpawnPos);
  return platform::Status::Ok();
}

// Flies a picture chosen by the caller to a target of the caller's choice, with the same fallback
// as FlyGrantedReward. No data changes here.
void UIMainController::FlyIcon(const std::string& iconID, platform::WeakRef<GameObject> target,
                               std::function<void(UIMainController&)> landed, const GameObject& spawnPosition,
                               bool ajustSpawnPos) {
  std::function<void()> onLanded = WhileAlive(std::move(landed));
  GameObject* icon = SpawnIcon(spawnPosition);
  if (!icon) {
    onLanded();
    return;
  }
  icon->GetComponent<ItemDoneTaskController>()->SetUpData(iconID, std::move(target), std::move(onLanded),
                                                          ajustSpawnPos);
}

// --- currency bursts --------------------------------------------------------------------------

void UIMainController::FlyBurst(const Burst& burst, int value, const GameObject& spawnPosition, bool ajustSpawnPos) {
  // A burst pays; it never takes.
  if (value < 0) {
    platform::Log::Error("UIMainController: refused a burst of " + std::to_string(value) + " " + burst.iconID);
    return;
  }
  (services_.data.*burst.grant)(value, false);
  const int drawn = services_.random.Range(5, kMaxBurstIcons + 1);
  // Small values get one icon per piece, so 3 coins show 3 icons, while larger ones get the random
  // count. The icons are only a picture: the full value was granted above, whatever their number.
  const int icons = value < kMaxBurstIcons ? value : drawn;
  // A value of zero ends here, without an icon or a counter refresh.
  if (icons <= 0) return;
  // A single piece is never scattered, even when the caller asks for it.
  const bool scatter = value != 1 && ajustSpawnPos;
  for (int i = 0; i < icons; ++i) {
    // Copies the function pointer out of the burst, which is a temporary of the calling method and
    // is gone by the time an icon lands.
    auto landed = burst.landed;
    std::function<void()> onLanded = WhileAlive([landed](UIMainController& d) { landed(d); });
    GameObject* icon = SpawnIcon(spawnPosition);
    if (!icon) {
      onLanded();
      // Icons launched earlier in the loop still land and refresh the counter on their own.
      return;  // the pool gives none: one refresh shows the whole grant
    }
    auto* fly = icon->GetComponent<ItemDoneTaskController>();
    if (scatter) {
      // This overload takes two offset ranges, each from -0.7 to 0.7, so the icons of one burst
      // spread out.
      fly->SetUpData(burst.iconID, burst.target, std::move(onLanded), {-0.7f, 0.7f}, {-0.7f, 0.7f});
    } else {
      fly->SetUpData(burst.iconID, burst.target, std::move(onLanded), false);
    }
  }
}

// The landing callback runs once per icon, so a burst of five refreshes the counter and plays the
// sound five times.
void UIMainController::SpawnRewardCoin(int value, const GameObject& spawnPosition, bool ajustSpawnPos) {
  FlyBurst({ItemDoneTaskController::kCoin, goCoin, &DataController::AddGold,
            [](UIMainController& d) {
              d.SetTextGold();
              d.PlaySound(kSoundCurrencyLanded);
            }},
           value, spawnPosition, ajustSpawnPos);
}

void UIMainController::SpawnRewardGem(int value, const GameObject& spawnPosition, bool ajustSpawnPos) {
  FlyBurst({ItemDoneTaskController::kGem, goGem, &DataController::AddGem,
            [](UIMainController& d) {
              d.SetTextGem();
              d.PlaySound(kSoundCurrencyLanded);
            }},
           value, spawnPosition, ajustSpawnPos);
}

void UIMainController::SpawnRewardEnergy(int value, const GameObject& spawnPosition, bool ajustSpawnPos) {
  FlyBurst({ItemDoneTaskController::kEnergy, goEnergy, &DataController::AddEnergy,
            [](UIMainController& d) {
              d.SetTextEnergy();
              d.PlaySound(kSoundCurrencyLanded);
            }},
           value, spawnPosition, ajustSpawnPos);
}

void UIMainController::SpawnRewardEXP(int value, const GameObject& spawnPosition, bool ajustSpawnPos) {
  FlyBurst({ItemDoneTaskController::kEXP, goExp, &DataController::AddEXP,
            [](UIMainController& d) {
              d.SetTextEXP();
              // UpdateEXP(true) brings its own sound, so this burst does not play the landing
              // sound of the other three. It also starts the level-up signal once the new EXP
              // suffices.
              d.UpdateEXP(true);
            }},
           value, spawnPosition, ajustSpawnPos);
}

}  // namespace lumidell
