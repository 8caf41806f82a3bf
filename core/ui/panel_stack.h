#pragma once
// The stack of open panels, beside the open-and-close convention (panel_protocol.h), so the
// panels below the shell take part in it themselves: the base of the panels on it (the furniture
// slot, the room view's change mode, the house selection, the language and rate-us panels, the
// screenshot share), and the stand-in entry of a panel that is no BasePanel (EntryOf). OnShow puts the panel on the
// stack and OnHide takes the top entry off; while a Tutorial panel is on top, other panels neither push nor pop. The
// stack counts open panels in order rather than matching each hide to its own show: hiding a panel that is not on top
// pops the top one.
//
// The stack ("CurrentUI") is one per World and lives for the whole run, across scene changes.
// It holds weak handles only: a panel destroyed without its OnHide (a scene change) drops out of
// it, so no caller is ever handed a destroyed panel.

#include <vector>

#include "core/tools/kept_service.h"
#include "core/ui/panel_type.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::ui {

class BasePanel;

// The open panels of a World, newest on top.
class PanelStack final : public hollern::tools::KeptService<PanelStack> {
 public:
  static constexpr const char* kObjectName = "CurrentUI";

  void Push(BasePanel& panel);
  // The top live panel, or null.
  BasePanel* Top();
  void PopTop();
  bool Contains(PanelType type);
  void Clear() { panels_.clear(); }
  // The live panels, bottom first.
  std::vector<BasePanel*> panels();

 private:
  // Entries whose panel was destroyed are dropped before anything reads the stack.
  void DropDestroyed();

  std::vector<platform::WeakRef<BasePanel>> panels_;
};

class BasePanel : public platform::Component {
 public:
  // The kind of this panel; set where the panel is built, replaced by a non-zero OnShow.
  PanelType panelType = PanelType::none;

  // Records the kind (unless `type` is none) and pushes the panel, unless a Tutorial panel is
  // on top.
  virtual void OnShow(PanelType type);
  // Pops the top entry, unless a Tutorial panel is on top and this panel is not one.
  virtual void OnHide();

  // Some panel on the stack has that kind.
  static bool IsShowing(platform::World& world, PanelType type);
  // The panel on top, or null.
  static BasePanel* GetCurrentBasePanel(platform::World& world);
  // The stack entry of a panel that lives below the shell and is no BasePanel itself: a
  // stand-in on its object (made on first use), which goes with the object.
  static BasePanel& EntryOf(platform::GameObject& object);
  // Empties the stack.
  static void ClearStack(platform::World& world);
};

}  // namespace lumidell::ui
