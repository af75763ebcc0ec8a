// ObjectCreator: makes an object from a template under an anchor, from the template's pool
// (named after the template) or as a new instance, optionally with a reset local pose.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"

class PoolManager;

class ObjectCreator {
 public:
  static platform::GameObject* CreateObject(platform::GameObject* templ,
                                            platform::Transform* anchor, bool shouldUsePool,
                                            bool shouldReset);
  // The created object's component T.
  template <class T>
  static T* CreateObject(T* templ, platform::Transform* anchor, bool shouldUsePool,
                         bool shouldReset) {
    if (!templ) return nullptr;
    platform::GameObject* created =
        CreateObject(&templ->GetGameObject(), anchor, shouldUsePool, shouldReset);
    return created ? created->GetComponent<T>() : nullptr;
  }
  // A copy of source's object; its component T.
  template <class T>
  static T* Create(const T& source) {
    return platform::Instantiate(source);
  }

 private:
  static PoolManager* Manager();
  static inline platform::Handle<PoolManager> _cachedManager;
};
