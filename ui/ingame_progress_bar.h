// In-game timing bars: the straight bar of one release-in-time event (a cursor moving along
// the bar over the window's before-correct and correct fills), the straight bar of a
// several-window event, and the circular gauge (a cursor turning about its local x axis).
//
// SetReleaseInTimeEvent binds the bar: it draws the window(s) and follows the event's curved
// progress until another event is bound or the bar goes. The straight bars read the bar's width
// once, at bind time: cursor x = w * p - w / 2. The multi bar adds new fill instances on every
// bind (the game binds it once per stage). Bars keep their event alive while bound.
#pragma once

#include <memory>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/model/release_in_time_event.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_progress_bar.h"

// Show and hide timelines shared by the three timing bars.
class IngameBarBase : public platform::Component {
 public:
  IngameBarBase() = default;
  IngameBarBase(const IngameBarBase& other)
      : platform::Component(other),
        showAnimation(other.showAnimation),
        hideAnimation(other.hideAnimation) {}

  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;

  // immediately: the show timeline's end state; else played from its start.
  void Show(bool immediately);
  // immediately: the hide timeline's end state; else from its start when fromStart, otherwise
  // forward from where it is.
  void Hide(bool immediately, bool fromStart);

  void OnRemove() override { _progressSubscription.Dispose(); }
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  platform::Subscription _progressSubscription;
};

class IngameProgressBar : public IngameBarBase {
  PLATFORM_COMPONENT(IngameProgressBar)

 public:
  IngameProgressBar() = default;
  IngameProgressBar(const IngameProgressBar& other);

  platform::Handle<UIProgressBar> beforeCorrectSpace;
  platform::Handle<UIProgressBar> correctSpace;
  platform::Handle<platform::RectTransform> progressBarRectTransform;
  platform::Handle<platform::RectTransform> cursor;

  void SetReleaseInTimeEvent(std::shared_ptr<ReleaseInTimeEvent> event);
  ReleaseInTimeEvent* Event() const { return _event.get(); }
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::shared_ptr<ReleaseInTimeEvent> _event;
};

class IngameMultiProgressBar : public IngameBarBase {
  PLATFORM_COMPONENT(IngameMultiProgressBar)

 public:
  IngameMultiProgressBar() = default;
  IngameMultiProgressBar(const IngameMultiProgressBar& other);

  platform::Handle<UIProgressBar> beforeCorrectSpaceTemplate;
  platform::Handle<UIProgressBar> correctSpaceTemplate;
  platform::Handle<platform::RectTransform> progressBarRectTransform;
  platform::Handle<platform::RectTransform> cursor;

  void SetReleaseInTimeEvent(std::shared_ptr<MultiReleaseInTimeEvent> event);
  MultiReleaseInTimeEvent* Event() const { return _event.get(); }
  // The fills made by the binds, in creation order.
  const std::vector<platform::Handle<UIProgressBar>>& Fills() const { return _fills; }
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::shared_ptr<MultiReleaseInTimeEvent> _event;
  std::vector<platform::Handle<UIProgressBar>> _fills;
};

class IngameRoundProgressBar : public IngameBarBase {
  PLATFORM_COMPONENT(IngameRoundProgressBar)

 public:
  IngameRoundProgressBar() = default;
  IngameRoundProgressBar(const IngameRoundProgressBar& other);

  platform::Handle<UIProgressBar> beforeCorrectSpace;
  platform::Handle<UIProgressBar> correctSpace;
  platform::Handle<platform::Transform> cursor;

  void SetReleaseInTimeEvent(std::shared_ptr<ReleaseInTimeEvent> event);
  ReleaseInTimeEvent* Event() const { return _event.get(); }
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::shared_ptr<ReleaseInTimeEvent> _event;
};
