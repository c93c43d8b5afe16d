#pragma once
#include "runtime/Math.h"

namespace ct {

// Rotation helpers on top of Math.h. Angles are in degrees; +y is up, +z forward, +x right,
// and a positive turn about up goes from forward towards right.

Vec3 normalized(const Vec3& v);  // the zero vector stays zero
Quat normalized(const Quat& q);
float dot(const Quat& a, const Quat& b);

Quat angleAxis(float degrees, const Vec3& axis);
// Looks along `forward` with `up` as near to up as it can be; identity for a zero forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
// The shortest turn taking direction `from` onto direction `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// The rotation whose columns are the given orthonormal axes.
Quat fromAxes(const Vec3& x, const Vec3& y, const Vec3& z);

// Both take the shorter way round; t is not clamped.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat nlerp(const Quat& a, const Quat& b, float t);
// Angle between two rotations, degrees in [0, 180].
float angleBetween(const Quat& a, const Quat& b);

// (pitch, yaw, roll) in [0, 360) such that Quat::euler(pitch, yaw, roll) gives q back.
Vec3 eulerAngles(const Quat& q);

}  // namespace ct
