// TriangulatorTest: the triangulator on work lists taken from plain-object pools.
//
// Same ear clipping as Triangulator, with a serial overlap test that ignores degenerate ears.
// Call Initialize, then Fill, then Release (which gives the lists back); a triangulator can
// be initialised again after Release.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "cutting/slicing/triangulator.h"
#include "foundation/pool/poolable_lists.h"

namespace Kerfwright {

class TriangulatorTest : public ITriangulator {
 public:
  // Takes the three pools from the pool manager.
  TriangulatorTest();
  TriangulatorTest(PoolHandle<PoolableVector3List> vector3Pool, PoolHandle<PoolableIntList> intPool,
                   PoolHandle<PoolableBoolList> boolPool);
  ~TriangulatorTest() override;
  TriangulatorTest(const TriangulatorTest&) = delete;
  TriangulatorTest& operator=(const TriangulatorTest&) = delete;

  // Edges naming a point that does not exist are refused with a logged error.
  void Initialize(std::span<const Vector3> points, std::span<const int> edges,
                  const Vector3& planeNormal);
  // newEdges: the edges added after the input ones (empty when none); newTriangleEdges: the
  // edge number (slot / 2) of every triangle side.
  void Fill(std::optional<std::vector<int>>& newEdges, std::vector<int>& newTriangles,
            std::optional<std::vector<int>>& newTriangleEdges) override;
  void Release();

  std::unique_ptr<PoolableVector3List> points;
  std::unique_ptr<PoolableIntList> edges;
  std::unique_ptr<PoolableIntList> triangles;
  std::unique_ptr<PoolableIntList> triangleEdges;
  std::unique_ptr<PoolableIntList> duplicateEdges;
  std::vector<std::unique_ptr<PoolableIntList>> loops;
  std::vector<std::unique_ptr<PoolableBoolList>> concavities;
  Vector3 planeNormal;
  int originalEdgeCount = 0;

 private:
  friend struct TriangulatorTestHost;

  PoolHandle<PoolableVector3List> _vector3Pool;
  PoolHandle<PoolableIntList> _intPool;
  PoolHandle<PoolableBoolList> _boolPool;
  bool _filled = false;
};

}  // namespace Kerfwright
