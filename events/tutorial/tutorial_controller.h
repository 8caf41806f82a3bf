#pragma once
// The main tutorial driver of the home scene: the story, the play-button hint, the drills on the
// first board, the first task, the merge-chain walkthrough, the queue, the chest, the time skip,
// the shop hint, the new-room task, the level-up and inventory hints, the event intro, and the
// passive hint hand that points without blocking. It decides nothing on a clock: the board, the
// panels and the display call its checks, and each check shows at most one step (the choice is
// the plain model of tutorial_chain.h). Every step that ends is recorded once in the save's
// tutorial list, which saves at once; nothing else is kept past the scene.
//
// Board slots that a drill lifts above its overlay always go back under the board before that
// overlay goes, whatever ends it: the hinted merge, a tap on the overlay, the next step, the board
// being left, the scene going.
//
// It plugs itself into the world's parts as IMainTutorial (the panels and the display) and
// IBoardTutorial (the board, through PluggedBoardTutorial) by a link of its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ports/board_hooks.h"
#include "core/tools/point.h"
#include "core/tools/template.h"
#include "decoration/ports/main_tutorial.h"
#include "events/tutorial/tutorial_chain.h"
#include "events/tutorial/tutorial_overlay_state.h"
#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class DataController;
class GamePlayController;
class IItem;
class PanelEventController;
class PanelLevelController;
class ResourceHelper;
class TaskItemController;
class TaskPanelController;

namespace platform {
class GameObject;
class SkeletonAnimation;
}  // namespace platform

namespace shell {
class UIController;
}

namespace events {

class TutorialController final : public platform::Component, public IMainTutorial {
 public:
  static constexpr double kPanelCheckDelay = 0.4;    // real time
  static constexpr double kChestDelay = 0.55;        // real time
  static constexpr double kClaimHintDelay = 0.3;     // real time
  static constexpr double kMaskDelay = 0.2;          // scaled time
  static constexpr double kInventoryHandWait = 5.0;  // scaled time
  static constexpr int kInventoryHandCycles = 15;

  TutorialController();
  ~TutorialController() override;

  // The driver of the world's home scene; null while there is none.
  static TutorialController* Instance(const platform::World& world);

  // --- placed in the scene -----------------------------------------------------------------
  platform::WeakRef<platform::GameObject> CanvasContain;
  platform::WeakRef<platform::GameObject> PassiveHand;
  platform::WeakRef<shell::UIController> display;
  platform::WeakRef<TaskPanelController> taskPanel;
  platform::WeakRef<PanelLevelController> levelPanel;

  // --- state of the scene's lifetime -------------------------------------------------------
  platform::WeakRef<platform::GameObject> goTut;
  std::string CurrentTut;
  platform::Vec3 StartPos{}, EndPos{};
  std::string InstanceID;
  bool DoTutChest = false;
  // How many cycles the inventory hand has run since it last started.
  int passiveInventoryCycles = 0;
  // Whether the inventory hand is still due after its wait; empty: the board is full with no
  // merge hint (GamePlayController::CheckShowPassiveInventory) and the inventory has room.
  std::function<bool()> inventoryHandDue;

  // --- IMainTutorial -------------------------------------------------------------------------
  bool CheckFirstTutorial() override;
  bool CheckFirstMergeTutorial() override;
  void CheckInventoryTutorial() override;
  void BtnPlayTutorial(const std::string& txt) override;
  void TutCoreLoop() override;
  void CheckLevelUpTutorial() override;
  void AcvitePassiveHand(platform::Vec3 position) override;
  void DeAcvitePassiveHand() override;

  // --- what the board asks (its IBoardTutorial is a link to these) ---------------------------
  void ReCheckMergeTut(const ItemRef& iid);
  void AcvitePassiveHand(platform::Vec3 position, const std::string& instanceID);
  void DoPassiveInventoryTutorial(platform::Vec3 from, platform::Vec3 to);

  void ShowClaimRewradTutorial();
  void SHowOpenChestTutorial();
  // The event intro, continued in the limited-time event panel, which calls the first one 0.4 s
  // after it opens. Each acts only while the panel offers a new run.
  void ShowTutEvent2();
  void ShowTutEvent3();
  void ShowTutEvent4();

  // Slots back under the board, then the overlay on screen destroyed (when it still exists).
  void CloseOverlay();

  // The snapshot the chain decides on, read from the scene.
  TutorialSnapshot Snapshot() const;
  // The step whose overlay is on screen: its id ("PlayHint", "CoreLoop" for the hints); "none"
  // when no overlay is up, "several" when more than one is.
  std::string ShownStep() const;
  // Slots lifted above the overlay on screen (a drill's two).
  std::size_t LiftedSlots() const { return lifted_.size(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  class BoardLink;

  DataController* data() const;
  GamePlayController* board() const;
  const ResourceHelper* catalogue() const;
  bool BoardShown() const;
  std::string Text(const std::string& key) const;
  void Record(const std::string& id);

  // A fresh overlay from `prefab` as goTut; the one before it and its lifted slots go first.
  platform::GameObject* NewOverlay(const TemplateRef& prefab, const char* what);
  void PutSlotsBack();
  void LiftSlot(Point p, platform::GameObject& overlay);

  // Fills the overlay on screen: text, tap action, highlight at a world position.
  void Fill(const std::string& text, std::function<void()> tap);
  void Fill(const std::string& text, platform::Vec3 mask, std::function<void()> tap);
  void PlaceMask(platform::Vec3 mask, double delay);

  bool ShowStep(TutorialStep step);
  bool Drill(const char* id, int prefab, const char* key, Point from, Point to);
  void ProducerStep(const char* id);
  // The finish button of a row, pressed only when its task can be finished now.
  bool PressFinish(TaskItemController* row);
  void OpenTaskPanel();
  platform::GameObject* TaskButton() const;
  PanelEventController* EventPanelOffering() const;
  void Later(double seconds, std::function<void(TutorialController&)> action);

  platform::Routine HandLoop(platform::Vec3 from, platform::Vec3 to, double move, int cycles, bool inventory);

  DrillSlots lifted_;
  std::string shownStep_;
  std::unique_ptr<BoardLink> boardLink_;
  platform::PartPlug mainPlug_;
  platform::PartPlug boardPlug_;
};

// Places the driver, its overlay layer and the passive hand over the home display's canvas.
TutorialController* PlaceHomeTutorial(platform::World& world, shell::UIController& display);

}  // namespace events
}  // namespace lumidell
