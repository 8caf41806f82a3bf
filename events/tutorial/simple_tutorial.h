#pragma once
// The general tutorial overlay, on the root of every tutorial template but the stories and the
// core-loop pictures: a dim over the screen, a speech box with the step's text, two highlight
// masks that are moved together onto the target (a hole in the dim and a ring around it), a hand
// that can loop a drag from one point to another, and one tap area that ends the step.
//
// The driver that made the copy fills it once (SetUpData / DelayDisplay, then SetUpHandDrag for
// a drill) and may place the masks again later to follow a moving target. The overlay owns
// nothing outside itself; it destroys its own object when its tap area is used.
//
// What a player (and scripted play) sees of it: the tap area is the object named kTapAreaName.
// While the masks are hidden it covers the whole screen, once they are placed it is the hole
// only (hidden altogether while a placement waits for its delay, and on drills, which end by the
// drag and have no tap area but the speech box). The hand's path is handPath().

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/routine.h"
#include "platform/engine/signal.h"

namespace lumidell::platform {
class GameObject;
class SkeletonAnimation;
class Text;
}  // namespace lumidell::platform

namespace lumidell::events {

class SimpleTutorial final : public platform::Component {
 public:
  static constexpr const char* kTapAreaName = "TutTapArea";
  static constexpr const char* kHandName = "TutHand";
  static constexpr const char* kSpeechBoxName = "TutSpeech";
  // The delay after which SetUpData(text, maskPos, callback) shows the masks.
  static constexpr double kMaskDelay = 0.2;

  // --- set by the template -----------------------------------------------------------------
  platform::Text* textMesh = nullptr;
  platform::GameObject* mask1 = nullptr;  // the hole in the dim
  platform::GameObject* mask2 = nullptr;  // the ring around the hole
  platform::SkeletonAnimation* ui_hand = nullptr;
  // The dim shown while the masks are hidden (the hole's own dim takes over once they show).
  platform::GameObject* dim = nullptr;
  platform::GameObject* tapArea = nullptr;
  platform::GameObject* speechBox = nullptr;
  // Drills end by the hinted merge: their tap area is the speech box, never the screen.
  bool drill = false;
  // Where the speech box's centre stands (world y): above the target when the target is low on
  // the screen, else below it; without a target, above unless the template says otherwise.
  double speechHighY = 1560.0;
  double speechLowY = 330.0;
  bool speechHighWithoutTarget = true;

  // --- set by the driver -------------------------------------------------------------------
  // Run by a tap on the tap area, before the overlay goes.
  std::function<void()> callback;
  // Written by SetUpHandDrag.
  platform::Vec3 StartPos;
  platform::Vec3 endPos;

  // Raised when the overlay ends itself (a tap on its tap area), after `callback` and before its
  // object goes: whoever lent it objects (a drill's board slots) takes them back here.
  platform::Signal<> onClosing;

  // Each binds the overlay to the screen and sets the text unless it is "" (the template's
  // own text stays). The first clears the tap action.
  void SetUpData(const std::string& text);
  void SetUpData(const std::string& text, std::function<void()> callback);
  // ... and places the masks on `maskPos` (world position) kMaskDelay seconds later.
  void SetUpData(const std::string& text, platform::Vec3 maskPos, std::function<void()> callback);
  // Hides both masks at once; after `delay` seconds (scaled time) shows them at `maskPos`.
  // A later call replaces a placement still waiting.
  void SetUpMaskPos(platform::Vec3 maskPos, double delay);
  // Binds, sets the text, hides both masks: a step that waits for its target.
  void DelayDisplay(const std::string& text);
  // Stores both points and starts the hand's loop: press at the start, move to the end, throw.
  void SetUpHandDrag(platform::Vec3 StartPos, platform::Vec3 endPos);
  // Bound to the tap area: the tap action when set, then the overlay destroys itself. Once only.
  void OnClick();

  // --- what scripted play and tests read -----------------------------------------------------
  bool masksShown() const;
  // Where the masks were last placed; nullopt before any placement.
  std::optional<platform::Vec3> maskPosition() const { return maskPos_; }
  // The hand's drag, once SetUpHandDrag was called.
  std::optional<std::pair<platform::Vec3, platform::Vec3>> handPath() const;
  // The world point a tap on the tap area lands on; nullopt while there is none to tap.
  std::optional<platform::Vec3> tapPoint() const;

 protected:
  void Awake() override;

 private:
  void CoverScreen();
  void Bind(const std::string& text);
  void ShowMasks(bool shown);
  void PlaceTapArea();
  void PlaceSpeech();
  platform::Routine PlaceMasksAfter(platform::Vec3 maskPos, double delay);
  platform::Routine HandLoop();

  std::optional<platform::Vec3> maskPos_;
  // What the step points at (a mask placement, waiting or done, or the hand's path).
  std::optional<platform::Vec3> target_;
  platform::RoutineHandle maskRoutine_;
  platform::RoutineHandle handRoutine_;
  bool handSet_ = false;
  bool closed_ = false;
};

}  // namespace lumidell::events
