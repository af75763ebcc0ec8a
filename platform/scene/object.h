// Base of everything a weak Handle can point at: scene objects and components.
//
// Every object has an id (slot + generation) in a process-wide table. Destroying an object
// retires its id at once, so every handle to it reads as none from that moment, even while the
// memory lives on until the end of the frame. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ObjectId {
  std::uint32_t slot = 0;  // 0 = none
  std::uint32_t generation = 0;
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class EngineObject {
 public:
  // True once destruction was requested (deferred or immediate).
  bool IsDestroyed() const { return _destroyed; }
  const ObjectId& Id() const { return _id; }

  // Whether `id` still names a live (not destroyed) object.
  static bool IsAlive(const ObjectId& id);
  // Scene objects plus components alive in memory, templates included (leak checks in tests).
  static std::size_t LiveCount();

 protected:
  EngineObject();
  // A copy is a new object with its own id.
  EngineObject(const EngineObject&);
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject();

  // Retires the id; every handle reads none from now on.
  void MarkDestroyed();

 private:
  ObjectId _id;
  bool _destroyed = false;
};

}  // namespace platform
