// The heat of strategy 5 (hold to heat). Holding drives the heat speed toward
// +increaseProgressSpeed, releasing toward -decreaseProgressSpeed, each with its damping (the
// lerp factor damping x frame delta, clamped to 1). The zone is (correctTimeDelay,
// correctTimeDelay + correctTimeDuration) on the heat scale, open at its start. Time in the
// zone and time above it add up over the run; whichever reaches its duration first completes
// the timer (CorrectComplete or IncorrectComplete), after which nothing changes.
#pragma once

#include "platform/events/reactive_property.h"
#include "platform/storage/json.h"

struct PanControllerStrategy5TimerDesc {
  float generalDuration = 3.0f;
  float correctTimeDelay = 1.0f;
  float correctTimeDuration = 1.0f;
  float increaseProgressSpeed = 1.0f;
  float decreaseProgressSpeed = 1.0f;
  float correctConditionDuration = 1.0f;
  float incorrectConditionDuration = 1.0f;
  float increaseSpeedDamping = 10.0f;
  float decreaseSpeedDamping = 10.0f;
};
// generalDuration <= 0 is logged and replaced by the default.
void from_json(const platform::Json& json, PanControllerStrategy5TimerDesc& desc);
void to_json(platform::Json& json, const PanControllerStrategy5TimerDesc& desc);

class PanControllerStrategy5Timer {
 public:
  enum class State : int { None = 0, Idle = 1, InCorrectSpace = 2, OutCorrectSpace = 3 };
  enum class CompleteState : int { None = 0, CorrectComplete = 1, IncorrectComplete = 2 };

  void Initialize(const PanControllerStrategy5TimerDesc& desc);
  void IncreaseProgress(float deltaTime);
  void DecreaseProgress(float deltaTime);
  void CheckState();
  void UpdateProgress(float deltaTime);

  const PanControllerStrategy5TimerDesc& Desc() const { return _desc; }
  float Progress() const { return _progress; }
  float CurrentSpeed() const { return _currentSpeed; }
  bool IsCompleted() const { return _isCompleted; }
  float CorrectSpaceTimer() const { return _correctSpaceTimer; }
  float OutCorrectSpaceTimer() const { return _outCorrectSpaceTimer; }
  float RelativeCorrectSpaceDelay() const;
  float RelativeCorrectSpace() const;

  platform::ReactiveProperty<float>& GeneralDuration() { return _generalDuration; }
  platform::ReactiveProperty<float>& CorrectTimeDelay() { return _correctTimeDelay; }
  platform::ReactiveProperty<float>& CorrectTimeDuration() { return _correctTimeDuration; }
  platform::ReactiveProperty<float>& RelativeProgress() { return _relativeProgress; }
  platform::ReactiveProperty<float>& RelativeCurvedProgress() { return _relativeCurvedProgress; }
  platform::ReactiveProperty<State>& CurrentState() { return _currentState; }
  platform::ReactiveProperty<CompleteState>& CurrentCompleteState() {
    return _currentCompleteState;
  }

 private:
  void Step(float deltaTime, float target, float damping);

  PanControllerStrategy5TimerDesc _desc;
  float _progress = 0.0f;
  bool _isCompleted = false;
  float _correctSpaceTimer = 0.0f;
  float _outCorrectSpaceTimer = 0.0f;
  float _currentSpeed = 0.0f;
  platform::ReactiveProperty<float> _generalDuration{0.0f};
  platform::ReactiveProperty<float> _correctTimeDelay{0.0f};
  platform::ReactiveProperty<float> _correctTimeDuration{0.0f};
  platform::ReactiveProperty<float> _relativeProgress{0.0f};
  platform::ReactiveProperty<float> _relativeCurvedProgress{0.0f};
  platform::ReactiveProperty<State> _currentState{State::None};
  platform::ReactiveProperty<CompleteState> _currentCompleteState{CompleteState::None};
};
