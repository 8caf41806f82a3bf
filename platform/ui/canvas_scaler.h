#pragma once
// How a canvas is fitted to a screen whose shape differs from the reference canvas:
// matchWidthOrHeight 0 keeps the reference width on screen, 1 the reference height, values in
// between blend the two (and values beyond are allowed, as layouts written for phones use).
// The viewport of this engine always fits the whole reference canvas and letterboxes the rest,
// so the value is a layout setting that screen adjusters write and later layout code reads.

#include "platform/engine/component.h"

namespace lumidell::platform {

class CanvasScaler final : public Component {
 public:
  double matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(double match) { matchWidthOrHeight_ = match; }

 private:
  double matchWidthOrHeight_ = 0.0;
};

}  // namespace lumidell::platform
