#pragma once
#include "runtime/Math.h"

namespace ct {

// 4x4 matrix, column-major (m[column * 4 + row]), as the graphics card reads it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 translation(const Vec3& t);
  static Mat4 scaling(const Vec3& s);
  static Mat4 rotation(const Quat& q);
  // Translation * rotation * scale: how a transform places its object in its parent.
  static Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
  // Right-handed clip space looking down -z; `fovYDeg` is the vertical field of view.
  static Mat4 perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const;
  // Determinant of the upper 3x3: negative when the matrix mirrors.
  float determinant3() const;
  // Inverse-transpose of the upper 3x3, for normals under non-uniform scale.
  Mat4 normalMatrix() const;
  // The length of its longest axis: the most it stretches a length (a bounding radius).
  float largestScale() const;
  // Inverse of a matrix that rotates, scales and moves (the bottom row is 0 0 0 1); a matrix
  // that flattens space has none and gives all zeros.
  Mat4 inverseAffine() const;
};

}  // namespace ct
