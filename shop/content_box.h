// ContentBox: the gift box of one delivered appliance. Every tween is optional at creation and
// jumps to its begin state; each step plays its tween from the start and calls back once at its
// end. A step whose tween is missing calls back at once.
#pragma once

#include <functional>

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class ContentItem;

class ContentBox : public platform::Component {
  PLATFORM_COMPONENT(ContentBox)

 public:
  using Callback = std::function<void()>;

  platform::Handle<MTweens::MTweenAnimation> showBoxAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideBoxAnimation;
  platform::Handle<MTweens::MTweenAnimation> openBoxAnimation;
  platform::Handle<MTweens::MTweenAnimation> showContentItemAnimation;
  platform::Handle<MTweens::MTweenAnimation> collectContentItemAnimation;
  platform::Handle<platform::Transform> contentItemTransform;

  ContentBox() = default;
  ContentBox(const ContentBox& other);

  // Whether the box has every tween a delivery plays (show, open, item show, collect).
  bool IsComplete() const;
  platform::GameObject* CurrentContentItem() const { return _currentContentItem.Get(); }

  // Puts the item's model at the anchor (none when its template is not registered).
  void Initialize(const ContentItem& contentItem);
  void Show(Callback cb);
  void Hide(Callback cb);
  // The open tween, then the item's show tween.
  void OpenBox(Callback cb);
  void CollectContentItem(Callback cb);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void PlayOnce(MTweens::MTweenAnimation* tween, Callback cb);

  platform::Handle<platform::GameObject> _currentContentItem;
};
