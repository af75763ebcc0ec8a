/*
 * Triangulates the outline of a cut by ear clipping on plain vectors, and supplies the
 * point-in-triangle tests this needs. The constructor copies and checks the input, and the first
 * Fill runs the shared clipper through a host that gives it access to the triangulator's lists.
 * For each candidate ear the host decides whether a concave corner lies inside: short loops are
 * scanned in place with a cheap bounds check first, longer ones go to the job system.
 * ValidateConcavities recomputes the stored flags as a consistency check.
 */
#include "cutting/slicing/triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "cutting/slicing/ear_clipper.h"
#include "platform/jobs/job_system.h"
#include "platform/log/log.h"

namespace Kerfwright {

bool Tools::IsPointInsideTriangle(const Vector3& point, const Vector3& t0, const Vector3& t1,
                                  const Vector3& t2, const Vector3& normal) {
  // The cross product's length is twice the area, and a length below 1e-5 counts as degenerate.
  // Legs of 0.003 at a right angle give 9e-6 and are rejected; legs of 0.004 give 1.6e-5 and are
  // tested.
  if (detail::SameAsZero(detail::Cross(detail::Sub(t1, t0), detail::Sub(t2, t0)))) return false;
  return IsInsideEar(point, t0, t1, t2, normal);
}

// Takes the normal from the triangle's own winding, so the caller needs no plane; the same cross
// product doubles as the degenerate check.
bool Tools::IsPointInsideTriangle(const Vector3& point, const Vector3& t0, const Vector3& t1,
                                  const Vector3& t2) {
  const Vector3 normal = detail::Cross(detail::Sub(t1, t0), detail::Sub(t2, t0));
  if (detail::SameAsZero(normal)) return false;
  return IsInsideEar(point, t0, t1, t2, normal);
}

// Answers for the corner at loop position k. Positions without a flag, a loop entry or a valid
// edge slot count as not inside. Unlike Tools::IsPointInsideTriangle, it does not reject
// degenerate ears first.
bool IsPointInsideTriangleJob::Test(int k) const {
  if (k >= static_cast<int>(concavity.size()) || !concavity[k]) return false;
  if (k >= static_cast<int>(loop.size())) return false;
  const int x = loop[k] + 1;
  if (x < 0 || x >= static_cast<int>(edges.size())) return false;
  const int q = edges[x];
  if (q == point0 || q == point1 || q == point2) return false;
  return IsInsideEar(points[q], triangle0, triangle1, triangle2, planeNormal);
}

// Gives the ear clipper the triangulator's lists.
struct TriangulatorHost {
  Triangulator& t;

  // Two axes of the cut plane; not valid for a zero normal (every corner is then tested).
  struct Basis {
    Vector3 u, v;
    bool valid = false;
  };
  // Built on first use and kept for the life of the host, so the plane normal must not change
  // during a run.
  std::optional<Basis> basis = std::nullopt;

  const Basis& PlaneBasis() {
    if (basis) return *basis;
    Basis& b = basis.emplace();
    const Vector3 n = detail::NormalizeOrZero(t.planeNormal);
    // The entry is already stored with valid false, so a zero normal is not worked out again for
    // the next ear.
    if (detail::SameAsZero(n)) return b;
    // The helper axis must not be nearly parallel to the normal, or the cross product would
    // vanish. For the normal (0, 0, 1) the X axis is used, giving u = (0, 1, 0) and v = (-1, 0,
    // 0).
    const Vector3 axis = std::fabs(n.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    b.u = detail::NormalizeOrZero(detail::Cross(n, axis));
    // Already of unit length, because n and u are perpendicular unit vectors.
    b.v = detail::Cross(n, b.u);
    b.valid = true;
    return b;
  }

  std::vector<Vector3>& Points() { return t.points; }
  std::vector<int>& Edges() { return t.edges; }
  std::vector<int>& Triangles() { return t.triangles; }
  std::vector<int>& TriangleEdges() { return t.triangleEdges; }
  std::vector<int>& DuplicateEdges() { return t.duplicateEdges; }
  const Vector3& Normal() const { return t.planeNormal; }
  int LoopCount() const { return static_cast<int>(t.loops.size()); }
  std::vector<int>& Loop(int i) { return t.loops[i]; }
  const std::vector<int>& Loop(int i) const { return t.loops[i]; }
  ConcavityList& Flags(int i) { return t.concavities[i]; }
  const ConcavityList& Flags(int i) const { return t.concavities[i]; }
  // Growing the outer vectors can move the inner lists, so references obtained from Loop or Flags
  // must be fetched again afterwards.
  int NewLoop() {
    t.loops.emplace_back();
    t.concavities.emplace_back();
    return LoopCount() - 1;
  }
  // Both erases are needed to keep flags and loops aligned; loops after i move down one index.
  void RemoveLoop(int i) {
    t.loops.erase(t.loops.begin() + i);
    t.concavities.erase(t.concavities.begin() + i);
  }

  // Any concave corner of the current loop, other than the ear's own, inside the ear.
  bool Overlaps(int a, int b, int c, const Vector3& pa, const Vector3& pb, const Vector3& pc,
                int li) {
    const std::vector<int>& loop = t.loops[li];
    const ConcavityList& flags = t.concavities[li];
    const int n = static_cast<int>(loop.size());
    IsPointInsideTriangleJob job{a,     b,       c,    pa,       pb, pc, t.planeNormal,
                                 flags, t.edges, loop, t.points, {}};
    if (n < Triangulator::overlapJobMinCorners) {
      // Same answer as testing every index: jump between concave flags, and drop corners
      // outside the ear's bounds before the exact test. The bounds are taken in the plane, as
      // the exact test judges: along an axis-aligned normal 3-D bounds are flat, and the
      // rounding noise of the cut points would drop corners that are inside.
      const Basis& basis = PlaneBasis();
      const float au = detail::Dot(pa, basis.u), av = detail::Dot(pa, basis.v);
      const float bu = detail::Dot(pb, basis.u), bv = detail::Dot(pb, basis.v);
      const float cu = detail::Dot(pc, basis.u), cv = detail::Dot(pc, basis.v);
      float loU = std::min({au, bu, cu}), hiU = std::max({au, bu, cu});
      float loV = std::min({av, bv, cv}), hiV = std::max({av, bv, cv});
      // Corners on an edge count as inside: keep those the projection rounds just outside.
      const float pad = 1e-5f * std::max({std::fabs(loU), std::fabs(hiU), std::fabs(loV),
                                          std::fabs(hiV), hiU - loU, hiV - loV});
      // The pad grows with position as well as size, as float rounding does: an ear spanning 100
      // to 101 in u and 0 to 1 in v gets about 0.001.
      loU -= pad, hiU += pad, loV -= pad, hiV += pad;
      const std::uint8_t* const begin = flags.data();
      const std::uint8_t* const end = begin + std::min<std::size_t>(flags.size(), loop.size());
      for (const std::uint8_t* at = begin; at < end; ++at) {
        // Searches for the byte 1, so flags must be stored as exactly 0 or 1. With flags 0, 0, 1,
        // 0, 1 only positions 2 and 4 are looked at.
        at = static_cast<const std::uint8_t*>(
            std::memchr(at, 1, static_cast<std::size_t>(end - at)));
        if (at == nullptr) break;
        // Without a valid basis the bounds mean nothing, so each concave corner goes straight to
        // the exact test.
        if (basis.valid) {
          const int x = loop[at - begin] + 1;
          const Vector3& q = t.points[t.edges[x]];
          const float qu = detail::Dot(q, basis.u), qv = detail::Dot(q, basis.v);
          if (qu < loU || qu > hiU || qv < loV || qv > hiV) continue;
        }
        if (job.Test(static_cast<int>(at - begin))) return true;
      }
      return false;
    }
    // The buffer is kept between ears, so it is resized and zeroed here to keep an earlier ear's
    // answers out of this one.
    t._results.assign(static_cast<std::size_t>(n), 0);
    job.results = t._results;
    platform::JobSystem::ParallelFor(0, n, 64, [&job](int k) { job.Execute(k); });
    return std::any_of(t._results.begin(), t._results.end(), [](std::uint8_t r) { return r; });
  }
};

Triangulator::Triangulator(std::span<const Vector3> points_, std::span<const int> edges_,
                           const Vector3& planeNormal_)
    : points(points_.begin(), points_.end()),
      edges(edges_.begin(), edges_.end()),
      planeNormal(planeNormal_),
      originalEdgeCount(static_cast<int>(edges_.size())) {
  const int count = static_cast<int>(points.size());
  const bool valid = std::all_of(edges.begin(), edges.end(),
                                 [count](int index) { return index >= 0 && index < count; });
  // The edges are emptied but the points stay, so Fill still works and has no outline to clip.
  if (!valid) {
    platform::LogError("Triangulator: an edge names a point that does not exist; nothing filled");
    edges.clear();
  }
  // A simple outline of n points gives n - 2 triangles, and one bridged hole adds two more. A ring
  // of 12 + 6 points thus needs 18 triangles, or 54 entries, exactly what is reserved.
  triangles.reserve(points.size() * 3);
  triangleEdges.reserve(points.size() * 3);
}

// Clips on the first call only; later calls copy the same triangles. Both edge outputs are reset
// to none, so a caller needing them must use the pooled variant.
void Triangulator::Fill(std::optional<std::vector<int>>& newEdges, std::vector<int>& newTriangles,
                        std::optional<std::vector<int>>& newTriangleEdges) {
  if (!_filled) {
    _filled = true;
    TriangulatorHost host{*this};
    detail::EarClipper<TriangulatorHost>(host).Run();
  }
  newEdges.reset();
  newTriangles = triangles;
  newTriangleEdges.reset();
}

// Returns how many flags differ from a fresh computation, logging each one. A missing flag counts
// as wrong, so a loop of 5 corners with 3 flags gives at least 2. The const_cast is there because
// the host holds a non-const reference.
int Triangulator::ValidateConcavities() const {
  TriangulatorHost host{const_cast<Triangulator&>(*this)};
  detail::EarClipper<TriangulatorHost> clipper(host);
  int wrong = 0;
  for (std::size_t li = 0; li < loops.size() && li < concavities.size(); ++li) {
    const std::vector<int>& loop = loops[li];
    for (int k = 0; k < static_cast<int>(loop.size()); ++k) {
      if (k >= static_cast<int>(concavities[li].size()) ||
          static_cast<bool>(concavities[li][k]) != clipper.ComputeFlag(loop, k)) {
        platform::LogError("Concavity not valid!");
        ++wrong;
      }
    }
  }
  return wrong;
}

}  // namespace Kerfwright
