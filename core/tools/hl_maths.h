#pragma once
// Small maths helpers of the in-house tools: vector conversions and rounding, rotations about a
// pivot, the swipe angle, dice and chances, remapping, a heading from a velocity, the three real
// roots of a cubic, and random picks from lists. Everything random takes the caller's IRandom.

#include <algorithm>
#include <stack>
#include <utility>
#include <vector>

#include "core/time/tool_helper_copy.h"
#include "platform/base/random.h"
#include "platform/engine/geometry.h"

namespace lumidell::hollern::tools {

using platform::Vec2;
using platform::Vec3;

// A rotation; built from Euler angles the engine's way (about z, then x, then y).
struct Quaternion {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;

  static Quaternion Euler(Vec3 degrees);
  Vec3 Rotate(Vec3 point) const;
};

namespace HLMaths {

Vec2 Vector3ToVector2(Vec3 target);
Vec3 Vector2ToVector3(Vec2 target);
Vec3 Vector2ToVector3(Vec2 target, float newZValue);
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
Vec3 RoundVector3(Vec3 vector);
// Each component uniform between the two matching ones, both ends included.
Vec3 RandomVector3(Vec3 minimum, Vec3 maximum, platform::IRandom& random);

// Counter-clockwise by `angle` degrees in the XY plane; the result's z is 0.
Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, float angle);
Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angle);
Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, const Quaternion& rotation);

// The unsigned angle in degrees (0..180), or 360 minus it when A x B points along +z: so
// measured against (1, 0), up on the screen is 90 and down 270.
float AngleBetween(Vec3 vectorA, Vec3 vectorB);
inline float AngleBetween(Vec2 vectorA, Vec2 vectorB) {
  return AngleBetween(Vec3{vectorA.x, vectorA.y, 0.0}, Vec3{vectorB.x, vectorB.y, 0.0});
}

int Sum(const std::vector<int>& thingsToAdd);
// 1 to numberOfSides, each equally likely (1 for fewer than two sides).
int RollADice(int numberOfSides, platform::IRandom& random);
// True `percent` times in 100: never at 0 or below, always at 100 or above.
bool Chance(int percent, platform::IRandom& random);
// `from` moved toward `to` by `amount`, never past it.
float Approach(float from, float to, float amount);
float Remap(float x, float A, float B, float C, float D);
// 0 for no values; otherwise the nearest value, the earliest one on a tie.
float RoundToClosest(float value, const std::vector<float>& possibleValues);
// The heading of a 2D velocity in degrees counter-clockwise from straight up; straight right is
// 270, straight down 180.
float CalculateAngle(Vec2 velocity);
// The three real roots of a·x³ + b·x² + c·x + d by the trigonometric method, in single
// precision; empty when the cubic does not have three (b² - 3ac <= 0, or the cosine's argument
// is out of range).
std::vector<float> SolveCubicFunction(float a, float b, float c, float d);

template <class T>
T Clone(const T& source) {
  return ToolHelper::Clone(source);
}

// Leaves the stack holding its former elements in a random order.
template <class T>
void Shuffle(std::stack<T>& stack, platform::IRandom& random) {
  std::vector<T> items;
  while (!stack.empty()) {
    items.push_back(std::move(stack.top()));
    stack.pop();
  }
  for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
    std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(random.Range(0, i + 1))]);
  }
  for (T& item : items) stack.push(std::move(item));
}

// `Number` picks, each a uniform entry of the list, repeats allowed; empty for an empty list.
template <class T>
std::vector<T> GetRandom(const std::vector<T>& list, int Number, platform::IRandom& random) {
  std::vector<T> picked;
  if (list.empty()) return picked;
  const std::vector<T> copy = list;
  for (int i = 0; i < Number; ++i)
    picked.push_back(copy[static_cast<std::size_t>(random.Range(0, static_cast<int>(copy.size())))]);
  return picked;
}

// `Number` distinct values of the list, in the order drawn; when the list has fewer distinct
// values, all of them.
template <class T>
std::vector<T> GetRandomNoDuplicate(const std::vector<T>& list, int Number, platform::IRandom& random) {
  std::vector<T> picked;
  if (Number <= 0) return picked;
  std::vector<T> copy = list;
  while (static_cast<int>(picked.size()) < Number && !copy.empty()) {
    const auto at = copy.begin() + random.Range(0, static_cast<int>(copy.size()));
    // A value drawn before is dropped from the copy: drawing again among the rest gives the
    // same odds and cannot run forever.
    if (std::find(picked.begin(), picked.end(), *at) == picked.end()) picked.push_back(*at);
    copy.erase(at);
  }
  return picked;
}

}  // namespace HLMaths

}  // namespace lumidell::hollern::tools
