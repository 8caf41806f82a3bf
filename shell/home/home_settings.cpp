/*
 * Builds the settings panel with its download-all panel, and two gear buttons that open it, one on
 * the home screen and one above the board. The panel reaches its neighbours through what is set
 * here: a pointer to the download-all panel and a callback that shows a gift's rewards.
 */
#include "shell/home/home_settings.h"

#include <string>

#include "decoration/levels/level_panel.h"
#include "platform/anim/animator.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shell/home/home_panels.h"
#include "shell/home/ui_controller.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;

namespace {

constexpr const char* kGear = "\xE2\x9A\x99";  // gear

}  // namespace

SettingPanelController* BuildHomeSettings(GameObject& canvas, GameObject& boardView, UIController& hud,
                                          HomePanels& panels, SettingServices services) {
  platform::World& world = canvas.world();
  // Checked before anything is built, so a scene without the store is left with no half-made panel
  // and no gear that opens nothing.
  auto* preferences = world.services().Get<platform::IPreferences>();
  if (!preferences) {
    platform::Log::Error("GamePlay: no preference store; the scene has no settings");
    return nullptr;
  }
  SettingPanelController& settings = BuildSettingPanel(canvas, std::move(services));
  settings.downloadAll = &BuildDownloadAllPanel(canvas, *preferences);
  // A gift code's list is paid by its panel; the reward panel only shows it.
  const platform::WeakRef<HomePanels> home(panels);
  // The callback holds the panels weakly and looks the reward panel up when a gift arrives; if
  // either is gone, nothing is shown.
  settings.showGift = [home](const std::vector<KeyValue>& granted) {
    HomePanels* p = home.get();
    if (RewardPanelController* rewards = p ? p->rewardPanel.get() : nullptr) rewards->ShowGranted(granted);
  };

  // On the home screen: the top right corner, which slides with the top menus.
  platform::Animator* topRight = hud.AniTopRight.get();
  // Without the top right animator the gear hangs on the display's own object and does not slide
  // with the menus.
  GameObject* corner = topRight ? &topRight->gameObject() : &hud.gameObject();
  platform::Button& fromHome =
      theme::MakeButton(*corner, "btnSetting", {40.0, 0.0}, {110.0, 110.0}, "", theme::ButtonStyle::Secondary);
  // Above the board: between the task button and the storage's.
  platform::Button& fromBoard =
      theme::MakeButton(boardView, "btnSetting", {-110.0, 690.0}, {84.0, 110.0}, "", theme::ButtonStyle::Secondary);
  for (platform::Button* button : {&fromHome, &fromBoard}) {
    auto& icon = theme::Place(button->gameObject(), "Icon", {0.0, 4.0}, {64.0, 64.0}).AddComponent<platform::Image>();
    icon.SetEmoji(kGear);
    icon.SetPreserveAspect(true);
    // The picture takes no part in hit testing, which is left to the button under it.
    icon.SetRaycastTarget(false);
    button->onClick.Add(settings, [&settings] { settings.Init(); });
  }
  return &settings;
}

}  // namespace lumidell::shell
