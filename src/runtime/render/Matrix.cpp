/*
 * Builds and combines the 4x4 matrices used for placing and projecting things. Storage is by
 * column, so the translation sits in m[12] to m[14], and points are columns multiplied from the
 * right. The builders write only the elements that differ from a fresh `Mat4`, and so rely on it
 * starting as the identity.
 */
#include "runtime/render/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ct {

Mat4 Mat4::translation(const Vec3& t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::scaling(const Vec3& s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

// Expects a unit quaternion; any other length would bring scale or skew into the result.
Mat4 Mat4::rotation(const Quat& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  r.at(0, 0) = 1 - 2 * (y * y + z * z);
  r.at(0, 1) = 2 * (x * y - z * w);
  r.at(0, 2) = 2 * (x * z + y * w);
  r.at(1, 0) = 2 * (x * y + z * w);
  r.at(1, 1) = 1 - 2 * (x * x + z * z);
  r.at(1, 2) = 2 * (y * z - x * w);
  r.at(2, 0) = 2 * (x * z - y * w);
  r.at(2, 1) = 2 * (y * z + x * w);
  r.at(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

// Equals translation * rotation * scaling, without the two products: scaling first means
// multiplying each rotation column by its axis's scale.
Mat4 Mat4::trs(const Vec3& t, const Quat& q, const Vec3& s) {
  Mat4 r = rotation(q);
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= s.x;
    r.at(row, 1) *= s.y;
    r.at(row, 2) *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovYDeg * std::numbers::pi_v<float> / 360.0f);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  // Puts -z into w, so the later divide shrinks distant things. With n = 1 and f = 3, z = -1 ends
  // at depth -1 and z = -3 at +1.
  r.at(3, 2) = -1;
  r.at(3, 3) = 0;
  return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 2 / (rt - l);
  // Each axis is scaled and shifted onto -1 to 1: from 0 to 10 the scale is 0.2 and the shift -1.
  r.at(1, 1) = 2 / (t - b);
  r.at(2, 2) = -2 / (f - n);
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

// The right-hand matrix acts on a point first.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
      r.at(row, c) = sum;
    }
  return r;
}

// The bottom row is ignored and nothing is divided by w, so this suits affine matrices, not
// perspective ones.
Vec3 Mat4::transformPoint(const Vec3& p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::transformDirection(const Vec3& d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

float Mat4::determinant3() const {
  return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Mat4 Mat4::normalMatrix() const {
  const float det = determinant3();
  Mat4 r;
  // A flattened matrix has no inverse; the identity is returned instead.
  if (std::fabs(det) < 1e-20f) return r;
  const float k = 1.0f / det;
  // The inverse's transpose is the cofactor matrix over the determinant.
  r.at(0, 0) = (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) * k;
  r.at(0, 1) = (at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2)) * k;
  r.at(0, 2) = (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0)) * k;
  r.at(1, 0) = (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) * k;
  r.at(1, 1) = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * k;
  r.at(1, 2) = (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) * k;
  r.at(2, 0) = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * k;
  r.at(2, 1) = (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) * k;
  r.at(2, 2) = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * k;
  return r;
}

// Inverts the upper 3x3 by transposing the normal matrix. The singular case is caught first with
// the same threshold, and gives a matrix that sends every point to the origin.
Mat4 Mat4::inverseAffine() const {
  Mat4 r;
  if (std::fabs(determinant3()) < 1e-20f) {
    for (float& v : r.m) v = 0;
    r.m[15] = 1;
    return r;
  }
  const Mat4 n = normalMatrix();
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) r.at(row, column) = n.at(column, row);
  // Undoing y = Ax + t gives x = A⁻¹y - A⁻¹t: scale 2 with shift 6 becomes scale 0.5 with shift
  // -3.
  const Vec3 t = r.transformDirection({m[12], m[13], m[14]});
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

float Mat4::largestScale() const {
  float best = 0;
  // A column is where a unit axis ends up, so its length is that axis's scale, whatever the
  // rotation.
  for (int c = 0; c < 3; ++c) best = std::max(best, Vec3{at(0, c), at(1, c), at(2, c)}.length());
  return best;
}

}  // namespace ct
