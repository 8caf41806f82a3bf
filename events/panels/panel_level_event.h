#pragma once
// The event level panel: the event level with its EXP bar, the rewards the next level adds
// (greyed) and those collected so far. It grants nothing; opening it applies a level-up that
// is due. Past the last configured level it shows a final view with the last rewards and the
// run's remaining time, which reads "txt_finish" once the three days are over.

#include <functional>

#include "core/time/timer.h"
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

class BaseEventDataController;

class PanelLevelEventController final : public platform::Component, public ITimer {
 public:
  static constexpr double kBarWidth = 383.0;
  static constexpr double kBarHeight = 45.6;
  static constexpr double kOpenCheckDelay = 0.4;  // real time

  // The normal view.
  platform::WeakRef<platform::GameObject> goNomal;
  platform::WeakRef<platform::GameObject> imgProgressBar;
  platform::WeakRef<platform::Text> txtLevel;
  platform::WeakRef<platform::Text> txtEXP;
  platform::WeakRef<platform::GameObject> ContainNext;
  platform::WeakRef<platform::GameObject> ContainCurrent;
  platform::WeakRef<platform::GameObject> noCurrentItem;
  // The final view.
  platform::WeakRef<platform::GameObject> goMax;
  platform::WeakRef<platform::Text> txtLevelMax;
  platform::WeakRef<platform::GameObject> ContainCurrentMax;
  platform::WeakRef<platform::Text> txtTimeRemain;
  TemplateRef pfItemReward;
  platform::WeakRef<platform::Animator> animator;
  // The scene's event tutorial check, run kOpenCheckDelay after the panel opens.
  std::function<void()> CheckEventTutorial;

  void OnShow();
  void SetUpData();
  void OnTick() override;
  void OnAddTime(int) override {}
  void OnHide();

 protected:
  void OnDisable() override;

 private:
  platform::Routine DelayClose();
  BaseEventDataController* Event() const;
  void Subscribe(bool on);
};

PanelLevelEventController& BuildPanelLevelEvent(platform::GameObject& canvas);

}  // namespace lumidell
