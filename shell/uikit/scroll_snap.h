#pragma once
// A horizontal pager: ScrollSnapController slides its panel to a page asked for by name and
// stops there (or where a drag takes over); ScrollBtnController turns a scroll view one page
// left or right with a short eased slide.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {
class GameObject;
class ScrollRect;
}  // namespace lumidell::platform

namespace lumidell::shell {

class ScrollSnapController final : public platform::Component {
 public:
  static constexpr double kPageOffset = 250.0;  // how far a page's stop lies from its place
  static constexpr double kSnapSpeed = 2.5;     // share of the way per second
  static constexpr double kArrivedWithin = 20.0;

  platform::WeakRef<platform::GameObject> panel;
  platform::WeakRef<platform::GameObject> content;
  std::vector<platform::WeakRef<platform::GameObject>> gOs;
  platform::WeakRef<platform::GameObject> center;
  std::vector<float> distance;
  bool dragging = false;
  std::vector<int> goDistance;
  int minGoNum = 0;
  bool ForceToMove = false;

  // Reads the pages (the children of content) and where the panel stops for each.
  void ReDstance();
  // Slides to the first page of that name; with no such page, to the page asked for before.
  void MoveToObject(const std::string& objName);
  void StarDrag();
  void EndDrag();

 protected:
  void Update() override;
};

class ScrollBtnController final : public platform::Component {
 public:
  static constexpr double kSlideSeconds = 0.25;

  platform::WeakRef<platform::ScrollRect> scrollRect;

  void OnLeftScroll();
  void OnRightScroll();

 private:
  void ScrollBy(double pages);
};

}  // namespace lumidell::shell
