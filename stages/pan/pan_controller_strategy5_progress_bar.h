// The on-screen bar of strategy 5: the heat zone between its two fills, a cursor at the heat
// (x = w * v - w / 2, w read when the timer is set) and a lever turned by v x leverMaxAngle;
// its effects show normal heat in the zone and strong heat above it.
#pragma once

#include <memory>

#include "foundation/tween/mtween_animation.h"
#include "platform/events/subscription.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_transform.h"
#include "stages/pan/pan_controller_strategy5_timer.h"
#include "ui/ui_progress_bar.h"

class PanControllerStrategy5ProgressBar : public platform::Component {
  PLATFORM_COMPONENT(PanControllerStrategy5ProgressBar)

 public:
  PanControllerStrategy5ProgressBar() = default;
  PanControllerStrategy5ProgressBar(const PanControllerStrategy5ProgressBar& other);

  platform::Handle<UIProgressBar> beforeCorrectSpace;
  platform::Handle<UIProgressBar> correctSpace;
  platform::Handle<platform::RectTransform> progressBarRectTransform;
  platform::Handle<platform::RectTransform> cursor;
  platform::Handle<platform::Transform> leverTransform;
  float leverMaxAngle = 60.0f;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;
  platform::Handle<platform::ParticleSystem> defaultGrillEffect;
  platform::Handle<platform::ParticleSystem> higherGrillEffect;

  void SetTimer(std::shared_ptr<PanControllerStrategy5Timer> timer);
  void Show(bool immediately);
  void Hide(bool immediately, bool fromStart);
  // Whether the last Show/Hide call showed it (the look is the timelines').
  bool IsShown() const { return _shown; }

  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::shared_ptr<PanControllerStrategy5Timer> _timer;
  platform::Subscription _stateSubscription;
  platform::Subscription _progressSubscription;
  bool _shown = false;
};
