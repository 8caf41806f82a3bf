/*
 * Keeps the open panels of a World as weak handles in a vector whose back is the top. Each access
 * except Clear first drops the handles of destroyed panels, so the remaining ones can be
 * dereferenced. OnShow gets the stack through Of, while hiding, querying and clearing go through
 * Find and treat a null stack as nothing open.
 */
#include "core/ui/panel_stack.h"

#include <algorithm>

namespace lumidell::ui {

void PanelStack::DropDestroyed() {
  std::erase_if(panels_, [](const platform::WeakRef<BasePanel>& entry) { return !entry; });
}

void PanelStack::Push(BasePanel& panel) {
  DropDestroyed();
  panels_.emplace_back(panel);
}

BasePanel* PanelStack::Top() {
  DropDestroyed();
  return panels_.empty() ? nullptr : panels_.back().get();
}

void PanelStack::PopTop() {
  DropDestroyed();
  if (!panels_.empty()) panels_.pop_back();
}

bool PanelStack::Contains(PanelType type) {
  DropDestroyed();
  return std::any_of(panels_.begin(), panels_.end(),
                     [type](const platform::WeakRef<BasePanel>& entry) { return entry->panelType == type; });
}

std::vector<BasePanel*> PanelStack::panels() {
  DropDestroyed();
  std::vector<BasePanel*> live;
  for (const auto& entry : panels_) live.push_back(entry.get());
  return live;
}

// The kind is recorded before the Tutorial check, so a panel kept off the stack still carries its
// new kind.
void BasePanel::OnShow(PanelType type) {
  if (type != PanelType::none) panelType = type;
  PanelStack& stack = PanelStack::Of(world());
  const BasePanel* top = stack.Top();
  if (top && top->panelType == PanelType::Tutorial) return;
  stack.Push(*this);
}

void BasePanel::OnHide() {
  PanelStack* stack = PanelStack::Find(world());
  if (!stack) return;
  const BasePanel* top = stack->Top();
  if (!top) return;
  if (top->panelType == PanelType::Tutorial && panelType != PanelType::Tutorial) return;
  // The caller is not compared with the top: after pushing A and then B, hiding A removes B's
  // entry and leaves A's.
  stack->PopTop();
}

bool BasePanel::IsShowing(platform::World& world, PanelType type) {
  PanelStack* stack = PanelStack::Find(world);
  return stack && stack->Contains(type);
}

BasePanel* BasePanel::GetCurrentBasePanel(platform::World& world) {
  PanelStack* stack = PanelStack::Find(world);
  return stack ? stack->Top() : nullptr;
}

void BasePanel::ClearStack(platform::World& world) {
  if (PanelStack* stack = PanelStack::Find(world)) stack->Clear();
}

BasePanel& BasePanel::EntryOf(platform::GameObject& object) {
  if (auto* entry = object.GetComponent<BasePanel>()) return *entry;
  return object.AddComponent<BasePanel>();
}

}  // namespace lumidell::ui
