// 4x4 float matrix acting on column vectors (p' = M * p), stored as m[row][column].
//
// TRS(t, r, s) scales first, then rotates, then translates. Projections are for the left-handed
// view space of this engine (camera looks along +z) and map depth to clip z in [-1, 1].
// Inverse of a singular matrix is the zero matrix.
#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace platform {

struct Matrix4x4 {
  float m[4][4] = {};

  static const Matrix4x4 Identity;
  static const Matrix4x4 Zero;

  constexpr float& operator()(int row, int column) { return m[row][column]; }
  constexpr float operator()(int row, int column) const { return m[row][column]; }
  Vector4 GetRow(int row) const;
  Vector4 GetColumn(int column) const;
  void SetRow(int row, Vector4 v);
  void SetColumn(int column, Vector4 v);
  // Translation part (the last column).
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);

  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  bool IsIdentity() const;

  // Full projective transform (divides by w).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine transform: ignores the projective row.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Direction transform: ignores translation.
  Vector3 MultiplyVector(Vector3 v) const;

  // fovY in degrees, aspect = width / height.
  static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Object-to-world transform at `from` whose forward looks at `to` (its inverse is a view
  // matrix).
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

inline constexpr Matrix4x4 Matrix4x4::Identity{{{1.0f, 0.0f, 0.0f, 0.0f},
                                                {0.0f, 1.0f, 0.0f, 0.0f},
                                                {0.0f, 0.0f, 1.0f, 0.0f},
                                                {0.0f, 0.0f, 0.0f, 1.0f}}};
inline constexpr Matrix4x4 Matrix4x4::Zero{};

}  // namespace platform
