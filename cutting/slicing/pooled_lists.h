// Taking work lists from plain-object pools and giving them back, for the pooled slicer.
//
// A pool that is gone (or that does not create items) yields a fresh list, which is simply
// freed when given back; so the pooled variants work, unpooled, without a pool manager.
#pragma once

#include <memory>

#include "foundation/pool/pool.h"
#include "foundation/pool/poolable_lists.h"

namespace Kerfwright::detail {

template <class T>
std::unique_ptr<T> PopList(const PoolHandle<T>& pool) {
  if (Pool<T>* p = pool.Get()) {
    if (std::unique_ptr<T> item = p->Pop()) return item;
  }
  return std::make_unique<T>();
}

// Gives the list back (emptied, capacity kept); the pointer is none afterwards.
template <class T>
void GiveBack(std::unique_ptr<T>& list) {
  if (list) ReturnToPool(std::move(list));
  list.reset();
}

}  // namespace Kerfwright::detail
