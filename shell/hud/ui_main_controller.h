#pragma once
// What the home display and the event displays share: the energy, level, coin and gem counters
// with their pulse, the EXP bar with its level-up signal, the energy refill countdown, the input
// blocker, and the reward operations through which the game pays the player.
//
// A reward is granted in the save record before the call returns; pop-and-fly icons then carry
// it from where it was earned to its counter, and the counter shows the record's value when an
// icon lands. The display keeps no reward state: each icon carries its own landing action, which
// does nothing once the display is gone, and a flight whose target went meanwhile still lands.
//
// The display plugs itself into the world's parts when it starts (as the main or as the event
// display), so the data, the board and the panels reach it while its scene is loaded. The
// scene places it with BuildMainHud (main_hud_builder.h), which fills the fields below.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/ports/hud_displays.h"
#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class IGuidSource;
class IRandom;
class Image;
class Text;
}  // namespace platform

namespace hollern::tools {
class SmartPool;
}

class AudioController;
class DataController;
class ResourceHelper;
class GameTask;

struct HudServices {
  DataController& data;
  // The reward tables and the icon template.
  ResourceHelper& resources;
  hollern::tools::SmartPool& pool;
  platform::IRandom& random;
  platform::IGuidSource& guids;      // instance ids of queued item rewards
  AudioController* audio = nullptr;  // silent when absent
  // The level-up tutorial's check; nothing while there are no tutorials.
  std::function<void()> checkLevelUpTutorial;
};

class UIMainController : public platform::Component, public IEventDisplay {
 public:
  // Which display slot of the world's parts this display serves.
  enum class Slot { Main, Event };

  static constexpr double kBarWidth = 211.0;  // the EXP bar when full
  static constexpr double kBarHeight = 45.6;
  static constexpr int kMaxBurstIcons = 8;

  // The services must outlive the display.
  explicit UIMainController(HudServices services, Slot slot = Slot::Main);
  ~UIMainController() override;

  // --- placed in the scene ---------------------------------------------------------------------
  platform::WeakRef<platform::Text> txtEnergy;
  platform::WeakRef<platform::Text> txtEnergyCountTime;  // shown only while energy refills
  platform::WeakRef<platform::Text> txtLevel;
  platform::WeakRef<platform::Text> txtEXP;  // left as placed
  platform::WeakRef<platform::Text> txtGold;
  platform::WeakRef<platform::Text> txtGem;
  platform::WeakRef<platform::GameObject> goExp;
  platform::WeakRef<platform::GameObject> goEnergy;
  platform::WeakRef<platform::GameObject> goCoin;
  platform::WeakRef<platform::GameObject> goGem;
  platform::WeakRef<platform::GameObject> effCanLevelUp;
  platform::WeakRef<platform::GameObject> tfInQueue;
  platform::WeakRef<platform::Image> imgProgressBar;
  platform::WeakRef<platform::GameObject> BlockUI;

  // --- counters: each shows the record's value with a pulse ------------------------------------
  void SetTextEnergy() override;
  void SetTextLevel();
  void SetTextGold() override;
  void SetTextGem() override;
  void SetTextEXP();
  // A pulse of the icon's scale, on top of whatever else moves it.
  void ForceUpdateIcon(platform::GameObject& goIcon);
  // Writes `text` into each widget with a fresh pulse (a running one is stopped first).
  void ForceUpdateText(const std::string& text, std::initializer_list<platform::Text*> texts);
  void UpdateTextEnergyCountTime(bool active, const std::string& text) override;

  // --- the input blocker ------------------------------------------------------------------------
  // The plain switch, for one caller that opens and closes in step (the energy panel).
  void ActiveBlock(bool active);
  // A hold on the blocker for a chain of steps that may end anywhere: the blocker stays up while
  // any hold lives and goes down with the last. Copies share one hold; give one to each callback
  // of the chain, and a chain whose callbacks are dropped (a flight that went with its scene)
  // releases it all the same.
  std::shared_ptr<void> HoldBlock();
  bool IsBlocking() const;

  // --- virtual operations, overridden by the home and the event displays -----------------------
  void UpdateEXP(bool playSound) override;
  virtual void SpawnTaskReward(const GameTask& gameTask);
  platform::Status SpawnReward(const std::string& rewardID, const platform::GameObject& spawnPosition,
                               bool ajustSpawnPos) override;
  // The flight of a reward already granted (by a panel that pays before it shows): the icon
  // flies to its counter, which shows the record's value when it lands.
  platform::Status FlyGrantedReward(const std::string& rewardID, const platform::GameObject& spawnPosition,
                                    bool ajustSpawnPos);
  // The board shows the items just queued.
  virtual void SpawnRewardInQueue();
  // 20 the coin, 22 the energy, 35 the gem, 36 the EXP icon, anything else the queue button.
  virtual platform::WeakRef<platform::GameObject> GetFlyAnimationTarget(int TypeItemID);
  virtual void ShowShop(int panel);
  virtual void ShowBuyEnergy();

  // --- currency bursts ------------------------------------------------------------------------
  void SpawnRewardCoin(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) override;
  void SpawnRewardGem(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) override;
  void SpawnRewardEnergy(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) override;
  void SpawnRewardEXP(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) override;

  platform::WeakRef<platform::GameObject> InQueueHolder() const override { return tfInQueue; }

 protected:
  void Start() override;
  const HudServices& services() const { return services_; }
  void PlaySound(const std::string& clip) const;
  // One icon of `iconID` from `spawnPosition` to `target`; `landed` runs once when it lands (at
  // once when the pool has no icon), and not at all once the display is gone.
  void FlyIcon(const std::string& iconID, platform::WeakRef<platform::GameObject> target,
               std::function<void(UIMainController&)> landed, const platform::GameObject& spawnPosition,
               bool ajustSpawnPos);

 private:
  // The size each counter was built with: an amount too long for its pill is drawn smaller, and
  // back at this size once it fits again.
  std::unordered_map<const platform::Text*, double> fullFontSize_;
  struct Burst;

  void FlyBurst(const Burst& burst, int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos);
  // A pooled icon under the display at the world position of `at`; null (logged) when the pool
  // has no icon to give.
  platform::GameObject* SpawnIcon(const platform::GameObject& at);
  // Wraps a landing action so it does nothing once the display is gone.
  std::function<void()> WhileAlive(std::function<void(UIMainController&)> action);
  void Pulse(platform::GameObject& object);
  void RefreshBlock();
  void ReleaseHold();

  HudServices services_;
  Slot slot_;
  platform::PartPlug plug_;
  bool blockSwitch_ = false;
  int blockHolds_ = 0;
};

}  // namespace lumidell
