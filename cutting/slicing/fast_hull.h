// FastHull: the hull kind the game cuts with, plain per-vertex channel lists.
//
// A channel (normals, colours, tangents, uvs) is either absent or has one entry per vertex.
// A split makes two new hulls and never shares lists between hulls; halves thinner than the
// class-wide thresholds come back invalid (IsEmpty).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cutting/slicing/hull.h"
#include "cutting/slicing/hull_splitter.h"

namespace Kerfwright {

class FastHull : public IHull {
 public:
  // The knife overwrites both with its own settings when it is created.
  static inline float smallestValidLength = 1e-5f;
  static inline float smallestValidRatio = 5e-5f;

  FastHull() = default;
  // Copies the mesh; a channel is present when the mesh's list for it is not empty. A channel
  // whose length differs from the vertex count is left out with a logged error.
  explicit FastHull(const MeshData& mesh);
  // An empty hull with the reference's channels and its counts as capacities.
  static std::unique_ptr<FastHull> CreateLike(const FastHull& reference);

  bool IsEmpty() const override;
  std::unique_ptr<MeshData> GetMesh() const override;
  void Split(const Vector3& localPointOnPlane, const Vector3& localPlaneNormal, bool fillCut,
             const UvMapper* uvMapper, const ColorMapper* colorMapper,
             std::unique_ptr<IHull>& resultA, std::unique_ptr<IHull>& resultB,
             Vector3& center) override;

  // Largest minus smallest dot(vertex, axis); 0 without vertices.
  float LengthAlongAxis(const Vector3& axis) const;

  bool isValid = true;
  std::vector<Vector3> vertices;
  std::optional<std::vector<Vector3>> normals;
  std::optional<std::vector<Color32>> colors;
  std::optional<std::vector<Vector4>> tangents;
  std::optional<std::vector<Vector2>> uvs;
  std::vector<int> indices;

 private:
  detail::HullSource Source() const;
  detail::HalfLists Lists();
  void FillCutEdges(detail::HullSplitter& splitter, FastHull& a, FastHull& b, const Vector3& n,
                    const UvMapper* uvMapper, const ColorMapper* colorMapper, Vector3& center);
  static void ValidateOutput(FastHull& a, FastHull& b, const Vector3& n);
};

}  // namespace Kerfwright
