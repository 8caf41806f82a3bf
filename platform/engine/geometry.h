#pragma once
// Plain 2D/3D values of the object tree. Doubles throughout, so that frame times and positions
// mix without narrowing. World space has x to the right and y upwards.

#include <cmath>

namespace lumidell::platform {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  bool operator==(const Vec2&) const = default;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(double s) const { return {x * s, y * s}; }
};

// Component-wise product (scales, anchors times sizes).
inline Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  bool operator==(const Vec3&) const = default;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec2 xy() const { return {x, y}; }
};

inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Turns a point about the z axis; positive degrees turn counter-clockwise (y up).
inline Vec3 RotateZ(Vec3 p, double degrees) {
  if (degrees == 0.0) return p;
  const double r = degrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(r);
  const double s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// An axis-aligned rectangle: (x, y) is its lower-left corner.
struct Rect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  bool operator==(const Rect&) const = default;
  double xMax() const { return x + width; }
  double yMax() const { return y + height; }
  Vec2 centre() const { return {x + width / 2.0, y + height / 2.0}; }
  // Edges count as inside, so a tap on a shared border hits both neighbours like the engine.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
};

}  // namespace lumidell::platform
