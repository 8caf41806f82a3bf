#pragma once
// The guided tutorials of the event boards: the limited-time event's (Event1TutorialController)
// and the season's with its battle pass (EventSeasonHalloweenTutorialController), both on one
// base that runs the chain of event_tutorial_chain.h. The event display, the event task and
// level panels and the event board's items call it; it shows at most one overlay at a time and
// records each step it ends once in the player's tutorial list, which saves at once.
//
// Board slots that a drill lifts above its overlay always go back under the board before that
// overlay goes, whatever ends it: the hinted merge, a tap, the next step, the scene going.

#include <memory>
#include <string>
#include <vector>

#include "board/ports/board_hooks.h"
#include "core/tools/point.h"
#include "core/tools/template.h"
#include "events/tutorial/event_tutorial_chain.h"
#include "events/tutorial/tutorial_overlay_state.h"
#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class DataController;
class GameplayEventController;
class ResourceHelper;
class TaskEvent1ItemController;
class UIEventController;

namespace platform {
class GameObject;
}

namespace events {

class EventTutorial : public platform::Component {
 public:
  static constexpr double kPassStepWait = 0.4;  // scaled time

  ~EventTutorial() override;

  // The event tutorial of the scene; null while there is none.
  static EventTutorial* Instance(const platform::World& world);

  platform::WeakRef<platform::GameObject> goTut;
  platform::WeakRef<platform::GameObject> CanvasContain;
  platform::WeakRef<UIEventController> display;
  std::string CurrentTut;

  // Runs the chain: shows the first unrecorded step when its condition holds.
  virtual void CheckTutorial();
  // After a merge, a producer tap, a recipe drop or an oven's opening: closes a finished drill
  // or tap step and checks again.
  virtual void ReCheckMergeTut(const ItemRef& iid);

  // Slots back under the board, then the overlay on screen destroyed (when it still exists).
  void CloseOverlay();
  // The step whose overlay is on screen: its id ("CoreLoop" for the loop picture); "none" when
  // no overlay is up, "several" when more than one is.
  std::string ShownStep() const;
  std::size_t LiftedSlots() const { return lifted_.size(); }
  EventTutorialKind kind() const { return kind_; }

 protected:
  explicit EventTutorial(EventTutorialKind kind);
  void Start() override;
  void OnDestroy() override;

  DataController* data() const;
  GameplayEventController* board() const;
  const ResourceHelper* catalogue() const;
  std::string Text(const std::string& key) const;
  void Record(const std::string& id);
  TemplateRef Prefab(int n) const;
  platform::GameObject* NewOverlay(const TemplateRef& prefab, const std::string& what);
  // Shows `row`; false when nothing could be shown.
  bool Show(const EventTutorialRow& row);
  // A picture with one close button as goTut.
  void ShowPicture(const TemplateRef& prefab);
  // The season's pass steps after the chain's last tap.
  virtual void AfterPassOpened() {}

 private:
  class BoardLink;
  EventTutorialSnapshot Snapshot() const;
  void PutSlotsBack();
  void LiftSlot(Point p, platform::GameObject& overlay);
  bool Drill(const EventTutorialRow& row);
  // The first event task row's finish button, pressed only when its task can be finished now.
  bool PressFirstFinish();
  platform::Routine WaitForQueueButton(platform::WeakRef<platform::GameObject> overlay);

  EventTutorialKind kind_;
  DrillSlots lifted_;
  std::string shownStep_;
  std::unique_ptr<BoardLink> boardLink_;
  platform::PartPlug boardPlug_;
};

class Event1TutorialController final : public EventTutorial {
 public:
  Event1TutorialController() : EventTutorial(EventTutorialKind::kEvent1) {}
};

class EventSeasonHalloweenTutorialController final : public EventTutorial {
 public:
  EventSeasonHalloweenTutorialController() : EventTutorial(EventTutorialKind::kSeason) {}

  // The season's core-loop picture with its close button.
  TemplateRef tutCoreLoop;

  void InitTutCoreLoop();
  // Starts the pass steps (they end at once when recorded).
  void CheckBPTutorial();

 protected:
  void AfterPassOpened() override { CheckBPTutorial(); }

 private:
  platform::Routine DelayBPutorial();
};

// Places the scene's tutorial and its overlay layer over the event display, and links the
// display's and panels' checks to it.
EventTutorial* PlaceEventTutorial(platform::World& world, UIEventController& display, EventTutorialKind kind,
                                  TemplateRef seasonCoreLoop);

}  // namespace events
}  // namespace lumidell
