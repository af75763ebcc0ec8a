// Weak handles to scene objects and components.
//
// Owners hold std::unique_ptr; everyone else holds a Handle<T>. Get() returns the object, or
// nullptr once it is destroyed (at once when Destroy is called, not when the memory goes).
// Handles compare by identity; a dead handle compares equal to nullptr. Handle<Transform> works
// too (it follows its scene object).
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/scene/object.h"

namespace platform {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
  Handle(T* object) {        // NOLINT: implicit, like a pointer
    if (object && !object->IsDestroyed()) {
      _ptr = object;
      _id = object->Id();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : _ptr(other.Raw()), _id(other.Id()) {}  // NOLINT: implicit

  T* Get() const { return _ptr && EngineObject::IsAlive(_id) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }

  // The identity the handle was made from (stays after destruction).
  const ObjectId& Id() const { return _id; }
  // The pointer without the liveness check: only for identity look-ups (clone maps).
  T* Raw() const { return _ptr; }

  template <class U>
  bool operator==(const Handle<U>& other) const {
    return _id == other.Id();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* object) const { return Get() == object; }

 private:
  T* _ptr = nullptr;
  ObjectId _id;
};

}  // namespace platform

template <class T>
struct std::hash<platform::Handle<T>> {
  std::size_t operator()(const platform::Handle<T>& h) const noexcept {
    return (static_cast<std::size_t>(h.Id().slot) << 32) ^ h.Id().generation;
  }
};
