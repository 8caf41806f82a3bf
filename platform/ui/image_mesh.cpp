/*
 * Pure geometry for partly filled and proportion-keeping images, working in local space with y
 * upwards and texture regions with y downwards. Nothing is stored between calls; the caller turns
 * the results into world space.
 */
#include "platform/ui/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace lumidell::platform::image_mesh {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where the ray from the centre at `angle` leaves the rect.
Vec2 BoundaryPoint(const Rect& rect, double angle) {
  const Vec2 c = rect.centre();
  const double dx = std::cos(angle);
  const double dy = std::sin(angle);
  const double halfW = rect.width / 2.0;
  const double halfH = rect.height / 2.0;
  // Takes the nearer of the side and the top or bottom along the ray. A near-zero component is
  // skipped to avoid a huge quotient; sine and cosine are never both near zero, so one limit
  // applies.
  double t = 1e300;
  if (std::abs(dx) > 1e-12) t = std::min(t, halfW / std::abs(dx));
  if (std::abs(dy) > 1e-12) t = std::min(t, halfH / std::abs(dy));
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

Part LinearFill(const Rect& rect, const TextureRegion& region, bool horizontal, int origin, double amount) {
  // Rect and region shrink by the same share, so the picture is cut off, not squeezed.
  Part part{rect, region};
  if (horizontal) {
    part.rect.width = rect.width * amount;
    part.region.width = region.width * amount;
    if (origin == 1) {  // from the right
      part.rect.x = rect.xMax() - part.rect.width;
      part.region.x = region.x + region.width - part.region.width;
    }
  } else {
    part.rect.height = rect.height * amount;
    part.region.height = region.height * amount;
    if (origin == 1) {  // from the top: the region's top rows (texture y runs downwards)
      part.rect.y = rect.yMax() - part.rect.height;
    } else {
      // Filling from the bottom shows the region's last rows: a quarter of a 100-row region at 0
      // starts at row 75.
      part.region.y = region.y + region.height - part.region.height;
    }
  }
  return part;
}

std::vector<Vec2> RadialFan(const Rect& rect, int origin, double amount, bool clockwise) {
  if (amount <= 0.0 || rect.width <= 0.0 || rect.height <= 0.0) return {};
  const double startAngles[4] = {-kPi / 2.0, 0.0, kPi / 2.0, kPi};
  const double start = startAngles[std::clamp(origin, 0, 3)];
  const double sweep = std::min(amount, 1.0) * 2.0 * kPi;
  const double direction = clockwise ? -1.0 : 1.0;

  // Offsets along the sweep at which the boundary turns a corner.
  std::vector<double> offsets{0.0, sweep};
  const double cornerAngles[4] = {std::atan2(rect.height, rect.width), std::atan2(rect.height, -rect.width),
                                  std::atan2(-rect.height, -rect.width), std::atan2(-rect.height, rect.width)};
  for (double corner : cornerAngles) {
    // fmod keeps the sign, so negative results are moved up a full turn. For a square filled
    // clockwise from the bottom, the lower-left corner is at 45 degrees and the upper-left at 135;
    // amount 0.25 sweeps 90, so only the first is added.
    double offset = std::fmod((corner - start) * direction, 2.0 * kPi);
    if (offset < 0.0) offset += 2.0 * kPi;
    // Strict limits keep a corner at either end of the sweep from being added twice.
    if (offset > 0.0 && offset < sweep) offsets.push_back(offset);
  }
  std::sort(offsets.begin(), offsets.end());

  std::vector<Vec2> fan{rect.centre()};
  for (double offset : offsets) fan.push_back(BoundaryPoint(rect, start + direction * offset));
  return fan;
}

// Shrinks one side and centres the result. A 200 by 100 rect at aspect 1 becomes 100 wide, moved
// right by 50; at aspect 4 it becomes 50 high, moved up by 25. An unusable aspect or an empty rect
// comes back unchanged.
Rect FitAspect(const Rect& inner, double aspect) {
  if (aspect <= 0.0 || inner.width <= 0.0 || inner.height <= 0.0) return inner;
  Rect fitted = inner;
  if (inner.width / inner.height > aspect) {
    fitted.width = inner.height * aspect;
    fitted.x = inner.x + (inner.width - fitted.width) / 2.0;
  } else {
    fitted.height = inner.width / aspect;
    fitted.y = inner.y + (inner.height - fitted.height) / 2.0;
  }
  return fitted;
}

}  // namespace lumidell::platform::image_mesh
