/*
 * Plays one of three timelines and reports its end to the caller. OnCreate rewinds those that are
 * set, and the public calls all go through Play, which ties the callback to the timeline's end
 * event.
 */
#include "shop/ui/shop_item_preview.h"

void ShopItemPreview::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(unlockAnimation);
  map.RemapInPlace(defaultAnimation);
  map.RemapInPlace(idleAnimationAnimation);
}

void ShopItemPreview::OnCreate() {
  for (auto* animation :
       {unlockAnimation.Get(), defaultAnimation.Get(), idleAnimationAnimation.Get()}) {
    if (animation) animation->SetBeginState();
  }
}

void ShopItemPreview::Play(MTweens::MTweenAnimation* animation,
                           std::function<void()> onFinishCallback) {
  // A missing timeline counts as finished at once, so the caller's sequence does not stall.
  if (!animation) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(animation);
  animation->OnSetEndState().Add(*this, [handle, callback = std::move(onFinishCallback)] {
    // Clearing the event makes the callback fire once; other listeners on it go too. The handle
    // guards against a timeline already destroyed.
    if (MTweens::MTweenAnimation* a = handle.Get()) a->OnSetEndState().RemoveAll();
    if (callback) callback();
  });
  animation->PlayForwardFromStart();
}

void ShopItemPreview::PlayUnlockAnimation(std::function<void()> onFinishCallback) {
  Play(unlockAnimation.Get(), std::move(onFinishCallback));
}

void ShopItemPreview::PlayDefaultAnimation(std::function<void()> onFinishCallback) {
  Play(defaultAnimation.Get(), std::move(onFinishCallback));
}

void ShopItemPreview::PlayIdleAnimation(std::function<void()> onFinishCallback) {
  Play(idleAnimationAnimation.Get(), std::move(onFinishCallback));
}
