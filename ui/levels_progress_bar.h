// LevelsProgressBar: the day's progress on the level result screen: one item per recipe of the
// day (passed, ready, not yet), a slider that fills to the next level, and a target with the
// next day's number. Items and target are pooled and owned from Initialize to the next one.
#pragma once

#include <functional>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class LevelsProgressBarItem : public platform::Component {
  PLATFORM_COMPONENT(LevelsProgressBarItem)

 public:
  enum class State : int { NotReadyToPass = 0, ReadyToPass = 1, Passed = 2 };
  struct StateData {
    State state = State::NotReadyToPass;
    platform::Handle<MTweens::MTweenAnimation> showAnimation;
  };

  std::vector<StateData> stateDatas;

  LevelsProgressBarItem() = default;
  LevelsProgressBarItem(const LevelsProgressBarItem&) = default;

  // The first timeline of the state; none: nothing happens and the callback is not called.
  void PlayStateAnimation(State state, bool immediately, std::function<void()> callback);
  // Every state timeline to its begin state.
  void ResetAnimations();
  void Initialize() { ResetAnimations(); }

  void RemapReferences(const platform::CloneMap& map) override;
};

class LevelsProgressBarTarget : public platform::Component {
  PLATFORM_COMPONENT(LevelsProgressBarTarget)

 public:
  platform::Handle<MTweens::MTweenAnimation> achieveAnimation;
  platform::Handle<platform::Text> label;

  LevelsProgressBarTarget() = default;
  LevelsProgressBarTarget(const LevelsProgressBarTarget&) = default;

  void Initialize(const std::string& labelText);
  void PlayAchieveAnimation();

  void RemapReferences(const platform::CloneMap& map) override;
};

class LevelsProgressBar : public platform::Component {
  PLATFORM_COMPONENT(LevelsProgressBar)

 public:
  platform::Handle<platform::GameObject> itemTemplate;    // a LevelsProgressBarItem
  platform::Handle<platform::GameObject> targetTemplate;  // a LevelsProgressBarTarget
  platform::Handle<platform::HorizontalLayoutGroup> itemsLayoutGroup;
  float distanceBetweenItems = 75.0f;
  platform::Handle<platform::Slider> progressSlider;
  platform::Handle<platform::RectTransform> progressSliderTransform;
  float progressFillDuration = 0.5f;
  platform::AnimationCurve progressFillCurve = platform::AnimationCurve::DefaultEaseInOut();
  platform::Handle<MTweens::MTweenAnimation> showAnimation;

  LevelsProgressBar() = default;
  // A clone takes the design data; it owns no items.
  LevelsProgressBar(const LevelsProgressBar& other);

  float CurrentShowTime() const;
  std::vector<LevelsProgressBarItem*> Items() const;
  LevelsProgressBarTarget* Target() const { return target.Get(); }

  void Initialize();
  void Show();
  void Hide();

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::GameObject* PopFrom(platform::GameObject* templ);
  platform::Routine FillRoutine(float from, float to, std::function<void()> done);
  void OnShown();

  std::vector<platform::Handle<LevelsProgressBarItem>> items;
  platform::Handle<LevelsProgressBarTarget> target;
  int _count = 0;
  int _position = 0;
};
