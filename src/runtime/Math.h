/*
 * Small float value types for points, rotations and colours, shared by the transform and rotation
 * code. Equality compares members exactly, with no tolerance.
 */
#pragma once
#include <cmath>

namespace ct {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
  float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float length() const { return std::sqrt(dot(*this)); }
  // PlacementPart uses this to decide whether an assignment is a change, so even a tiny rounding
  // difference counts as movement.
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Unit quaternion; rotations compose as `parent * child`.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat identity() { return {}; }
  // Euler angles in degrees, applied Z, then X, then Y (yaw last), as a level designer types them.
  static Quat euler(float pitchDeg, float yawDeg, float rollDeg);

  // The right-hand rotation acts first: (a * b).rotate(v) matches a.rotate(b.rotate(v)), so
  // swapping the operands changes the result.
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 rotate(const Vec3& v) const;
  // The conjugate, which is the inverse only at unit length; normalize a quaternion that has
  // drifted first.
  Quat inverse() const { return {-x, -y, -z, w}; }
  // q and -q are the same turn yet compare unequal here.
  friend bool operator==(const Quat&, const Quat&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace ct
