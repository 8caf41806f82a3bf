#pragma once
// The level panel and the reward panel of the home scene.
//
// The level panel shows the player's level, the experience bar towards the next level and what
// the level pays, and once enough experience is collected lets the player claim one level: the
// rewards are granted and fly out, the level rises, that level's experience is spent and the
// game is saved, so a level-up and its rewards are never lost to a crash. At the last configured
// level there is no row to read: the panel shows the level as the highest, full, with no claim.
//
// The reward panel shows a list of rewards handed to it and grants it exactly once per showing,
// either when shown or when the player presses its claim button.

#include <string>
#include <vector>

#include "core/data/key_value.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class GameObject;
class Text;
}  // namespace platform

class PanelLevelController final : public platform::Component {
 public:
  static constexpr double kBarWidth = 383.0;
  static constexpr double kBarHeight = 45.6;
  static constexpr const char* kMaxLevelText = "Highest level";

  platform::WeakRef<platform::GameObject> imgProgressBar;
  platform::WeakRef<platform::Text> txtLevel;
  platform::WeakRef<platform::Text> txtEXP;
  platform::WeakRef<platform::GameObject> BtnLevelUp;
  TemplateRef pfItemReward;
  platform::WeakRef<platform::GameObject> Contain;
  platform::WeakRef<platform::Animator> animator;

  void OnShow();
  void SetUpData();
  void OnBtnLevelUpClick();
  void OnHide();

 private:
  platform::Routine DelayClose();
  void StopPulse();
};

class RewardPanelController final : public platform::Component {
 public:
  platform::WeakRef<platform::GameObject> TaskContent;
  TemplateRef pfItem;
  std::vector<KeyValue> rewards;
  bool immediatelyClaimed = false;

  void OnShow(std::vector<KeyValue> list, bool immediately);
  // Shows a list that was granted elsewhere (a gift code's); claiming it only closes the panel.
  void ShowGranted(std::vector<KeyValue> list);
  void SetUpData(std::vector<KeyValue> list);
  void OnClaim();
  // Grants the list shown; a list already granted is not granted again.
  void DOClaim();
  void OnHide();

 private:
  bool granted_ = false;
};

PanelLevelController& BuildLevelPanel(platform::GameObject& canvas);
RewardPanelController& BuildRewardPanel(platform::GameObject& canvas);

}  // namespace lumidell
