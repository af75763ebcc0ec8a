// ObjectScaler: shrinks (or grows) a transform to a uniform scale over a duration of
// scaled game time, then destroys its own object. A duration of 0 destroys at once.
#pragma once

#include "platform/scene/component.h"

class ObjectScaler : public platform::Component {
  PLATFORM_COMPONENT(ObjectScaler)

 public:
  void ScaleAndDestroy(platform::Transform* scaleTransform, float finishScale, float duration);
};
