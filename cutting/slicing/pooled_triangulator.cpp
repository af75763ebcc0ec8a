/*
 * Runs the shared ear clipper on lists borrowed from pools. Initialize takes the lists and copies
 * the input in, the first Fill runs the clipper through a host that exposes those lists, and
 * Release hands them back. Fill copies its results into the caller's vectors, so they outlive
 * Release. Loops and their concavity flags live in two parallel vectors that must grow and shrink
 * together.
 */
#include "cutting/slicing/pooled_triangulator.h"

#include <algorithm>

#include "cutting/slicing/ear_clipper.h"
#include "cutting/slicing/pooled_lists.h"
#include "foundation/pool/pool_manager.h"
#include "platform/log/log.h"

namespace Kerfwright {

// Gives the ear clipper the pooled lists.
struct TriangulatorTestHost {
  TriangulatorTest& t;

  PoolableVector3List& Points() { return *t.points; }
  const PoolableVector3List& Points() const { return *t.points; }
  PoolableIntList& Edges() { return *t.edges; }
  const PoolableIntList& Edges() const { return *t.edges; }
  PoolableIntList& Triangles() { return *t.triangles; }
  PoolableIntList& TriangleEdges() { return *t.triangleEdges; }
  PoolableIntList& DuplicateEdges() { return *t.duplicateEdges; }
  const Vector3& Normal() const { return t.planeNormal; }
  int LoopCount() const { return static_cast<int>(t.loops.size()); }
  PoolableIntList& Loop(int i) { return *t.loops[i]; }
  const PoolableIntList& Loop(int i) const { return *t.loops[i]; }
  PoolableBoolList& Flags(int i) { return *t.concavities[i]; }
  const PoolableBoolList& Flags(int i) const { return *t.concavities[i]; }
  // Pushes a loop and its flag list as a pair, so one index serves both vectors. The lists sit
  // behind pointers, so references to older loops survive this growth.
  int NewLoop() {
    t.loops.push_back(detail::PopList(t._intPool));
    t.concavities.push_back(detail::PopList(t._boolPool));
    return LoopCount() - 1;
  }
  // The lists go back to their pools before the erase, which would otherwise destroy them. Later
  // loops move down one index, so loop 3 becomes loop 2 when loop 1 is removed.
  void RemoveLoop(int i) {
    detail::GiveBack(t.loops[i]);
    detail::GiveBack(t.concavities[i]);
    t.loops.erase(t.loops.begin() + i);
    t.concavities.erase(t.concavities.begin() + i);
  }

  // Serial, on the current loop: the first concave corner (other than the ear's own) inside
  // a non-degenerate ear makes it overlapping.
  bool Overlaps(int a, int b, int c, const Vector3& pa, const Vector3& pb, const Vector3& pc,
                int li) const {
    const PoolableIntList& loop = *t.loops[li];
    const PoolableBoolList& flags = *t.concavities[li];
    const PoolableIntList& edges = *t.edges;
    const std::size_t n = std::min(loop.size(), flags.size());
    for (std::size_t k = 0; k < n; ++k) {
      if (!flags[k]) continue;
      // A loop entry is a slot in the flat edge list where a pair starts; the corner is the second
      // point of that pair.
      const int q = edges[loop[k] + 1];
      // The ear's own corners lie on its border and would otherwise block it.
      if (q == a || q == b || q == c) continue;
      if (Tools::IsPointInsideTriangle((*t.points)[q], pa, pb, pc, t.planeNormal)) return true;
    }
    return false;
  }
};

// A handle stays empty when there is no manager or no pool for the type; PopList then makes fresh
// lists instead.
TriangulatorTest::TriangulatorTest() {
  if (PoolManager* manager = PoolManager::Instance()) {
    if (auto* pool = manager->GetTypePool<PoolableVector3List>()) _vector3Pool = pool->Handle();
    if (auto* pool = manager->GetTypePool<PoolableIntList>()) _intPool = pool->Handle();
    if (auto* pool = manager->GetTypePool<PoolableBoolList>()) _boolPool = pool->Handle();
  }
}

TriangulatorTest::TriangulatorTest(PoolHandle<PoolableVector3List> vector3Pool,
                                   PoolHandle<PoolableIntList> intPool,
                                   PoolHandle<PoolableBoolList> boolPool)
    : _vector3Pool(std::move(vector3Pool)),
      _intPool(std::move(intPool)),
      _boolPool(std::move(boolPool)) {}

TriangulatorTest::~TriangulatorTest() { Release(); }

void TriangulatorTest::Initialize(std::span<const Vector3> points_, std::span<const int> edges_,
                                  const Vector3& planeNormal_) {
  // Gives back lists from an earlier run first; overwriting the pointers would free them instead
  // of returning them, and old loops would remain.
  Release();
  points = detail::PopList(_vector3Pool);
  edges = detail::PopList(_intPool);
  triangles = detail::PopList(_intPool);
  triangleEdges = detail::PopList(_intPool);
  duplicateEdges = detail::PopList(_intPool);
  points->assign(points_.begin(), points_.end());
  const int count = static_cast<int>(points_.size());
  // One bad index refuses the whole edge list, which then stays empty, while the points are kept.
  if (std::all_of(edges_.begin(), edges_.end(),
                  [count](int index) { return index >= 0 && index < count; })) {
    edges->assign(edges_.begin(), edges_.end());
  } else {
    platform::LogError("Triangulator: an edge names a point that does not exist; nothing filled");
  }
  planeNormal = planeNormal_;
  _filled = false;
  originalEdgeCount = static_cast<int>(edges_.size());
}

void TriangulatorTest::Fill(std::optional<std::vector<int>>& newEdges,
                            std::vector<int>& newTriangles,
                            std::optional<std::vector<int>>& newTriangleEdges) {
  newEdges.emplace();
  newTriangles.clear();
  newTriangleEdges.emplace();
  // Also the state after Release, so a late Fill yields empty results rather than the earlier
  // ones.
  if (!points || !edges) return;  // not initialised
  // The clipper appends to the working lists, so it runs once per Initialize; further calls copy
  // the same results again.
  if (!_filled) {
    _filled = true;
    TriangulatorTestHost host{*this};
    detail::EarClipper<TriangulatorTestHost>(host).Run();
  }
  // originalEdgeCount still counts refused input, so it is capped at the list's real size. With 8
  // refused entries and an empty list, kept is 0 and not 8.
  const int kept = std::min(originalEdgeCount, static_cast<int>(edges->size()));
  newEdges->assign(edges->begin() + kept, edges->end());
  newTriangles.assign(triangles->begin(), triangles->end());
  newTriangleEdges->reserve(triangleEdges->size());
  // Two slots make one edge, so slots 6 and 7 both become edge 3.
  for (int slot : *triangleEdges) newTriangleEdges->push_back(slot / 2);
}

// May be called repeatedly, since GiveBack ignores null pointers. The loops and flags still held
// are returned before their vectors are cleared.
void TriangulatorTest::Release() {
  detail::GiveBack(points);
  detail::GiveBack(edges);
  detail::GiveBack(triangles);
  detail::GiveBack(triangleEdges);
  detail::GiveBack(duplicateEdges);
  for (auto& loop : loops) detail::GiveBack(loop);
  for (auto& flags : concavities) detail::GiveBack(flags);
  loops.clear();
  concavities.clear();
}

}  // namespace Kerfwright
