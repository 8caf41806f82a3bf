#pragma once
// What the decoration panels ask of the home scene's heads-up display and of the parts around
// it that come later: the finish chain, the reward flights, the menus, the curtain and room
// switch, the board's and the room's presence, the tutorials, the rate-us prompt, the log-in
// prompt and log-out, and the interstitial ad. One port per role: the home scene plugs each port
// it answers into the world's parts while it is loaded, and a panel asks for just the ports it
// uses; while a port is not plugged the panels do without it (no flight, no tutorial, no ad) and
// say so where the player would notice (the log-in prompt).
//
// Rewards are granted in the save record by the panels before any flight is asked for; a flight
// only shows what was already paid.

#include <optional>
#include <string>

namespace lumidell {

namespace platform {
class GameObject;
}

class GameTask;

// The finish chain and the display's menus.
class IFinishChainHooks {
 public:
  virtual ~IFinishChainHooks() = default;
  // The player pressed a row's finish button: hand in, record, switch rooms and fly.
  virtual void OnFinishTask(const GameTask& gameTask) = 0;
  // Leave the room for the board.
  virtual void OnBtnPlayClick() = 0;
  // Redraw the display's level text.
  virtual void SetTextLevel() = 0;
  virtual void ShowAllMainMenuUI() = 0;
  virtual void HideAllMainMenuUI() = 0;
};

// The reward flights.
class IRewardHooks {
 public:
  virtual ~IRewardHooks() = default;
  // Show the flight of a reward already granted, from `from` (scattered when asked).
  virtual void FlyReward(const std::string& rewardID, platform::GameObject& from, bool scatter) = 0;
};

// The room view and the room switch.
class IRoomSwitchHooks {
 public:
  virtual ~IRoomSwitchHooks() = default;
  // Closes the curtain before a change of room, over the loading background when asked.
  virtual void ShowAnimationChangeRoom(bool showBackgroundLoading) = 0;
  // Shows that room behind the closed curtain, then opens it.
  virtual void InitRoom(int house, int room) = 0;
  // True while the player looks at the room (not the board); nullopt when there is no room view.
  virtual std::optional<bool> IsRoomOnScreen() const = 0;
  // True while the merge board is on screen.
  virtual bool IsInGamePlay() const = 0;
};

// The tutorials and the rate-us prompt.
class ITutorialHooks {
 public:
  virtual ~ITutorialHooks() = default;
  // The main tutorial's next step; true when it showed one.
  virtual bool CheckFirstMergeTutorial() = 0;
  virtual void CheckLevelUpTutorial() = 0;
  // Points the passive hint hand at the task button on screen (the board's or the display's).
  virtual void AcvitePassiveHand() = 0;
  virtual void DeAcvitePassiveHand() = 0;
  virtual void DoPassvieTutorial() = 0;
  virtual void OnOpenRateUs() = 0;
};

// The account.
class IAccountHooks {
 public:
  virtual ~IAccountHooks() = default;
  // Opens the social log-in prompt under `parent`; false when sign-in is not available.
  virtual bool OpenLoginPrompt(platform::GameObject& parent) = 0;
  virtual void LogOutSocial() = 0;
};

// The ads.
class IAdsHooks {
 public:
  virtual ~IAdsHooks() = default;
  virtual void ShowInterstitial(int trigger) = 0;
};

// Answers every role like an absent display; a base for stand-ins that record a few calls.
class NoHomeHooks : public IFinishChainHooks,
                    public IRewardHooks,
                    public IRoomSwitchHooks,
                    public ITutorialHooks,
                    public IAccountHooks,
                    public IAdsHooks {
 public:
  void OnFinishTask(const GameTask&) override {}
  void OnBtnPlayClick() override {}
  void FlyReward(const std::string&, platform::GameObject&, bool) override {}
  void SetTextLevel() override {}
  void ShowAllMainMenuUI() override {}
  void HideAllMainMenuUI() override {}
  void ShowAnimationChangeRoom(bool) override {}
  void InitRoom(int, int) override {}
  std::optional<bool> IsRoomOnScreen() const override { return std::nullopt; }
  bool IsInGamePlay() const override { return false; }
  bool CheckFirstMergeTutorial() override { return false; }
  void CheckLevelUpTutorial() override {}
  void AcvitePassiveHand() override {}
  void DeAcvitePassiveHand() override {}
  void DoPassvieTutorial() override {}
  void OnOpenRateUs() override {}
  bool OpenLoginPrompt(platform::GameObject&) override { return false; }
  void LogOutSocial() override {}
  void ShowInterstitial(int) override {}
};

}  // namespace lumidell
