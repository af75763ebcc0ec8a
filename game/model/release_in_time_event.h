// Release-in-time events: fill bars that their owner advances frame by frame and that tell, at
// every step, whether the fill lies inside a correct window.
//
// ReleaseInTimeEvent has one window and places it on the curved scale (fill and bounds both go
// through timerCurve, so the fill is inside exactly from correctTimeDelay for
// correctTimeDuration seconds). MultiReleaseInTimeEvent has several windows on the linear scale
// and compares the curved fill with them. Both are plain objects with no timer of their own:
// nothing moves unless the owner calls Update / UpdatePingPong. A one-way fill ends in
// CompleteFilling and changes nothing afterwards.
//
// Descs are checked when read from design data: generalDuration must be above 0 (else 1 is
// used) and the windows of a multi desc are sorted by start with overlapping ones dropped, each
// fault logged. Curve inputs are clamped to [0, 1].
#pragma once

#include <string_view>
#include <vector>

#include "foundation/util/min_max.h"
#include "game/model/game_types.h"
#include "platform/events/reactive_property.h"
#include "platform/math/animation_curve.h"
#include "platform/storage/json.h"

struct ReleaseInTimeEventDesc {
  float minThreshold = 0.0f;
  float correctTimeDelay = 1.0f;
  float correctTimeDuration = 1.0f;
  float generalDuration = 3.0f;
  MinMaxFloat correctSpaceFactor;
  platform::AnimationCurve timerCurve = platform::AnimationCurve::DefaultEaseInOut();

  // Logs and mends what would break the event (generalDuration <= 0, negative window values).
  void Validate(std::string_view context);
};
void from_json(const platform::Json& json, ReleaseInTimeEventDesc& desc);
void to_json(platform::Json& json, const ReleaseInTimeEventDesc& desc);

// Presets of one-window descs (the blender and the oven draw one).
struct ReleaseInTimeEvents {
  std::vector<ReleaseInTimeEventDesc> releaseInTimeEventsPresets;
  const std::vector<ReleaseInTimeEventDesc>& ReleaseInTimeEventsPresets() const {
    return releaseInTimeEventsPresets;
  }
};
void from_json(const platform::Json& json, ReleaseInTimeEvents& asset);
void to_json(platform::Json& json, const ReleaseInTimeEvents& asset);

class ReleaseInTimeEvent {
 public:
  enum class State : int { None = 0, InCorrectTime = 1, OutCorrectTime = 2, CompleteFilling = 3 };

  void Initialize(const ::ReleaseInTimeEventDesc& desc) { _releaseInTimeEventDesc = desc; }
  // One step of the one-way fill.
  void Update(float deltaTime);
  // One step of the back-and-forth fill (never completes).
  void UpdatePingPong(float deltaTime);

  const ::ReleaseInTimeEventDesc& ReleaseInTimeEventDesc() const { return _releaseInTimeEventDesc; }
  ::ReleaseInTimeEventDesc& MutableDesc() { return _releaseInTimeEventDesc; }
  float Timer() const { return _timer; }
  // The window's start and end on the curved scale.
  float RelativeCurvedCorrectTimeDelay() const;
  float RelativeCurvedCorrectTimeDuration() const;

  platform::ReactiveProperty<float>& RelativeProgress() { return _relativeProgress; }
  platform::ReactiveProperty<float>& RelativeCurvedProgress() { return _relativeCurvedProgress; }
  platform::ReactiveProperty<State>& CurrentState() { return _currentState; }

 private:
  float Curve(float t) const;

  ::ReleaseInTimeEventDesc _releaseInTimeEventDesc;
  float _timer = 0.0f;
  platform::ReactiveProperty<float> _relativeProgress{0.0f};
  platform::ReactiveProperty<float> _relativeCurvedProgress{0.0f};
  platform::ReactiveProperty<State> _currentState{State::None};
};

struct MultiReleaseInTimeEventDesc {
  enum class AnimationType : int { Toss = 0, SwipeRight = 1, SwipeLeft = 2 };
  struct Event {
    float correctTimeDelay = 0.0f;
    float correctTimeDuration = 0.0f;
    std::vector<AnimationType> quickTimeEventType;
  };

  float generalDuration = 3.0f;
  platform::AnimationCurve timerCurve = platform::AnimationCurve::DefaultEaseInOut();
  std::vector<Event> events;

  // Logs and mends: generalDuration <= 0, negative window values, unsorted or overlapping
  // windows (sorted by start; a window starting inside the one before is dropped).
  void Validate(std::string_view context);
};
void from_json(const platform::Json& json, MultiReleaseInTimeEventDesc::Event& event);
void to_json(platform::Json& json, const MultiReleaseInTimeEventDesc::Event& event);
void from_json(const platform::Json& json, MultiReleaseInTimeEventDesc& desc);
void to_json(platform::Json& json, const MultiReleaseInTimeEventDesc& desc);

struct MultiReleaseInTimeEvents {
  std::vector<MultiReleaseInTimeEventDesc> multiReleaseInTimeEventsPresets;
  const std::vector<MultiReleaseInTimeEventDesc>& MultiReleaseInTimeEventsPresets() const {
    return multiReleaseInTimeEventsPresets;
  }
};
void from_json(const platform::Json& json, MultiReleaseInTimeEvents& asset);
void to_json(platform::Json& json, const MultiReleaseInTimeEvents& asset);

class MultiReleaseInTimeEvent {
 public:
  using State = ReleaseInTimeEvent::State;
  using AnimationType = ::MultiReleaseInTimeEventDesc::AnimationType;

  // One window as the bar and strategy 4 see it: start and end on the linear scale.
  struct EventTime {
    int id = -1;
    AnimationType quickTimeEventType = AnimationType::Toss;
    float relativeCurvedCorrectTimeDelay = 0.0f;
    float relativeCurvedCorrectTimeDuration = 0.0f;
  };

  void Initialize(const ::MultiReleaseInTimeEventDesc& desc) {
    _multiReleaseInTimeEventDesc = desc;
  }
  void Update(float deltaTime);

  // One entry per window in list order; every read draws each window's animation type anew
  // (Toss for a window without types).
  std::vector<EventTime> EventsTimes() const;
  // The first window holding relativeTime (start <= t <= end); isLast when it is the last one.
  bool TryGetQuickTimeEventDesc(float relativeTime, EventTime& outEvent, bool& isLast) const;

  const ::MultiReleaseInTimeEventDesc& MultiReleaseInTimeEventDesc() const {
    return _multiReleaseInTimeEventDesc;
  }
  float Timer() const { return _timer; }
  platform::ReactiveProperty<float>& RelativeProgress() { return _relativeProgress; }
  platform::ReactiveProperty<float>& RelativeCurvedProgress() { return _relativeCurvedProgress; }
  platform::ReactiveProperty<State>& CurrentState() { return _currentState; }

 private:
  ::MultiReleaseInTimeEventDesc _multiReleaseInTimeEventDesc;
  float _timer = 0.0f;
  platform::ReactiveProperty<float> _relativeProgress{0.0f};
  platform::ReactiveProperty<float> _relativeCurvedProgress{0.0f};
  platform::ReactiveProperty<State> _currentState{State::None};
};

// Design data of tunable ranges: {"min": a, "max": b}.
void from_json(const platform::Json& json, MinMaxFloat& range);
void to_json(platform::Json& json, const MinMaxFloat& range);
