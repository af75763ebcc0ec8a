/*
 * Builds controllers through chained calls and plays them as a state machine of clips. Update
 * moves the current state's clock, fires the clip events in the span it crossed and then takes at
 * most one transition, so a state entered there starts counting in the next Update. Parameter
 * values of every type sit as floats in _values, keyed by name hash, while the shared controller
 * stays read-only. _state indexes the controller's states and is -1 while nothing plays, which
 * makes Update return at once.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace platform {

// --- AnimatorController ---

AnimatorController& AnimatorController::AddParameter(std::string paramName,
                                                     AnimatorParameterType type,
                                                     float defaultValue) {
  parameters.push_back({std::move(paramName), type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddState(std::string stateName, AnimationClip clip,
                                                 float speed) {
  // Must come before the push below, which moves stateName away.
  if (clip.name.empty()) clip.name = stateName;
  states.push_back({std::move(stateName), std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

// The pointer aims into the states vector, so adding a state later can invalidate it. Null means
// no state has that name.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  for (const auto& s : states) {
    if (s.name == stateName) return &s;
  }
  return nullptr;
}

// --- Animator ---

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, so a name
    // hashes the same on every platform.
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

Animator::Animator(const Animator& other)
    : Component(other), _controller(other._controller), _speed(other._speed) {}

void Animator::OnCreate() {
  // A copied Animator arrives here with a controller but no state, and this enters its default
  // one. If a state was already entered, _state is 0 or more and its progress is kept.
  if (_controller && _state < 0) SetController(_controller);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _values.clear();
  // Cleared before the early returns below, so a null controller or one without states leaves no
  // index into the old controller.
  _state = -1;
  _stateTime = 0.0f;
  if (!_controller) return;
  for (const auto& p : _controller->parameters) {
    _values.push_back({StringToHash(p.name), p.type, p.defaultValue});
  }
  if (_controller->states.empty()) return;
  // Stays 0, the first state, when defaultState is empty or names no state.
  int start = 0;
  if (!_controller->defaultState.empty()) {
    for (std::size_t i = 0; i < _controller->states.size(); ++i) {
      if (_controller->states[i].name == _controller->defaultState) start = static_cast<int>(i);
    }
  }
  Enter(start, 0.0f);
}

Animator::Value* Animator::Find(int id, const char* what) {
  for (Value& v : _values) {
    if (v.hash == id) return &v;
  }
  LogWarning("Animator on '", GetGameObject().Name(), "': no parameter ", id, " for ", what);
  return nullptr;
}

const Animator::Value* Animator::Find(int id) const {
  for (const Value& v : _values) {
    if (v.hash == id) return &v;
  }
  return nullptr;
}

void Animator::SetBool(int id, bool value) {
  if (Value* v = Find(id, "SetBool")) v->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) const {
  const Value* v = Find(id);
  return v && v->value != 0.0f;
}
void Animator::SetTrigger(int id) {
  if (Value* v = Find(id, "SetTrigger")) v->value = 1.0f;
}
void Animator::ResetTrigger(int id) {
  if (Value* v = Find(id, "ResetTrigger")) v->value = 0.0f;
}
void Animator::SetInteger(int id, int value) {
  // Stored as float, so integers are exact only up to 16777216 in magnitude; 16777217 reads back
  // as 16777216.
  if (Value* v = Find(id, "SetInteger")) v->value = static_cast<float>(value);
}
int Animator::GetInteger(int id) const {
  const Value* v = Find(id);
  return v ? static_cast<int>(v->value) : 0;
}
void Animator::SetFloat(int id, float value) {
  if (Value* v = Find(id, "SetFloat")) v->value = value;
}
float Animator::GetFloat(int id) const {
  const Value* v = Find(id);
  return v ? v->value : 0.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!_controller) return;
  for (std::size_t i = 0; i < _controller->states.size(); ++i) {
    if (_controller->states[i].name == state) {
      Enter(static_cast<int>(i), normalizedTime);
      return;
    }
  }
  LogWarning("Animator on '", GetGameObject().Name(), "': no state '", state, "'");
}

std::string Animator::CurrentStateName() const {
  if (!_controller || _state < 0) return {};
  return _controller->states[static_cast<std::size_t>(_state)].name;
}

float Animator::NormalizedTime() const {
  if (!_controller || _state < 0) return 0.0f;
  const float length = _controller->states[static_cast<std::size_t>(_state)].clip.length;
  // A clip without length counts as finished, so an exit time of 1 is met at once instead of
  // dividing by zero.
  return length > 0.0f ? _stateTime / length : 1.0f;
}

void Animator::Enter(int state, float normalizedTime) {
  _state = state;
  const float length = _controller->states[static_cast<std::size_t>(state)].clip.length;
  _stateTime = normalizedTime * length;
  // Lets the next FireEvents include an event exactly at the start time. Without it, an event at 0
  // s would be missed on entry, since spans normally exclude their start.
  _enteredThisUpdate = true;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const Value* v = Find(StringToHash(c.parameter));
    // A condition on an unknown parameter blocks the transition, whatever its mode, even kIfNot.
    if (!v) return false;
    switch (c.mode) {
      case AnimatorConditionMode::kIf:
        if (v->value == 0.0f) return false;
        break;
      case AnimatorConditionMode::kIfNot:
        if (v->value != 0.0f) return false;
        break;
      case AnimatorConditionMode::kGreater:
        if (!(v->value > c.threshold)) return false;
        break;
      case AnimatorConditionMode::kLess:
        if (!(v->value < c.threshold)) return false;
        break;
      case AnimatorConditionMode::kEquals:
        if (v->value != c.threshold) return false;
        break;
      case AnimatorConditionMode::kNotEqual:
        if (v->value == c.threshold) return false;
        break;
    }
  }
  return true;
}

void Animator::FireEvents(float from, float to) {
  const AnimationClip& clip = _controller->states[static_cast<std::size_t>(_state)].clip;
  const bool inclusiveStart = _enteredThisUpdate;
  // Cleared before any receiver runs, so that a Play called from a receiver can set it again for
  // the state it enters.
  _enteredThisUpdate = false;
  // With a negative speed the clock runs backwards, to falls below from, and no events fire.
  if (clip.events.empty() || to < from) return;
  std::vector<const AnimationEvent*> due;
  const float length = clip.length;
  if (clip.loop && length > 0.0f) {
    // Walks every loop pass the span touches, so a long step fires an event once per pass. With
    // length 1, from 0.9 and to 1.2, passes 0 and 1 are checked: an event at 0.1 s maps to 0.1,
    // which is too early, and to 1.1, which fires.
    const long first = static_cast<long>(std::floor(from / length));
    const long last = static_cast<long>(std::floor(to / length));
    for (long k = first; k <= last; ++k) {
      for (const auto& e : clip.events) {
        const float at = static_cast<float>(k) * length + e.time;
        if ((at > from || (inclusiveStart && at == from)) && at <= to) due.push_back(&e);
      }
    }
  } else {
    for (const auto& e : clip.events) {
      if ((e.time > from || (inclusiveStart && e.time == from)) && e.time <= to) {
        due.push_back(&e);
      }
    }
  }
  if (due.empty()) return;
  // Copies: a receiver may change the controller.
  std::vector<AnimationEvent> events;
  for (const AnimationEvent* e : due) events.push_back(*e);
  for (const AnimationEvent& e : events) {
    for (AnimationEventReceiver* r : GetGameObject().GetComponents<AnimationEventReceiver>()) {
      // An earlier receiver may have destroyed this Animator; the remaining events are then
      // dropped.
      if (IsDestroyed()) return;
      r->OnAnimationEvent(e);
    }
  }
}

void Animator::Update(float dt) {
  if (!_controller || _state < 0 || dt < 0.0f) return;
  const AnimatorState& state = _controller->states[static_cast<std::size_t>(_state)];
  const float before = _stateTime;
  // The clock is neither wrapped nor capped, so NormalizedTime can pass 1 and exit times above 1
  // can be reached, even by one-shot clips.
  _stateTime += dt * _speed * state.speed;
  if (!state.clip.loop && state.clip.length > 0.0f) {
    // A one-shot clip holds its last frame; its events fire up to its end.
    FireEvents(before, std::min(_stateTime, state.clip.length));
  } else {
    FireEvents(before, _stateTime);
  }
  // Receivers ran just above and may have destroyed this component or replaced its controller, so
  // everything is checked again before transitions are read.
  if (IsDestroyed() || !_controller || _state < 0) return;
  const std::string current = CurrentStateName();
  for (const auto& t : _controller->transitions) {
    if (!t.from.empty() && t.from != current) continue;
    // An any-state transition never re-enters its own target; otherwise a bool left on would
    // restart the clip every frame. A transition that names its source may still loop to itself.
    if (t.from.empty() && t.to == current) continue;
    if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
    // Without an exit time or a condition nothing would ever hold the transition back, so it is
    // not taken. With an exit time, time alone is enough.
    if (!t.hasExitTime && t.conditions.empty()) continue;
    if (!ConditionsHold(t)) continue;
    int target = -1;
    for (std::size_t i = 0; i < _controller->states.size(); ++i) {
      if (_controller->states[i].name == t.to) target = static_cast<int>(i);
    }
    if (target < 0) {
      LogWarning("Animator on '", GetGameObject().Name(), "': transition to unknown state '", t.to,
                 "'");
      continue;
    }
    // Only triggers named by the transition being taken are reset. Other triggers, and those of
    // transitions that failed a check, stay set for later frames.
    for (const auto& c : t.conditions) {
      const int id = StringToHash(c.parameter);
      for (Value& v : _values) {
        if (v.hash == id && v.type == AnimatorParameterType::kTrigger) v.value = 0.0f;
      }
    }
    Enter(target, 0.0f);
    break;
  }
}

void Animator::Tick() { Update(Time::DeltaTime()); }

}  // namespace platform
