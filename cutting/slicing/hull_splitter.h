// HullSplitter: the plane split shared by every hull kind, on plain lists.
//
// The source is read through spans; each half is written through pointers to its lists (a
// null channel is not written). Call AssignVertices, then AssignTriangles, then (to cap the
// cut) BuildLoops and AppendCap. The splitter never reads out of range: triangles naming a
// vertex that does not exist are left out with a logged error.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cutting/slicing/slice_math.h"

namespace Kerfwright {

class ColorMapper;
class UvMapper;

namespace detail {

// The source mesh; a channel flag says whether the channel exists (its span then has one
// entry per vertex).
struct HullSource {
  std::span<const Vector3> vertices;
  std::span<const int> indices;
  std::span<const Vector3> normals;
  std::span<const Color32> colors;
  std::span<const Vector4> tangents;
  std::span<const Vector2> uvs;
  bool hasNormals = false;
  bool hasColors = false;
  bool hasTangents = false;
  bool hasUvs = false;
};

// The lists of one half; null for a channel the half does not get.
struct HalfLists {
  std::vector<Vector3>* vertices = nullptr;
  std::vector<int>* indices = nullptr;
  std::vector<Vector3>* normals = nullptr;
  std::vector<Color32>* colors = nullptr;
  std::vector<Vector4>* tangents = nullptr;
  std::vector<Vector2>* uvs = nullptr;
};

// Work lists of one split; reusable across splits.
struct SplitWork {
  std::vector<float> distances;
  std::vector<int> map;
  std::vector<Vector3> cutEdges;  // two points per edge
  std::vector<int> table;         // hash of edge starts for loop building
  std::vector<std::uint8_t> used;
  std::vector<Color32> colorsA, colorsB;
  std::vector<Vector4> tangentsA, tangentsB;
  std::vector<Vector2> uvsA, uvsB;
  // The cap: loop points and edges, and its triangles.
  std::vector<Vector3> loopPoints;
  std::vector<int> loopEdges;
  std::vector<int> capTriangles;
};

// Work lists kept for the splits of the calling thread, so one split after another reuses
// their storage instead of allocating (and first touching) it again. Not for nested splits.
SplitWork& ThreadSplitWork();

// Largest minus smallest dot(vertex, axis); 0 without vertices.
float LengthAlongAxis(std::span<const Vector3> vertices, const Vector3& axis);

// Which halves survive: both are dropped when the total extent along the normal is below
// `minLength`, else a half whose share of it is below `minRatio`.
inline void ValidateHalves(float lengthA, float lengthB, float minLength, float minRatio,
                           bool& validA, bool& validB) {
  const float sum = lengthA + lengthB;
  if (sum < minLength) {
    validA = false;
    validB = false;
  } else if (lengthA / sum < minRatio) {
    validA = false;
  } else if (lengthB / sum < minRatio) {
    validB = false;
  }
}

// Mean of the points; zero without points.
Vector3 MeanPoint(std::span<const Vector3> points);

// The source with every channel whose length differs from the vertex count dropped (logged).
HullSource CheckedSource(HullSource source, const char* hullKind);

// False (logged) when a position, the plane point or the plane normal is not finite: such a
// split is refused, with no halves and the source untouched.
bool SplitInputFinite(std::span<const Vector3> vertices, const Vector3& point,
                      const Vector3& normal, const char* hullKind);

class HullSplitter {
 public:
  HullSplitter(const HullSource& source, const Vector3& point, const Vector3& normal,
               SplitWork& work)
      : _src(source), _p(point), _n(normal), _work(work) {}

  // Sorts every vertex to a half (on or above the plane: A) and copies its channels there.
  void AssignVertices(const HalfLists& a, const HalfLists& b);
  // Sorts the triangles, splitting those that cross the plane; with `collectCutEdges` the cut
  // edges (oriented the same way about side A) go to the work's cutEdges.
  void AssignTriangles(const HalfLists& a, const HalfLists& b, bool collectCutEdges);
  // Chains the cut edges into closed loops: loop points in order and edges (f, f+1) ...
  // (last, f) per loop. Edges that close no loop are left out with a logged warning.
  void BuildLoops(std::vector<Vector3>& loopPoints, std::vector<int>& loopEdges);
  // Appends the cap: loop points to both halves, normals -n on A and n on B, mapped colours
  // and tangents/uvs (for the channels the halves have), the cap triangles wound for each
  // half. A null mapper gives no entries for its channels.
  void AppendCap(const HalfLists& a, const HalfLists& b, std::span<const Vector3> loopPoints,
                 std::span<const int> capTriangles, const UvMapper* uvMapper,
                 const ColorMapper* colorMapper);

 private:
  void SplitTriangle(const HalfLists& top, const HalfLists& bottom, int topIndex, int cw, int ccw,
                     bool topOnA, bool collect);

  const HullSource& _src;
  Vector3 _p;
  Vector3 _n;
  SplitWork& _work;
};

}  // namespace detail
}  // namespace Kerfwright
