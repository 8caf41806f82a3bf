#pragma once
// The desktop's back key, Escape: it closes the panel on top (as its close button would), on
// the board it goes back to the rooms, and on the home screen with nothing open it asks before
// the game quits. While the input blocker is up (an animation runs) it does nothing. One per
// scene that has panels; a run without a keyboard never presses it.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::shell {

class BackKey final : public platform::Component {
 public:
  // Asked when nothing is open on the home screen; none: the key only closes panels.
  platform::WeakRef<platform::GameObject> quitQuestion;
  // The way from the board back to the rooms, pressed while the board is shown.
  std::string backToRooms = "BtnBack2Decor";
  // Full-screen ads: while one is on screen the key does nothing; they close by their own button.
  std::vector<std::string> fullScreenAds = {"AdCard", "PlenkoInterstitialAds", "PlenkoVideoAds"};

  // What the key does now; true when it did something.
  bool Press();

 protected:
  void Update() override;
};

// The question "Quit the game?" on `canvas`: its Quit button ends the run (which saves), its
// close button keeps playing. Starts hidden; named "QuitQuestion".
platform::GameObject& BuildQuitQuestion(platform::GameObject& canvas);

}  // namespace lumidell::shell
