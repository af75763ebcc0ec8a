/*
 * Moves a heat value between 0 and generalDuration and judges how long it stays inside or above a
 * target zone. IncreaseProgress and DecreaseProgress differ only in the speed and damping they
 * hand to Step, which eases the speed, moves the heat, publishes it as a share of the duration,
 * then classifies that share with CheckState and adds frame time with UpdateProgress. Initialize
 * loads a description and starts a fresh run.
 */
#include "stages/pan/pan_controller_strategy5_timer.h"

#include <algorithm>

#include "game/model/json_float.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"

void from_json(const platform::Json& json, PanControllerStrategy5TimerDesc& desc) {
  constexpr const char* C = "PanControllerStrategy5TimerDesc";
  // A default-built description supplies the fallback for each field, so default values are set
  // only in the struct's own initializers.
  const PanControllerStrategy5TimerDesc d;
  platform::ReadField(json, "generalDuration", desc.generalDuration, d.generalDuration, C);
  platform::ReadField(json, "correctTimeDelay", desc.correctTimeDelay, d.correctTimeDelay, C);
  platform::ReadField(json, "correctTimeDuration", desc.correctTimeDuration, d.correctTimeDuration,
                      C);
  platform::ReadField(json, "increaseProgressSpeed", desc.increaseProgressSpeed,
                      d.increaseProgressSpeed, C);
  platform::ReadField(json, "decreaseProgressSpeed", desc.decreaseProgressSpeed,
                      d.decreaseProgressSpeed, C);
  platform::ReadField(json, "correctConditionDuration", desc.correctConditionDuration,
                      d.correctConditionDuration, C);
  platform::ReadField(json, "incorrectConditionDuration", desc.incorrectConditionDuration,
                      d.incorrectConditionDuration, C);
  platform::ReadField(json, "increaseSpeedDamping", desc.increaseSpeedDamping,
                      d.increaseSpeedDamping, C);
  platform::ReadField(json, "decreaseSpeedDamping", desc.decreaseSpeedDamping,
                      d.decreaseSpeedDamping, C);
  // The negated comparison also catches NaN, which a test for <= 0 would let through. The value is
  // a divisor later.
  if (!(desc.generalDuration > 0.0f)) {
    platform::LogError(C, ": generalDuration must be above 0, not ", desc.generalDuration,
                       "; using ", d.generalDuration);
    desc.generalDuration = d.generalDuration;
  }
}

void to_json(platform::Json& json, const PanControllerStrategy5TimerDesc& desc) {
  using game_json::Float;
  // Starting from a fresh object drops whatever json held before. The keys must match those in
  // from_json for a round trip.
  json = platform::Json::object();
  json["generalDuration"] = Float(desc.generalDuration);
  json["correctTimeDelay"] = Float(desc.correctTimeDelay);
  json["correctTimeDuration"] = Float(desc.correctTimeDuration);
  json["increaseProgressSpeed"] = Float(desc.increaseProgressSpeed);
  json["decreaseProgressSpeed"] = Float(desc.decreaseProgressSpeed);
  json["correctConditionDuration"] = Float(desc.correctConditionDuration);
  json["incorrectConditionDuration"] = Float(desc.incorrectConditionDuration);
  json["increaseSpeedDamping"] = Float(desc.increaseSpeedDamping);
  json["decreaseSpeedDamping"] = Float(desc.decreaseSpeedDamping);
}

void PanControllerStrategy5Timer::Initialize(const PanControllerStrategy5TimerDesc& desc) {
  _desc = desc;
  // The check is repeated for descriptions that did not come through from_json. It runs before
  // publishing, so observers get the same duration that the divisions use.
  if (!(_desc.generalDuration > 0.0f))
    _desc.generalDuration = PanControllerStrategy5TimerDesc{}.generalDuration;
  _generalDuration.SetValue(_desc.generalDuration);
  _correctTimeDelay.SetValue(_desc.correctTimeDelay);
  _correctTimeDuration.SetValue(_desc.correctTimeDuration);
  _progress = 0.0f;
  _relativeProgress.SetValue(0.0f);
  _relativeCurvedProgress.SetValue(0.0f);
  // None lasts until the first Step, whose CheckState picks one of the other three states.
  _currentState.SetValue(State::None);
  _currentCompleteState.SetValue(CompleteState::None);
  _isCompleted = false;
  _correctSpaceTimer = 0.0f;
  _outCorrectSpaceTimer = 0.0f;
  _currentSpeed = 0.0f;
}

float PanControllerStrategy5Timer::RelativeCorrectSpaceDelay() const {
  return _desc.correctTimeDelay / _desc.generalDuration;
}

// With the defaults the zone ends at (1 + 1) / 3, about 0.667, and starts at 1 / 3, about 0.333.
float PanControllerStrategy5Timer::RelativeCorrectSpace() const {
  return (_desc.correctTimeDelay + _desc.correctTimeDuration) / _desc.generalDuration;
}

void PanControllerStrategy5Timer::IncreaseProgress(float deltaTime) {
  Step(deltaTime, _desc.increaseProgressSpeed, _desc.increaseSpeedDamping);
}

void PanControllerStrategy5Timer::DecreaseProgress(float deltaTime) {
  Step(deltaTime, -_desc.decreaseProgressSpeed, _desc.decreaseSpeedDamping);
}

void PanControllerStrategy5Timer::Step(float deltaTime, float target, float damping) {
  if (_isCompleted) return;
  // The speed closes a fraction of its gap each frame: from 0 toward 1 with damping 10 and a 1/60
  // s frame it becomes about 0.167.
  _currentSpeed = platform::Mathf::Lerp(_currentSpeed, target, damping * deltaTime);
  // Only the heat is clamped. The speed keeps its value at either end, so after a change of
  // direction the heat leaves the limit once the speed has changed sign.
  _progress = std::clamp(_progress + _currentSpeed * deltaTime, 0.0f, _desc.generalDuration);
  _relativeProgress.SetValue(_progress / _desc.generalDuration);
  _relativeCurvedProgress.SetValue(_relativeProgress.Value());
  // The state must be current before time is added, or this frame would count toward the previous
  // state's timer.
  CheckState();
  UpdateProgress(deltaTime);
}

void PanControllerStrategy5Timer::CheckState() {
  const float v = _relativeCurvedProgress.Value();
  const float s = RelativeCorrectSpaceDelay();
  const float e = RelativeCorrectSpace();
  if (v < s) {
    _currentState.SetValue(State::Idle);
  } else if (s < v && v < e) {
    _currentState.SetValue(State::InCorrectSpace);
  } else {
    _currentState.SetValue(State::OutCorrectSpace);
  }
}

// Neither timer is reset on leaving its state: 0.6 s in the zone and a later 0.5 s together meet a
// 1 s condition.
void PanControllerStrategy5Timer::UpdateProgress(float deltaTime) {
  if (_isCompleted) return;
  switch (_currentState.Value()) {
    case State::OutCorrectSpace:
      _outCorrectSpaceTimer += deltaTime;
      if (_outCorrectSpaceTimer >= _desc.incorrectConditionDuration) {
        _isCompleted = true;
        _currentCompleteState.SetValue(CompleteState::IncorrectComplete);
      }
      break;
    case State::InCorrectSpace:
      _correctSpaceTimer += deltaTime;
      if (_correctSpaceTimer >= _desc.correctConditionDuration) {
        // The flag is set before the result is published, so an observer of the result already
        // sees IsCompleted() as true.
        _isCompleted = true;
        _currentCompleteState.SetValue(CompleteState::CorrectComplete);
      }
      break;
    default:
      break;
  }
}
