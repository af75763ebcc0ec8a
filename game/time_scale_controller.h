// The one place that changes the global time scale: blends from the scale in force to a
// requested one over a duration of real (unscaled) time.
//
// A request replaces the running one when it is forced or has a higher priority than the
// request in force; the priority of the last accepted request stays in force after its
// blend ends. Update takes the frame's unscaled delta, so slow motion never slows its own
// blend.
#pragma once

#include <optional>

#include "platform/math/animation_curve.h"

// One requested change of the global time scale.
struct TimeScaleDesc {
  bool isForced = false;
  int priority = 0;
  float resultTimeScale = 1.0f;
  // Seconds of unscaled time; 0 or less applies the result at the next update.
  float duration = 0.0f;
  // Maps t in 0..1 to the blend factor; none is linear.
  std::optional<platform::AnimationCurve> curve;
};

class TimeScaleController {
 public:
  // The engine's time scale in force is read here; the argument is not kept.
  explicit TimeScaleController(float globalTimeScale);

  void SetTimeScaleDesc(const TimeScaleDesc& desc);
  void Update(float deltaTime);

  const TimeScaleDesc& CurrentTimeScaleDesc() const { return _currentTimeScaleDesc; }
  float CurrentTimeScale() const { return _currentTimeScale; }
  float DefaultFixedTimeScale() const { return _defaultFixedTimeScale; }
  float StartTimeScale() const { return _startTimeScale; }
  float Timer() const { return _timer; }
  bool IsDirty() const { return _isDirty; }

 private:
  TimeScaleDesc _currentTimeScaleDesc;
  float _currentTimeScale = 1.0f;
  float _defaultFixedTimeScale = 0.0f;
  float _startTimeScale = 1.0f;
  float _timer = 0.0f;
  bool _isDirty = true;
};
