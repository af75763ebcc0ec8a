// UvMapper: gives the tangents and texture coordinates of a cut face, one per cap point for
// each half.
//
// Both built-in mappers project the cap points onto a frame in the cut plane (CutFaceFrame).
// Outputs of the wrong length are corrected by the hull with a logged error.
#pragma once

#include <span>
#include <vector>

#include "cutting/slicing/slice_math.h"

namespace Kerfwright {

class UvMapper {
 public:
  virtual ~UvMapper() = default;
  virtual void Map(std::span<const Vector3> points, const Vector3& planeNormal,
                   std::vector<Vector4>& tangentsA, std::vector<Vector4>& tangentsB,
                   std::vector<Vector2>& uvsA, std::vector<Vector2>& uvsB) const = 0;
};

// The in-plane frame of a cut: tangent = cross(n, up) (cross(n, forward) when n is vertical),
// bitangent = cross(tangent, n), both normalised.
struct CutFaceFrame {
  Vector3 tangent;
  Vector3 bitangent;
  static CutFaceFrame From(const Vector3& planeNormal);
};

// Projects onto the frame and shifts so the smallest coordinate is 0, then scales.
class WorldUvMapper : public UvMapper {
 public:
  Vector2 scale = Vector2(1.0f, 1.0f);

  void Map(std::span<const Vector3> points, const Vector3& planeNormal,
           std::vector<Vector4>& tangentsA, std::vector<Vector4>& tangentsB,
           std::vector<Vector2>& uvsA, std::vector<Vector2>& uvsB) const override;
};

// Fits the projected cap into a rectangle of a texture atlas (sizes in texels). A zero extent
// or a zero texture size gives 0 for that axis instead of dividing by zero.
class TargetUvMapper : public UvMapper {
 public:
  Vector2 textureSize = Vector2(1024.0f, 1024.0f);
  Vector2 targetStart = Vector2(0.0f, 0.0f);
  Vector2 targetSize = Vector2(1.0f, 1.0f);
  bool square = false;
  bool centerMeshOrigo = false;

  void Map(std::span<const Vector3> points, const Vector3& planeNormal,
           std::vector<Vector4>& tangentsA, std::vector<Vector4>& tangentsB,
           std::vector<Vector2>& uvsA, std::vector<Vector2>& uvsB) const override;
};

}  // namespace Kerfwright
