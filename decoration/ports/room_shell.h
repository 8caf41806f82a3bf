#pragma once
// What the room view and its furniture slots ask of the game shell above them: the stack of open
// panels, the home display's curtain, menus, toast and input blocker, and the interstitial after
// a style is placed. The shell plugs its side into the world's parts as IRoomShell; where nothing
// is plugged (tests of the room alone, a scene without a display) the room goes on without it:
// panels are not stacked, nothing is shown over the room, and an opened curtain runs no step.

#include <string>

namespace lumidell {

namespace platform {
class Component;
}

// The kinds the room's panels are stacked as; the shell's panel kinds use the same numbers.
namespace room_panel {
inline constexpr int kItemDeco = 7;
inline constexpr int kChangeFurniture = 8;
inline constexpr int kSharing = 34;
}  // namespace room_panel

// The interstitial the shell may show once a style is placed.
inline constexpr int kInterstitialDecorPlaced = 3;

class IRoomShell {
 public:
  virtual ~IRoomShell() = default;
  // Puts `panel` on the stack of open panels as `kind` / takes the top entry off.
  virtual void ShowPanel(platform::Component& panel, int kind) = 0;
  virtual void HidePanel(platform::Component& panel) = 0;
  // The curtain closes (with its loading background) / opens and then runs the room view's
  // CallbackAction.
  virtual void ShowRideau(bool showBackgroundLoading) = 0;
  virtual void HideRideau() = 0;
  virtual void HideAllMainMenuUI(bool ignoreTop) = 0;
  virtual void ShowAllMainMenuUI(bool ignoreTop) = 0;
  virtual void ShowInGameNotification(const std::string& text) = 0;
  // Lets the player touch the screen again after a finish chain that will not run on.
  virtual void ReleaseInputBlocker() = 0;
  virtual void ShowInterstitial(int trigger) = 0;
};

}  // namespace lumidell
