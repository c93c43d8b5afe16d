/*
 * Builds, blends and measures rotations, with +X as right, +Y as up and +Z as forward. Most
 * results pass through normalized, which keeps rounding from building up and gives zero-length
 * input a defined result. The constructions from directions share fromAxes or angleAxis, and
 * eulerAngles goes back to the angles that Quat::euler takes.
 */
#include "runtime/Rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ct {
namespace {

constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign, so -30 becomes 330. A tiny negative angle plus 360 can round to exactly
// 360, which the last line turns into 0.
float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}

}  // namespace

// Too short a vector gives exactly zero, which lookRotation tests for.
Vec3 normalized(const Vec3& v) {
  const float length = v.length();
  return length > 1e-12f ? v * (1.0f / length) : Vec3{};
}

Quat normalized(const Quat& q) {
  const float length = std::sqrt(dot(q, q));
  if (length < 1e-12f) return Quat::identity();
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat angleAxis(float degrees, const Vec3& axis) {
  const Vec3 n = normalized(axis);
  const float half = degrees / kDeg * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Expects unit axes at right angles with x cross y = z. Each branch divides by four times a
// component that is at least one half, so s stays near 2 or more. A half turn about Y has trace
// -1, takes the y branch with s = 4 and gives (0, 1, 0, 0).
Quat fromAxes(const Vec3& x, const Vec3& y, const Vec3& z) {
  // Rotation matrix (columns x, y, z) to quaternion.
  const float trace = x.x + y.y + z.z;
  Quat q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  } else if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
    q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  } else if (y.y > z.z) {
    const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
    q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  } else {
    const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
    q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
  }
  return normalized(q);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 z = normalized(forward);
  if (z.length() == 0) return Quat::identity();
  Vec3 x = normalized(up.cross(z));
  // Looking along up itself: any right that is square to forward will do.
  if (x.length() == 0) x = normalized(Vec3{1, 0, 0} - z * z.x);
  // Reached when forward lies along X, where the projection above vanishes.
  if (x.length() == 0) x = normalized(Vec3{0, 0, 1} - z * z.z);
  // up is only a hint: the real up is rebuilt square to forward and right.
  const Vec3 y = z.cross(x);
  return fromAxes(x, y, z);
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = normalized(from), b = normalized(to);
  const float c = a.dot(b);
  // Opposite directions leave no cross product to turn about, so any axis square to a serves; the
  // second try covers a along X.
  if (c < -0.999999f) {
    Vec3 axis = Vec3{1, 0, 0}.cross(a);
    if (axis.length() < 1e-6f) axis = Vec3{0, 1, 0}.cross(a);
    return angleAxis(180.0f, axis);
  }
  const Vec3 axis = a.cross(b);
  // The cross product holds sin of the angle and 1 + c holds 1 + cos, which are in the ratio of
  // the half angle's sin and cos; normalizing does the rest. From +X to +Y gives (0, 0, 1, 1), a
  // quarter turn about Z.
  return normalized(Quat{axis.x, axis.y, axis.z, 1.0f + c});
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
  // b and -b are the same rotation; flipping the sign takes the shorter way round.
  const float sign = dot(a, b) < 0 ? -1.0f : 1.0f;
  return normalized({a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                     a.w + (b.w * sign - a.w) * t});
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  float c = dot(a, b);
  Quat to = b;
  if (c < 0) {
    c = -c;
    to = {-b.x, -b.y, -b.z, -b.w};
  }
  // Near-equal rotations would divide by a sine close to 0, and a straight blend is almost the
  // same there. The sign flip comes first so that nearly opposite quaternions land here too.
  if (c > 0.9995f) return nlerp(a, to, t);
  const float theta = std::acos(std::clamp(c, -1.0f, 1.0f));
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return normalized({a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb});
}

float angleBetween(const Quat& a, const Quat& b) {
  // From the turn between them; acos near 1 loses most of a float's precision.
  const Quat d = normalized(a).inverse() * normalized(b);
  // The absolute w keeps the result within 0 to 180: a turn of 350 degrees reads as 10.
  return 2.0f * std::atan2(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), std::abs(d.w)) * kDeg;
}

// Reads the angles off the turned axes. Pitch comes out between -90 and 90 before wrapping, so
// other angles for the same rotation may return: (100, 0, 0) comes back as (80, 180, 180).
Vec3 eulerAngles(const Quat& q) {
  const Vec3 forward = q.rotate({0, 0, 1});
  const Vec3 right = q.rotate({1, 0, 0});
  const Vec3 up = q.rotate({0, 1, 0});
  const float pitch = std::atan2(-forward.y, std::sqrt(forward.x * forward.x + forward.z * forward.z)) * kDeg;
  float yaw, roll;
  // Near the poles, from about 89.2 degrees of pitch, the terms that yaw and roll are read from
  // shrink toward 0 and the angles lose their meaning.
  if (std::abs(forward.y) < 0.9999f) {
    yaw = std::atan2(forward.x, forward.z) * kDeg;
    roll = std::atan2(right.y, up.y) * kDeg;
  } else {
    // Looking straight up or down: put the whole turn in the yaw.
    yaw = std::atan2(-right.z, right.x) * kDeg;
    roll = 0;
  }
  return {wrap360(pitch), wrap360(yaw), wrap360(roll)};
}

}  // namespace ct
