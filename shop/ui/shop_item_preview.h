// ShopItemPreview: three presentation timelines of a shop item (unlock, default, idle). The
// game ships it without using it. Each Play... plays its timeline from the start and calls back
// once at its end.
#pragma once

#include <functional>

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/component.h"

class ShopItemPreview : public platform::Component {
  PLATFORM_COMPONENT(ShopItemPreview)

 public:
  platform::Handle<MTweens::MTweenAnimation> unlockAnimation;
  platform::Handle<MTweens::MTweenAnimation> defaultAnimation;
  platform::Handle<MTweens::MTweenAnimation> idleAnimationAnimation;

  ShopItemPreview() = default;
  ShopItemPreview(const ShopItemPreview&) = default;

  void PlayUnlockAnimation(std::function<void()> onFinishCallback);
  void PlayDefaultAnimation(std::function<void()> onFinishCallback);
  void PlayIdleAnimation(std::function<void()> onFinishCallback);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void Play(MTweens::MTweenAnimation* animation, std::function<void()> onFinishCallback);
};
