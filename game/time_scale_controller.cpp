#include "game/time_scale_controller.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/time/time.h"

TimeScaleController::TimeScaleController(float globalTimeScale) {
  (void)globalTimeScale;
  _currentTimeScale = platform::Time::TimeScale();
  _defaultFixedTimeScale = platform::Time::FixedDeltaTime();
  _currentTimeScaleDesc.isForced = true;
  _currentTimeScaleDesc.priority = 0;
  _currentTimeScaleDesc.resultTimeScale = _currentTimeScale;
  _currentTimeScaleDesc.duration = 0.0f;
  _startTimeScale = _currentTimeScale;
  _timer = 0.0f;
  _isDirty = true;  // the first update applies the scale in force again and ends
}

void TimeScaleController::SetTimeScaleDesc(const TimeScaleDesc& desc) {
  if (!desc.isForced && desc.priority <= _currentTimeScaleDesc.priority) return;
  _isDirty = true;
  _startTimeScale = platform::Time::TimeScale();
  _timer = 0.0f;
  _currentTimeScaleDesc = desc;
}

void TimeScaleController::Update(float deltaTime) {
  if (!_isDirty) return;
  const float duration = _currentTimeScaleDesc.duration;
  if (std::isfinite(deltaTime) && deltaTime > 0.0f) _timer += deltaTime;

  const float target = _currentTimeScaleDesc.resultTimeScale;
  // 0 or less (or not a number): the exact target at once.
  const bool finished = !(duration > 0.0f) || _timer >= duration;
  float scale = target;
  if (!finished) {
    // Clamp before the curve: a curve is only defined on 0..1.
    float t = platform::Mathf::Clamp01(_timer / duration);
    if (_currentTimeScaleDesc.curve) t = _currentTimeScaleDesc.curve->Evaluate(t);
    scale = platform::Mathf::LerpUnclamped(_startTimeScale, target, platform::Mathf::Clamp01(t));
  }
  platform::Time::SetTimeScale(scale);
  _currentTimeScale = scale;
  if (finished) _isDirty = false;
}
