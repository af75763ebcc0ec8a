// Original -> clone map of one Instantiate call.
//
// After a tree is cloned, every component of the clone gets RemapReferences(map): handles and
// pointers that point into the original tree are turned into the matching clone; everything
// outside the tree (other objects, templates) stays as it was.
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/object.h"

namespace platform {

class GameObject;
class Transform;

class CloneMap {
 public:
  void Add(const EngineObject* original, EngineObject* clone) { _map[original] = clone; }
  // The clone of `original`, or nullptr when it is not part of the cloned tree.
  EngineObject* Find(const EngineObject* original) const {
    auto it = _map.find(original);
    return it == _map.end() ? nullptr : it->second;
  }
  std::size_t Size() const { return _map.size(); }

  // The clone of `original` when it is in the tree, else `original` itself.
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
      return RemapTransform(const_cast<Transform*>(original));
    } else {
      EngineObject* clone = Find(original);
      return clone ? static_cast<T*>(clone) : original;
    }
  }
  template <class T>
  Handle<T> Remap(const Handle<T>& original) const {
    T* live = original.Get();
    if (!live) return original;
    return Handle<T>(Remap(live));
  }

  template <class T>
  void RemapInPlace(Handle<T>& h) const {
    h = Remap(h);
  }
  template <class T>
  void RemapInPlace(T*& p) const {
    p = Remap(p);
  }
  template <class T>
  void RemapInPlace(std::vector<T>& items) const {
    for (auto& item : items) RemapInPlace(item);
  }

 private:
  Transform* RemapTransform(Transform* original) const;

  std::unordered_map<const EngineObject*, EngineObject*> _map;
};

}  // namespace platform
