// Triangulator: fills the closed edge loops of a cut face with triangles by ear clipping.
//
// Loops running counter-clockwise seen from the side the plane normal points to are outlines;
// clockwise loops inside them are holes, merged into their outline through two bridge edges.
// Whatever cannot be clipped is fan-filled. Fill runs once per triangulator; the triangles
// index the points given at construction and keep the outlines' winding.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cutting/slicing/slice_math.h"

namespace Kerfwright {

// Concavity flags of one loop (one byte per corner; a bit vector is slow to walk).
using ConcavityList = std::vector<std::uint8_t>;

class ITriangulator {
 public:
  virtual ~ITriangulator() = default;
  // newEdges and newTriangleEdges may be none; newTriangles holds three point indices per
  // triangle.
  virtual void Fill(std::optional<std::vector<int>>& newEdges, std::vector<int>& newTriangles,
                    std::optional<std::vector<int>>& newTriangleEdges) = 0;
};

// Point-in-triangle tests shared by the triangulators.
struct Tools {
  // Inside (edges and corners included) by the windings about `normal`; false for a
  // degenerate triangle.
  static bool IsPointInsideTriangle(const Vector3& point, const Vector3& t0, const Vector3& t1,
                                    const Vector3& t2, const Vector3& normal);
  // The same about the triangle's own normal.
  static bool IsPointInsideTriangle(const Vector3& point, const Vector3& t0, const Vector3& t1,
                                    const Vector3& t2);
};

// Inside test of the ear-clipping rule: points on an edge or a corner count as inside.
inline bool IsInsideEar(const Vector3& p, const Vector3& t0, const Vector3& t1, const Vector3& t2,
                        const Vector3& n) {
  const Vector3 a = detail::Sub(t0, p), b = detail::Sub(t1, p), c = detail::Sub(t2, p);
  return !(detail::Dot(detail::Cross(a, b), n) < 0.0f ||
           detail::Dot(detail::Cross(b, c), n) < 0.0f ||
           detail::Dot(detail::Cross(c, a), n) < 0.0f);
}

// Whether the corner from incoming direction l0 to outgoing l1 is concave about `normal`.
inline bool IsLinePairConcave(const Vector3& l0, const Vector3& l1, const Vector3& normal) {
  return detail::Dot(l1, detail::Cross(l0, normal)) > 0.0f;
}

// One index of the overlap test: is the concave corner at the end of loop edge k inside the
// ear? Reads the triangulator's current lists, which stay unchanged while it runs.
struct IsPointInsideTriangleJob {
  int point0 = 0, point1 = 0, point2 = 0;
  Vector3 triangle0, triangle1, triangle2;
  Vector3 planeNormal;
  std::span<const std::uint8_t> concavity;
  std::span<const int> edges;
  std::span<const int> loop;
  std::span<const Vector3> points;
  std::span<std::uint8_t> results;

  bool Test(int k) const;
  void Execute(int k) { results[k] = Test(k) ? 1 : 0; }
};

class Triangulator : public ITriangulator {
 public:
  // Loops of at least this many corners run the overlap test on the job system; below it the
  // test runs on the calling thread, which measured faster for every cut face we make.
  static inline int overlapJobMinCorners = 1 << 30;

  // Edges index `points`, two ints per edge. Edges naming a point that does not exist are
  // refused with a logged error (nothing is filled).
  Triangulator(std::span<const Vector3> points, std::span<const int> edges,
               const Vector3& planeNormal);

  void Fill(std::optional<std::vector<int>>& newEdges, std::vector<int>& newTriangles,
            std::optional<std::vector<int>>& newTriangleEdges) override;

  // Diagnostic: logs "Concavity not valid!" for every flag that differs from a fresh
  // computation. Returns the number of such flags.
  int ValidateConcavities() const;

  std::vector<Vector3> points;
  std::vector<int> edges;
  std::vector<int> triangles;
  std::vector<int> triangleEdges;
  std::vector<std::vector<int>> loops;
  std::vector<ConcavityList> concavities;
  std::vector<int> duplicateEdges;
  Vector3 planeNormal;
  int originalEdgeCount = 0;

 private:
  friend struct TriangulatorHost;

  std::vector<std::uint8_t> _results;
  bool _filled = false;
};

}  // namespace Kerfwright
