// Component bases with cached look-ups of the own transform (and physics body).
//
// The caches are filled on first use and refilled when what they point at is gone.
#pragma once

#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_transform.h"

class BaseObject : public platform::Component {
 public:
  platform::Transform& CachedTransform() { return GetTransform(); }

 protected:
  BaseObject() = default;
  BaseObject(const BaseObject& other) : platform::Component(other) {}
};

class BaseUIObject : public BaseObject {
 public:
  // The own rectangle transform, or none on an object without one.
  platform::RectTransform* CachedRectTransform();

 protected:
  BaseUIObject() = default;
  BaseUIObject(const BaseUIObject& other) : BaseObject(other) {}

 private:
  platform::Handle<platform::RectTransform> _cachedRectTransform;
};

// Base of the older tween timelines: cached transform and physics body.
class ExtendedComponent : public platform::Component {
 public:
  platform::Transform& CachedTransform() { return GetTransform(); }
  // The body on the own object, else among the children, else among the parents.
  virtual platform::Rigidbody* CachedRigidbody();
  // The own transform's rectangle transform, or none when it has none.
  platform::RectTransform* RectTransform();

 protected:
  ExtendedComponent() = default;
  ExtendedComponent(const ExtendedComponent& other) : platform::Component(other) {}

 private:
  platform::Handle<platform::Rigidbody> _cachedRigidbody;
  platform::Handle<platform::RectTransform> _rectTransform;
};
