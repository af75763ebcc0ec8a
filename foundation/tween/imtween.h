// The play interface shared by a single tween (MTween) and a timeline (MTweenAnimation).
#pragma once

#include "foundation/tween/mtween_types.h"
#include "platform/events/event.h"

namespace MTweens {

class IMTween {
 public:
  virtual ~IMTween() = default;
  virtual platform::Event<>& OnSetBeginState() = 0;
  virtual platform::Event<>& OnSetEndState() = 0;
  virtual MTweenState CurrentState() const = 0;
  virtual float CurrentTime() const = 0;
  virtual float Duration() const = 0;
  virtual void PlayForward() = 0;
  virtual void Pause() = 0;
  virtual void PlayBackward() = 0;
  virtual void SetBeginState() = 0;
  virtual void SetEndState() = 0;
};

}  // namespace MTweens
