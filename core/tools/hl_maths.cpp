/*
 * Stateless helpers for vectors, angles, odds and curve roots; what varies between calls comes
 * from the generator the caller passes in. Rotations about a pivot share one pattern: subtract the
 * pivot, turn around the origin, add the pivot back. The Euler form builds a quaternion and hands
 * over to the quaternion form, which keeps depth, while the plain angle form flattens its result.
 */
#include "core/tools/hl_maths.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace lumidell::hollern::tools {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr float kRadToDegF = static_cast<float>(180.0 / std::numbers::pi);

// Hamilton product, where order matters: rotating by the result applies b first and then a.
Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The axis must have length 1, or the result is no longer a pure rotation. The angle is halved
// because Rotate multiplies by the quaternion on both sides: 90 degrees about z gives z and w of
// about 0.707.
Quaternion AxisAngle(Vec3 axis, double degrees) {
  const double half = degrees * kDegToRad / 2.0;
  const double s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace

Quaternion Quaternion::Euler(Vec3 degrees) {
  // z first, then x, then y: q = qy * qx * qz.
  return Multiply(Multiply(AxisAngle({0, 1, 0}, degrees.y), AxisAngle({1, 0, 0}, degrees.x)),
                  AxisAngle({0, 0, 1}, degrees.z));
}

Vec3 Quaternion::Rotate(Vec3 p) const {
  const Quaternion v{p.x, p.y, p.z, 0.0};
  // The conjugate equals the inverse only at unit length; a quaternion of length 2 would also
  // scale the point by 4.
  const Quaternion conj{-x, -y, -z, w};
  const Quaternion r = Multiply(Multiply(*this, v), conj);
  return {r.x, r.y, r.z};
}

namespace HLMaths {

Vec2 Vector3ToVector2(Vec3 target) { return {target.x, target.y}; }
Vec3 Vector2ToVector3(Vec2 target) { return {target.x, target.y, 0.0}; }
Vec3 Vector2ToVector3(Vec2 target, float newZValue) { return {target.x, target.y, newZValue}; }

Vec3 RoundVector3(Vec3 vector) {
  // The default rounding mode rounds halves to even.
  return {std::nearbyint(vector.x), std::nearbyint(vector.y), std::nearbyint(vector.z)};
}

Vec3 RandomVector3(Vec3 minimum, Vec3 maximum, platform::IRandom& random) {
  const auto pick = [&random](double lo, double hi) {
    return static_cast<double>(random.Range(static_cast<float>(lo), static_cast<float>(hi)));
  };
  // Braces evaluate left to right, so the generator is drawn from for x, then y, then z.
  return {pick(minimum.x, maximum.x), pick(minimum.y, maximum.y), pick(minimum.z, maximum.z)};
}

Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, float angle) {
  const Vec3 turned = platform::RotateZ(point - pivot, angle) + pivot;
  return {turned.x, turned.y, 0.0};
}

Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angle) {
  return RotatePointAroundPivot(point, pivot, Quaternion::Euler(angle));
}

Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, const Quaternion& rotation) {
  return rotation.Rotate(point - pivot) + pivot;
}

float AngleBetween(Vec3 a, Vec3 b) {
  const double lengths = std::sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z));
  // Vectors too short to have a direction make no angle.
  if (lengths < 1e-15) return 0.0f;
  // Rounding can push the ratio just past 1, where acos would return NaN.
  const double cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / lengths, -1.0, 1.0);
  const auto angle = static_cast<float>(std::acos(cosine) / kDegToRad);
  const double crossZ = a.x * b.y - a.y * b.x;
  return crossZ > 0.0 ? 360.0f - angle : angle;
}

int Sum(const std::vector<int>& thingsToAdd) { return std::accumulate(thingsToAdd.begin(), thingsToAdd.end(), 0); }

int RollADice(int numberOfSides, platform::IRandom& random) {
  return numberOfSides < 1 ? 1 : random.Range(1, numberOfSides + 1);
}

bool Chance(int percent, platform::IRandom& random) { return random.Range(0, 100) < percent; }

float Approach(float from, float to, float amount) {
  return from < to ? std::min(from + amount, to) : std::max(from - amount, to);
}

// A and B must differ. Nothing is clamped: 15 mapped from 0..10 to 100..200 gives 250.
float Remap(float x, float A, float B, float C, float D) { return C + (x - A) / (B - A) * (D - C); }

float RoundToClosest(float value, const std::vector<float>& possibleValues) {
  if (possibleValues.empty()) return 0.0f;
  float best = possibleValues.front();
  for (const float candidate : possibleValues) {
    if (std::abs(candidate - value) < std::abs(best - value)) best = candidate;
  }
  return best;
}

float CalculateAngle(Vec2 velocity) {
  const auto vx = static_cast<float>(velocity.x);
  const auto vy = static_cast<float>(velocity.y);
  if (vx == 0.0f) return vy < 0.0f ? 180.0f : 0.0f;
  if (vx < 0.0f) {
    if (vy > 0.0f) return std::atan(-vx / vy) * kRadToDegF;
    if (vy == 0.0f) return 90.0f;
    return std::atan(vy / vx) * kRadToDegF + 90.0f;
  }
  // Diagonals to the right come back negative: (1, 1) gives -45, the same direction as 315.
  if (vy > 0.0f) return -std::atan(vx / vy) * kRadToDegF;
  if (vy == 0.0f) return 270.0f;
  return -90.0f - std::atan(-vy / vx) * kRadToDegF;
}

std::vector<float> SolveCubicFunction(float a, float b, float c, float d) {
  const float delta0 = b * b - 3.0f * a * c;
  if (!(delta0 > 0.0f) || a == 0.0f) return {};
  const float k = (9.0f * a * b * c - 2.0f * b * b * b - 27.0f * a * a * d) /
                  (2.0f * std::sqrt(std::abs(delta0) * std::abs(delta0) * std::abs(delta0)));
  // Written as a negation so that a NaN also ends here with no roots.
  if (!(std::abs(k) <= 1.0f)) return {};
  const float third = std::acos(k) / 3.0f;
  const float twoThirdsPi = static_cast<float>(2.0 * std::numbers::pi / 3.0);
  std::vector<float> roots;
  // Three angles a third of a turn apart give the roots, largest first when a is positive. For x³
  // - x, delta0 is 3 and k is 0, so third is 30 degrees and the roots are about 1, 0 and -1.
  for (const float s : {0.0f, -twoThirdsPi, twoThirdsPi}) {
    roots.push_back((2.0f * std::sqrt(delta0) * std::cos(third + s) - b) / (3.0f * a));
  }
  return roots;
}

}  // namespace HLMaths

}  // namespace lumidell::hollern::tools
