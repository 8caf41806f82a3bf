#pragma once
// What the home scene's panels and display ask of the main tutorial driver, which lives above
// them. The driver plugs itself into the world's parts under this port while its scene is
// loaded; while nothing is plugged no step shows and the hint hand stays hidden.

#include <string>

#include "platform/engine/geometry.h"

namespace lumidell {

class IMainTutorial {
 public:
  virtual ~IMainTutorial() = default;
  // The story; true when it was shown.
  virtual bool CheckFirstTutorial() = 0;
  // The next step of the chain; true when one was shown or scheduled.
  virtual bool CheckFirstMergeTutorial() = 0;
  virtual void CheckInventoryTutorial() = 0;
  // The hint on the play button with an already translated text.
  virtual void BtnPlayTutorial(const std::string& txt) = 0;
  // The core-loop picture.
  virtual void TutCoreLoop() = 0;
  virtual void CheckLevelUpTutorial() = 0;
  // The passive hint hand at a world position; hidden again by DeAcvitePassiveHand.
  virtual void AcvitePassiveHand(platform::Vec3 position) = 0;
  virtual void DeAcvitePassiveHand() = 0;
};

}  // namespace lumidell
