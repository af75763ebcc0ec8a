// Tool movers: a kitchen tool (the knife, the dough bag) dragged across the counter under the
// finger, kept inside a RestrictiveArea.
//
// The touch ray goes from the camera rig's current camera through the platform's pointer
// position and meets the horizontal plane through the origin; a press or drag whose ray misses
// it has no effect (a missed drag also stops the tool). The tool follows with damped velocity
// and stops at once on the first step without a new drag.
#pragma once

#include "game/interactable.h"
#include "platform/math/vector3.h"
#include "platform/scene/handle.h"
#include "platform/scene/transform.h"

namespace platform {
class GameObject;
}

// The area a tool may move in, in the tool's parent space.
struct RestrictiveArea {
  bool useRoundArea = false;
  // Its local position is the area's centre. Without one nothing is clamped.
  platform::Handle<platform::Transform> areaTransform;
  float areaWidth = 0.0f;  // along x
  float areaDepth = 0.0f;  // along z
  float radius = 0.0f;

  void SetAreaTransform(platform::Transform* transform) { areaTransform = transform; }
  // Rectangle: x and z clamped about the centre, y = 0. Circle: the offset from the centre (at
  // y 0) limited to `radius`, its y included.
  platform::Vector3 ClampPosition(const platform::Vector3& position) const;
};

class IMover {
 public:
  virtual ~IMover() = default;
  virtual platform::GameObject& SceneObject() const = 0;
  virtual platform::Vector3 StartDragPosition() const = 0;
  virtual platform::Vector3 PreviousTouchPosition() const = 0;
  virtual platform::Vector3 InputDelta() const = 0;
  virtual ::RestrictiveArea& RestrictiveArea() = 0;
  virtual void SetEnable(bool enable) = 0;
  virtual void PointerDown(const platform::Vector3& position) = 0;
  virtual void Drag(const platform::Vector3& position) = 0;
  virtual void PointerUp(const platform::Vector3& position) = 0;
};
