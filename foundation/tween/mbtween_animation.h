// Timelines of the older tween family.
//
// MBTweenAnimation starts its tweens and nested animations, each after its own delay, and
// raises OnEndStateSet / OnBeginStateSet in the first frame in which all of them are done.
// The way back mirrors the way there (what ended last starts back first). It shows its root
// object, renderers and extra objects when it starts toward its end state and hides them
// once it is back in its begin state. An animation with nothing in it finishes in the
// direction it was run.
#pragma once

#include <vector>

#include "foundation/tween/mbtween_base.h"
#include "foundation/util/base_object.h"
#include "platform/events/event.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class MBTweenAnimationAbstract : public ExtendedComponent {
 public:
  virtual platform::Event<>& OnEndStateSetEvent() = 0;
  virtual platform::Event<>& OnBeginStateSetEvent() = 0;
  virtual bool IsAnimationRunning() const = 0;
  virtual void SetIsAnimationRunning(bool running) = 0;
  virtual bool IsInBeginState() const = 0;
  virtual bool IsInEndState() const = 0;
  virtual void SetEndState(float delay) = 0;
  virtual void SetBeginState(float delay) = 0;
  virtual void SetBeginStateImmediately() = 0;
  virtual void SetEndStateImmediately() = 0;

 protected:
  MBTweenAnimationAbstract() = default;
  MBTweenAnimationAbstract(const MBTweenAnimationAbstract&) = default;
};

class MBTweenAnimation : public MBTweenAnimationAbstract {
  PLATFORM_COMPONENT(MBTweenAnimation)

 public:
  enum class AnimationState {
    None = 0,
    AnimationRunningToBeginState = 1,
    AnimationRunningToEndState = 2
  };

  struct AnimationEntry {
    platform::Handle<MBTweenAnimation> animation;
    float delay = 0.0f;
  };
  struct TweenEntry {
    platform::Handle<MBTweenBase> tween;
    float delay = 0.0f;
    // Jumps back to its begin value at once when the animation goes back.
    bool isForwardOnlyTween = false;
  };

  platform::Handle<platform::GameObject> rootToDeactivate;
  std::vector<platform::Handle<platform::Renderer>> renderersToDeactivate;
  std::vector<AnimationEntry> animations;
  std::vector<TweenEntry> tweens;
  LoopType looping = LoopType::None;
  platform::Event<> OnEndStateSet;
  platform::Event<> OnBeginStateSet;
  std::vector<platform::Handle<platform::GameObject>> additionalsToDeactivate;

  MBTweenAnimation() = default;
  // A copy (a clone) takes the design data only and starts idle.
  MBTweenAnimation(const MBTweenAnimation& other);

  platform::Event<>& OnEndStateSetEvent() override { return OnEndStateSet; }
  platform::Event<>& OnBeginStateSetEvent() override { return OnBeginStateSet; }
  bool IsAnimationRunning() const override { return _isAnimationRunning; }
  void SetIsAnimationRunning(bool running) override { _isAnimationRunning = running; }
  bool IsInBeginState() const override;
  bool IsInEndState() const override;
  void SetEndState(float delay) override;
  void SetBeginState(float delay) override;
  void SetBeginStateImmediately() override;
  void SetEndStateImmediately() override;

  AnimationState CurrentState() const { return currentState; }
  const std::vector<AnimationEntry>& Animations() const { return animations; }
  const std::vector<TweenEntry>& Tweens() const { return tweens; }
  // Longest delay + duration over the entries (without the duration scale); computed once.
  float TotalDuration();
  float DurationScale() const { return durationScale; }
  // Sets the scale on every tween and, recursively, on every nested animation.
  void SetDurationScale(float scale);

  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void ShowGroups(bool visible);

  float totalDuration = -100.0f;
  float durationScale = 1.0f;
  AnimationState currentState = AnimationState::None;
  bool _isAnimationRunning = false;
};

// Routes showing to one timeline and hiding to another.
class MBTweenAnimationComposite : public MBTweenAnimationAbstract {
  PLATFORM_COMPONENT(MBTweenAnimationComposite)

 public:
  platform::Handle<MBTweenAnimationAbstract> showAnim;
  platform::Handle<MBTweenAnimationAbstract> hideAnim;

  platform::Event<>& OnEndStateSetEvent() override;
  platform::Event<>& OnBeginStateSetEvent() override;
  bool IsAnimationRunning() const override;
  // Not supported: throws MTweens::NotImplementedError.
  void SetIsAnimationRunning(bool running) override;
  bool IsInBeginState() const override;
  // Whether the show timeline is back at its begin state.
  bool IsInEndState() const override;
  void SetEndState(float delay) override;
  void SetBeginState(float delay) override;
  void SetBeginStateImmediately() override;
  void SetEndStateImmediately() override;

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Event<> _missing;  // handed out when a timeline is absent
};
