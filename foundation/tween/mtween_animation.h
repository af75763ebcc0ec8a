// Timeline of tweens: every entry's tween follows one clock shifted by the entry's delay.
//
// Play steps once a frame (not at the call) on game time times `timeScale`. Reaching either
// end puts every tween into that end state and raises OnSetEndState / OnSetBeginState; a
// one-shot waiter adds a listener to OnSetEndState that removes every listener of it, then
// plays. PlayForward on a finished timeline raises OnSetEndState again one frame later. A
// fresh timeline starts 0.1 s in unless it was first set to its begin state.
#pragma once

#include <vector>

#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_playback.h"

namespace MTweens {

struct TweenInfo {
  float delay = 0.0f;
  platform::Handle<MTween> tween;  // may be absent
  float animationDuration = 0.0f;  // editor display only
  float progressBar = 0.0f;        // editor display only
};

class MTweenAnimation : public detail::MTweenPlayback {
  PLATFORM_COMPONENT(MTweenAnimation)

 public:
  std::vector<TweenInfo> tweensInfos;
  // Largest delay + tween duration over the entries; kept by RecalculateDuration.
  float duration = 0.0f;
  float timeScale = 1.0f;
  bool ignoreTimeScale = false;
  bool playOnAwake = false;
  // A forward play never ends by itself.
  bool useInfinityTime = false;
  float currentEditorTime = 0.0f;

  // IMTween (the rest in MTweenPlayback).
  float Duration() const override { return duration; }
  void PlayForward() override;
  void PlayBackward() override;
  void SetBeginState() override;
  void SetEndState() override;

  MTweenAnimation() : MTweenPlayback(FRESH_START_TIME) {}
  // A copy (a clone) takes the design data only and starts fresh.
  MTweenAnimation(const MTweenAnimation& other);

  float TimeScale() const { return timeScale; }
  void SetTimeScale(float scale) { timeScale = scale; }
  float DeltaTime() const;

  bool CheckTime(float currentTime, float prevTime);
  // Recomputes `duration` from the entries (what the editor does when they change).
  void RecalculateDuration();
  // Appends an entry and recomputes `duration`.
  void AddTween(MTween* tween, float delay);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void Play(float direction);
  void SetTimeInternal(float time) override;

  // Where playing starts on a timeline never set to its begin state.
  static constexpr float FRESH_START_TIME = 0.1f;

  float _currentDelaTime = 0.0f;  // not read
};

}  // namespace MTweens
