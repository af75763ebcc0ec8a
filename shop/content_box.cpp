/*
 * Plays the delivery steps of a gift box, each as one tween followed by a callback. All steps go
 * through PlayOnce(), which also handles missing tweens, so a chain of steps keeps moving when the
 * box is only partly set up. Handles are looked up again when a callback fires, since the box or a
 * tween may be gone by then.
 */
#include "shop/content_box.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "shop/content_item.h"

// _currentContentItem is left out on purpose: a copy has no model until its own Initialize().
ContentBox::ContentBox(const ContentBox& other)
    : platform::Component(other),
      showBoxAnimation(other.showBoxAnimation),
      hideBoxAnimation(other.hideBoxAnimation),
      openBoxAnimation(other.openBoxAnimation),
      showContentItemAnimation(other.showContentItemAnimation),
      collectContentItemAnimation(other.collectContentItemAnimation),
      contentItemTransform(other.contentItemTransform) {}

// Right after copying, the handles still name the source's objects; this redirects them to the
// clones. A new handle field must be added both here and in the copy constructor.
void ContentBox::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showBoxAnimation);
  map.RemapInPlace(hideBoxAnimation);
  map.RemapInPlace(openBoxAnimation);
  map.RemapInPlace(showContentItemAnimation);
  map.RemapInPlace(collectContentItemAnimation);
  map.RemapInPlace(contentItemTransform);
}

// The hide tween and the anchor are not required: Hide() copes without a tween, and Initialize()
// falls back to the box's own transform.
bool ContentBox::IsComplete() const {
  return showBoxAnimation && openBoxAnimation && showContentItemAnimation &&
         collectContentItemAnimation;
}

void ContentBox::OnCreate() {
  for (auto* tween : {showBoxAnimation.Get(), hideBoxAnimation.Get(), openBoxAnimation.Get(),
                      showContentItemAnimation.Get(), collectContentItemAnimation.Get()}) {
    if (tween) tween->SetBeginState();
  }
}

void ContentBox::Initialize(const ContentItem& contentItem) {
  platform::Transform* anchor = contentItemTransform.Get();
  if (!anchor) anchor = &GetTransform();
  const std::string& name = contentItem.ItemTemplate();
  if (name.empty() || !platform::TemplateRegistry::IsRegistered(name)) {
    platform::LogWarning("ContentBox: no appliance template \"", name, "\"");
    return;
  }
  if (platform::GameObject* templ = platform::TemplateRegistry::Find(name)) {
    _currentContentItem =
        platform::Instantiate(*templ, anchor->Position(), anchor->Rotation(), anchor);
  }
}

void ContentBox::PlayOnce(MTweens::MTweenAnimation* tween, Callback cb) {
  if (!tween) {
    if (cb) cb();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(tween);
  // Attached before playing, so the end cannot be missed. The listener clears the event before
  // calling cb, so a cb that replays this tween adds its new listener after the clearing. The
  // clearing covers the whole event, including listeners added elsewhere.
  tween->OnSetEndState().Add(*this, [handle, cb] {
    if (MTweens::MTweenAnimation* t = handle.Get()) t->OnSetEndState().RemoveAll();
    if (cb) cb();
  });
  tween->PlayForwardFromStart();
}

void ContentBox::Show(Callback cb) { PlayOnce(showBoxAnimation.Get(), std::move(cb)); }
void ContentBox::Hide(Callback cb) { PlayOnce(hideBoxAnimation.Get(), std::move(cb)); }

void ContentBox::OpenBox(Callback cb) {
  // If the box is destroyed during the open tween, the chain stops and cb is not called. With both
  // tweens missing, cb runs before OpenBox() returns.
  platform::Handle<ContentBox> self(this);
  PlayOnce(openBoxAnimation.Get(), [self, cb] {
    if (ContentBox* box = self.Get()) box->PlayOnce(box->showContentItemAnimation.Get(), cb);
  });
}

void ContentBox::CollectContentItem(Callback cb) {
  PlayOnce(collectContentItemAnimation.Get(), std::move(cb));
}
