/*
 * Builds, combines, inverts and applies 4x4 transforms. Elements are stored as m[row][column] and
 * vectors are columns on the right, so translation sits in column 3 and a * b applies b first. TRS
 * is the usual way to place an object, and LookAt builds on it. Points take the translation and
 * directions do not; only MultiplyPoint also divides by w, which projection matrices need.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace platform {

Vector4 Matrix4x4::GetRow(int row) const { return {m[row][0], m[row][1], m[row][2], m[row][3]}; }

Vector4 Matrix4x4::GetColumn(int column) const {
  return {m[0][column], m[1][column], m[2][column], m[3][column]};
}

void Matrix4x4::SetRow(int row, Vector4 v) {
  for (int c = 0; c < 4; ++c) m[row][c] = v[c];
}

void Matrix4x4::SetColumn(int column, Vector4 v) {
  for (int r = 0; r < 4; ++r) m[r][column] = v[r];
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 result = Identity;
  result.m[0][3] = t.x;
  result.m[1][3] = t.y;
  result.m[2][3] = t.z;
  return result;
}

// Expects a unit quaternion; another length would add scale or skew. A quarter turn about z has zz
// = wz = 0.5, so m[0][0] = 0 and m[1][0] = 1: the x axis turns to y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r = Identity;
  r.m[0][0] = 1.0f - 2.0f * (yy + zz);
  r.m[0][1] = 2.0f * (xy - wz);
  r.m[0][2] = 2.0f * (xz + wy);
  r.m[1][0] = 2.0f * (xy + wz);
  r.m[1][1] = 1.0f - 2.0f * (xx + zz);
  r.m[1][2] = 2.0f * (yz - wx);
  r.m[2][0] = 2.0f * (xz - wy);
  r.m[2][1] = 2.0f * (yz + wx);
  r.m[2][2] = 1.0f - 2.0f * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 result = Identity;
  result.m[0][0] = s.x;
  result.m[1][1] = s.y;
  result.m[2][2] = s.z;
  return result;
}

// Equals Translate(t) * Rotate(r) * Scale(s) without the two products: scale acts first, then
// rotation, then translation.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Matrix4x4 result = Rotate(r);
  for (int row = 0; row < 3; ++row) {
    // Scaling on the right multiplies whole columns, so each column is a rotated axis times its
    // own scale. Scaling rows instead would stretch after the rotation.
    result.m[row][0] *= s.x;
    result.m[row][1] *= s.y;
    result.m[row][2] *= s.z;
  }
  result.m[0][3] = t.x;
  result.m[1][3] = t.y;
  result.m[2][3] = t.z;
  return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The product goes into a separate matrix, so an operand is never read after being partly
      // overwritten, even in m = m * n.
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  Vector4 r;
  for (int i = 0; i < 4; ++i) {
    r[i] = a.m[i][0] * v.x + a.m[i][1] * v.y + a.m[i][2] * v.z + a.m[i][3] * v.w;
  }
  return r;
}

// Exact comparison, without tolerance: a product that should be the identity may fail IsIdentity
// through rounding, and a matrix holding NaN is not equal to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (a.m[i][j] != b.m[i][j]) return false;
    }
  }
  return true;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  }
  return r;
}

bool Matrix4x4::IsIdentity() const { return *this == Identity; }

namespace {

// Cofactor expansion of a 4x4 matrix in flat row-major form; returns the determinant and fills
// `inv` with the adjugate.
double Adjugate(const float (&a)[4][4], double (&inv)[16]) {
  // Doubles keep more precision in the sums of triple products, where large terms of opposite sign
  // can cancel.
  double s[16];
  // Index i is row * 4 + column, so s[6] is row 1, column 2.
  for (int i = 0; i < 16; ++i) s[i] = a[i / 4][i % 4];
  inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
           s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
  inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] -
           s[8] * s[7] * s[14] - s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
  inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
           s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
  inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] -
            s[8] * s[6] * s[13] - s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
  inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] -
           s[9] * s[3] * s[14] - s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
  inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
           s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
  inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
           s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
  inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
            s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
  inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
           s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
  inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
           s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
  inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
            s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
  inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
            s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
  inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
           s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
  inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
           s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
  inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
            s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
  inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
            s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
  // Expands along the first row. The adjugate is the transposed cofactor matrix, so the cofactors
  // of s[0] to s[3] stand in its first column: inv[0], inv[4], inv[8] and inv[12].
  return s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
}

}  // namespace

float Matrix4x4::Determinant() const {
  double inv[16];
  return static_cast<float>(Adjugate(m, inv));
}

Matrix4x4 Matrix4x4::Inverse() const {
  double inv[16];
  const double det = Adjugate(m, inv);
  // A singular matrix, or one whose determinant is infinite or NaN, yields Zero instead of
  // dividing. Callers can detect failure by comparing with Zero, which is never a real inverse.
  if (det == 0.0 || !std::isfinite(det)) return Zero;
  Matrix4x4 r;
  // The inverse is the adjugate over the determinant. For Scale(2, 2, 2), det is 8 and inv[0] is
  // 4, giving 0.5.
  for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4(p, 1.0f);
  // With w = 0 the point has no finite projection; the undivided x, y, z are returned to avoid
  // dividing by zero.
  if (r.w == 0.0f) return r.XYZ();
  return r.XYZ() / r.w;
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is (0, 0, 0,
// 1), as in TRS. Use MultiplyPoint with Perspective.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out column 3, so moving an object does not change its directions. Scale still applies, so
// a unit vector may not stay unit length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical angle in degrees: a 90 degree view gives 1, and a narrower one
  // gives more, which magnifies.
  const float f = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
  // Entries not assigned below must start at zero; in particular m[3][3] has to be 0 so that w is
  // z alone.
  Matrix4x4 r;
  r.m[0][0] = f / aspect;
  r.m[1][1] = f;
  // These two entries map depth to [-1, 1] after the divide by w. With zNear = 1 and zFar = 3 they
  // are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r.m[2][2] = (zFar + zNear) / (zFar - zNear);
  r.m[2][3] = -2.0f * zFar * zNear / (zFar - zNear);
  // Copies z into w, so visible points lie at positive z and shrink with distance.
  r.m[3][2] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r = Identity;
  // Each axis is scaled and shifted onto [-1, 1]. For left = 0 and right = 4 the scale is 0.5 and
  // the shift -1, so 0 maps to -1 and 4 to 1. An axis with equal limits would divide by zero.
  r.m[0][0] = 2.0f / (right - left);
  r.m[1][1] = 2.0f / (top - bottom);
  r.m[2][2] = 2.0f / (zFar - zNear);
  r.m[0][3] = -(right + left) / (right - left);
  r.m[1][3] = -(top + bottom) / (top - bottom);
  r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
  return r;
}

// Places an object at `from` turned towards `to`, mapping local to world space. A view matrix is
// the opposite mapping, the Inverse of this result.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One);
}

}  // namespace platform
