// Poolable lists: growable lists that come from a Pool<T> and clear themselves when
// given back, keeping their capacity, so repeated mesh cuts stop allocating.
//
// Each list is a std::vector of its element type. Give one back with
// ReturnToPool(std::move(list)); a list whose pool is gone is simply freed.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pool/pool.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

template <class Self, class Element>
class PoolableList : public std::vector<Element>, public ITypePoolable<Self> {
 public:
  using std::vector<Element>::vector;

  Pool<Self>* CurrentPool() const override { return _cachedPool.Get(); }
  void Initialize(Pool<Self>* pool) override {
    _cachedPool = pool ? pool->Handle() : PoolHandle<Self>();
  }
  void OnBeforePush() override { this->clear(); }
  void OnAfterPop() override {}

 private:
  PoolHandle<Self> _cachedPool;
};

class PoolableBoolList final : public PoolableList<PoolableBoolList, bool> {};
class PoolableColor32List final : public PoolableList<PoolableColor32List, platform::Color32> {};
class PoolableColorList final : public PoolableList<PoolableColorList, platform::Color> {};
class PoolableFloatList final : public PoolableList<PoolableFloatList, float> {};
class PoolableIntList final : public PoolableList<PoolableIntList, int> {};
class PoolableVector2List final : public PoolableList<PoolableVector2List, platform::Vector2> {};
class PoolableVector3List final : public PoolableList<PoolableVector3List, platform::Vector3> {};
class PoolableVector4List final : public PoolableList<PoolableVector4List, platform::Vector4> {};
