// FastHullTest: the hull kind whose channel lists come from plain-object pools.
//
// Every channel list exists while the hull holds lists; a channel without data is an empty
// list, and colours are never carried through a split. Clear() gives the lists back to their
// pools (the hull then holds none and is empty). Its halves never become pieces.
#pragma once

#include <memory>

#include "cutting/slicing/hull.h"
#include "foundation/pool/poolable_lists.h"

namespace Kerfwright {

class FastHullTest : public IHull {
 public:
  // Its own pair; the knife does not overwrite it.
  static inline float smallestValidLength = 1e-5f;
  static inline float smallestValidRatio = 5e-5f;

  struct Pools {
    PoolHandle<PoolableVector3List> vector3;
    PoolHandle<PoolableColor32List> color32;
    PoolHandle<PoolableVector2List> vector2;
    PoolHandle<PoolableIntList> ints;
    PoolHandle<PoolableVector4List> vector4;
    // The pool manager's pools (made when missing and pools are made automatically).
    static Pools FromPoolManager();
  };

  // Takes its pools from the pool manager and one list of each kind.
  FastHullTest();
  explicit FastHullTest(Pools pools);
  FastHullTest(const FastHullTest&) = delete;
  FastHullTest& operator=(const FastHullTest&) = delete;

  // Refills from a mesh: positions and indices, and each other channel the mesh has.
  void SetRef(const MeshData& mesh);
  // Empties the lists (a half about to be filled from `reference`).
  void SetRef(const FastHullTest& reference);
  // Gives every list back to its pool.
  void Clear();

  bool IsEmpty() const override;
  // Tangents only when there are some; the other channels always (possibly empty).
  std::unique_ptr<MeshData> GetMesh() const override;
  // The colour mapper is not used; without a uv mapper a capped cut stays open (warned).
  void Split(const Vector3& localPointOnPlane, const Vector3& localPlaneNormal, bool fillCut,
             const UvMapper* uvMapper, const ColorMapper* colorMapper,
             std::unique_ptr<IHull>& resultA, std::unique_ptr<IHull>& resultB,
             Vector3& center) override;

  const Pools& GetPools() const { return _pools; }

  bool isValid = true;
  std::unique_ptr<PoolableVector3List> vertices;
  std::unique_ptr<PoolableVector3List> normals;
  std::unique_ptr<PoolableColor32List> colors;
  std::unique_ptr<PoolableVector2List> uvs;
  std::unique_ptr<PoolableIntList> indices;
  std::unique_ptr<PoolableVector4List> tangents;

 private:
  void EnsureLists();

  Pools _pools;
};

}  // namespace Kerfwright
