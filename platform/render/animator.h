// Animator: a state machine of clips driven by named parameters, built from data in code.
//
// An AnimatorController holds the parameters (bool, trigger, int, float), the states (each with
// a clip of a duration) and the transitions (from a state or from any state, on conditions, with
// or without an exit time). The Animator plays it on its object in Tick (scaled time): one
// transition at most per frame, taken at once (no blending); a trigger stays set until a
// transition uses it. A clip's events fire once each time the clip's time passes them and are
// sent to every AnimationEventReceiver component on the same object. Parameters are addressed
// by name or by StringToHash(name); unknown ones log a warning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
};

enum class AnimatorParameterType { kFloat, kInt, kBool, kTrigger };
enum class AnimatorConditionMode { kIf, kIfNot, kGreater, kLess, kEquals, kNotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::kIf;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::kFloat;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  AnimatorController& AddParameter(std::string name, AnimatorParameterType type,
                                   float defaultValue = 0.0f);
  AnimatorController& AddState(std::string name, AnimationClip clip, float speed = 1.0f);
  AnimatorController& AddTransition(AnimatorTransition transition);
  const AnimatorState* FindState(std::string_view name) const;
};

// Receives clip events of the Animator on the same object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public Component {
  PLATFORM_COMPONENT(Animator)

 public:
  Animator() = default;
  // Shares the controller; parameters and state start fresh.
  Animator(const Animator& other);

  static int StringToHash(std::string_view name);

  const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
  // Resets parameters to their defaults and enters the default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);

  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;

  // Enters a state at a normalised time (events before that time do not fire).
  void Play(std::string_view state, float normalizedTime = 0.0f);
  // The current state's name ("" without a controller).
  std::string CurrentStateName() const;
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
  // Time in the current state over its clip length (not wrapped for loops).
  float NormalizedTime() const;
  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  // Advances by dt seconds: transitions, then clip time and its events.
  void Update(float dt);

  void OnCreate() override;
  void Tick() override;

 private:
  struct Value {
    int hash;
    AnimatorParameterType type;
    float value;
  };
  Value* Find(int id, const char* what);
  const Value* Find(int id) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Enter(int state, float normalizedTime);
  void FireEvents(float from, float to);

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<Value> _values;
  int _state = -1;
  float _stateTime = 0.0f;
  float _speed = 1.0f;
  bool _enteredThisUpdate = false;
};

}  // namespace platform
