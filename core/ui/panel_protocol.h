#pragma once
// How every panel opens and closes. A panel made on demand from a template plays "Appear" when
// it starts (AppearOnStart); a panel that lives in the scene is switched on by its opener and
// shows itself through its animator's entry state. Closing plays "Disappear", then, after the
// panel's wait in scaled time (it stands still while the time scale is 0), destroys or
// deactivates the panel's object and runs the panel's follow-up.
//
// The waits, panel by panel, are the constants of panel_close below; panels with a close of
// their own (the house selection, the room view's change mode, the furniture slot, the new-room
// pop-up) keep their own timing.

#include <functional>

#include "platform/engine/component.h"

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::ui {

inline constexpr const char* kAppearState = "Appear";
inline constexpr const char* kDisappearState = "Disappear";

enum class PanelCloseAction { Destroy, Deactivate };

struct PanelCloseRule {
  double wait = 0.0;  // scaled seconds after "Disappear"
  PanelCloseAction then = PanelCloseAction::Deactivate;
};

namespace panel_close {
// Pop-ups made on demand and panels that live in the scene.
inline constexpr PanelCloseRule kPopup{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kScenePanel{0.15, PanelCloseAction::Deactivate};
// The exceptions.
inline constexpr PanelCloseRule kInformation{0.15, PanelCloseAction::Deactivate};
// The settings panel deactivates its inner panel, not its own object.
inline constexpr PanelCloseRule kSetting{0.2, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kLanguages{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kRateUs{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kFeedback{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kGiftCode{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kLogin{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kLogOut{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kVideoAds{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kCompleteRoomGift{0.2, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kSeasonEventPopup{0.15, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kBattlePass{0.15, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kBattlePassBuy{0.15, PanelCloseAction::Destroy};
inline constexpr PanelCloseRule kShop{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kEventShop{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kBuyEnergy{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kTaskPanel{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kEventTaskPanel{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kLevelPanel{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kEventLevelPanel{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kEventPanel{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kInventory{0.15, PanelCloseAction::Deactivate};
inline constexpr PanelCloseRule kChainList{0.15, PanelCloseAction::Deactivate};
}  // namespace panel_close

// Plays "Appear" on the panel's animator, if it has one.
void PlayAppear(platform::GameObject& panel);

// Plays "Disappear" on the animator of `panel` (if it has one); `rule.wait` scaled seconds later
// destroys or deactivates `target` (the panel itself unless given) and then runs `followUp`.
// A destroy is scheduled at once, so it happens even if the panel is switched off meanwhile;
// nothing runs for a panel destroyed before the wait is over.
void ClosePanel(platform::GameObject& panel, const PanelCloseRule& rule, std::function<void()> followUp = {},
                platform::GameObject* target = nullptr);

// On a template's root: plays "Appear" when the copy starts.
class AppearOnStart final : public platform::Component {
 protected:
  void Start() override;
};

}  // namespace lumidell::ui
