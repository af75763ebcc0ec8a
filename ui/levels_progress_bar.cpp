/*
 * Builds a row of pooled items for the current day and animates the step from the current recipe
 * to the next. Initialize must run before Show: it fills items, target, _count and _position and
 * sets the state from before the step. Show then starts a chain in which each link begins the next
 * from its callback: the show timeline, the current item's Passed timeline, the slider fill, and
 * last either the next item's ReadyToPass timeline or the target's achieve timeline.
 */
#include "ui/levels_progress_bar.h"

#include <string>

#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "foundation/util/transfrom_extension.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/time/time.h"
#include "ui/ui_game_services.h"

void LevelsProgressBarItem::RemapReferences(const platform::CloneMap& map) {
  for (StateData& data : stateDatas) map.RemapInPlace(data.showAnimation);
}

void LevelsProgressBarItem::ResetAnimations() {
  for (StateData& data : stateDatas) {
    if (MTweens::MTweenAnimation* a = data.showAnimation.Get()) a->SetBeginState();
  }
}

// With `immediately` the callback runs before this method returns; otherwise it runs when the
// timeline reports its end state.
void LevelsProgressBarItem::PlayStateAnimation(State state, bool immediately,
                                               std::function<void()> callback) {
  for (StateData& data : stateDatas) {
    if (data.state != state) continue;
    MTweens::MTweenAnimation* a = data.showAnimation.Get();
    if (!a) return;
    if (immediately) {
      a->SetEndState();
      if (callback) callback();
      return;
    }
    // The listener looks the timeline up through a handle, since it may be destroyed before the
    // event is raised.
    platform::Handle<MTweens::MTweenAnimation> handle(a);
    a->OnSetEndState().Add(*this, [handle, callback] {
      // Clearing the listeners makes this a one-time callback, so replaying the timeline does not
      // call it again. It also clears listeners that others added to the same event.
      if (MTweens::MTweenAnimation* h = handle.Get()) h->OnSetEndState().RemoveAll();
      if (callback) callback();
    });
    a->SetBeginState();
    a->PlayForward();
    return;
  }
}

void LevelsProgressBarTarget::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(achieveAnimation);
  map.RemapInPlace(label);
}

void LevelsProgressBarTarget::Initialize(const std::string& labelText) {
  if (platform::Text* l = label.Get()) l->SetText(labelText);
}

void LevelsProgressBarTarget::PlayAchieveAnimation() {
  if (MTweens::MTweenAnimation* a = achieveAnimation.Get()) {
    a->SetBeginState();
    a->PlayForward();
  }
}

// items, target, _count and _position are left out on purpose: a clone that copied the handles
// would hand the source's pooled objects back in its own Initialize.
LevelsProgressBar::LevelsProgressBar(const LevelsProgressBar& other)
    : platform::Component(other),
      itemTemplate(other.itemTemplate),
      targetTemplate(other.targetTemplate),
      itemsLayoutGroup(other.itemsLayoutGroup),
      distanceBetweenItems(other.distanceBetweenItems),
      progressSlider(other.progressSlider),
      progressSliderTransform(other.progressSliderTransform),
      progressFillDuration(other.progressFillDuration),
      progressFillCurve(other.progressFillCurve),
      showAnimation(other.showAnimation) {}

void LevelsProgressBar::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(itemTemplate);
  map.RemapInPlace(targetTemplate);
  map.RemapInPlace(itemsLayoutGroup);
  map.RemapInPlace(progressSlider);
  map.RemapInPlace(progressSliderTransform);
  map.RemapInPlace(showAnimation);
}

float LevelsProgressBar::CurrentShowTime() const {
  const MTweens::MTweenAnimation* a = showAnimation.Get();
  return a ? a->CurrentTime() : 0.0f;
}

// Items that no longer exist are skipped, so an index into the result can differ from the index in
// `items`.
std::vector<LevelsProgressBarItem*> LevelsProgressBar::Items() const {
  std::vector<LevelsProgressBarItem*> out;
  for (const auto& item : items) {
    if (item) out.push_back(item.Get());
  }
  return out;
}

// Returns null when there is no template, pool manager or pool, or when the pool yields nothing;
// callers check for it. Without a layout group the object goes under the bar itself.
platform::GameObject* LevelsProgressBar::PopFrom(platform::GameObject* templ) {
  if (!templ) return nullptr;
  PoolManager* pools = PoolManager::Instance();
  TemplatePool* pool = pools ? pools->GetTemplatePool(templ->Name(), {templ}) : nullptr;
  platform::Transform* parent =
      itemsLayoutGroup ? &itemsLayoutGroup->GetTransform() : &GetTransform();
  platform::GameObject* item = pool ? pool->Pop(parent) : nullptr;
  if (item) TransfromExtension::ResetTransform(&item->GetTransform());
  return item;
}

void LevelsProgressBar::Initialize() {
  // The previous row goes back before the day is read, so a missing day leaves an empty bar, and
  // OnShown then stops at its size check.
  for (const auto& item : items) {
    if (item) PoolExtension::ReturnToPoolOrDestroy(&item->GetGameObject());
  }
  items.clear();
  if (target) PoolExtension::ReturnToPoolOrDestroy(&target->GetGameObject());
  target.Reset();
  const std::optional<UIDayInfo> day = UIGameServices::GameFlow().CurrentDay();
  if (!day || day->recipesCount <= 0) {
    platform::LogWarning("LevelsProgressBar: no day to show");
    _count = 0;
    return;
  }
  _count = day->recipesCount;
  // The check above guarantees a count of at least 1, which the clamp needs for valid bounds. With
  // 3 recipes, a position of 5 becomes 2.
  _position = std::clamp(day->recipePosition, 0, _count - 1);
  for (int i = 0; i < _count; ++i) {
    platform::GameObject* o = PopFrom(itemTemplate.Get());
    LevelsProgressBarItem* item = o ? o->GetComponent<LevelsProgressBarItem>() : nullptr;
    // A failed pop adds no entry, so `items` can be shorter than _count. Code that indexes it has
    // to check against its own size.
    if (!item) continue;
    item->ResetAnimations();
    items.emplace_back(item);
  }
  if (platform::GameObject* o = PopFrom(targetTemplate.Get())) {
    target = o->GetComponent<LevelsProgressBarTarget>();
  }
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->SetBeginState();
  // At position 1 of 3, item 0 is set to Passed and item 1 to ReadyToPass, while item 2 keeps the
  // begin states from ResetAnimations.
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    LevelsProgressBarItem* item = items[static_cast<std::size_t>(i)].Get();
    if (!item) continue;
    if (i < _position)
      item->PlayStateAnimation(LevelsProgressBarItem::State::Passed, true, nullptr);
    if (i == _position) {
      item->PlayStateAnimation(LevelsProgressBarItem::State::ReadyToPass, true, nullptr);
    }
  }
  const float width = distanceBetweenItems * static_cast<float>(_count);
  if (platform::RectTransform* rt = progressSliderTransform.Get()) {
    rt->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::kHorizontal, width);
  }
  if (platform::HorizontalLayoutGroup* layout = itemsLayoutGroup.Get()) {
    if (auto* rt = layout->GetComponent<platform::RectTransform>()) {
      rt->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::kHorizontal, width);
    }
    layout->SetSpacing(distanceBetweenItems);
  }
  if (platform::Slider* slider = progressSlider.Get()) {
    // Position 1 of 3 starts the slider at 1/3; the fill after Show takes it to 2/3.
    slider->SetValue(static_cast<float>(_position) / static_cast<float>(_count));
  }
  if (LevelsProgressBarTarget* t = target.Get()) {
    // A dayIndex of 0 gives the label "2".
    t->Initialize(std::to_string(day->dayIndex + 2));
    if (MTweens::MTweenAnimation* a = t->achieveAnimation.Get()) a->SetBeginState();
  }
}

void LevelsProgressBar::Show() {
  MTweens::MTweenAnimation* a = showAnimation.Get();
  if (!a) {
    OnShown();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(a);
  a->OnSetEndState().Add(*this, [this, handle] {
    if (MTweens::MTweenAnimation* h = handle.Get()) h->OnSetEndState().RemoveAll();
    OnShown();
  });
  a->SetBeginState();
  a->PlayForward();
}

void LevelsProgressBar::OnShown() {
  if (_position >= static_cast<int>(items.size())) return;
  LevelsProgressBarItem* current = items[static_cast<std::size_t>(_position)].Get();
  if (!current) return;
  // An item without a Passed timeline does not call back, so the slider fill and what follows it
  // do not start either.
  current->PlayStateAnimation(LevelsProgressBarItem::State::Passed, false, [this] {
    const float from = progressSlider ? progressSlider->Value() : 0.0f;
    const float to = static_cast<float>(_position + 1) / static_cast<float>(_count);
    StartRoutine(FillRoutine(from, to, [this] {
      // At position 2 of 3 the day's last recipe is done, so the target plays instead of a next
      // item.
      if (_position + 1 >= _count) {
        if (LevelsProgressBarTarget* t = target.Get()) t->PlayAchieveAnimation();
      } else if (_position + 1 < static_cast<int>(items.size())) {
        if (LevelsProgressBarItem* next = items[static_cast<std::size_t>(_position + 1)].Get()) {
          next->PlayStateAnimation(LevelsProgressBarItem::State::ReadyToPass, false, nullptr);
        }
      }
    }));
  });
}

// Changes the slider from the next frame on and calls `done` after the final value is set. With a
// duration of 0.5 s, 0.25 s elapsed gives k = 0.5, which the curve then shapes; a duration of zero
// or less gives k = 1 and ends on the first update.
platform::Routine LevelsProgressBar::FillRoutine(float from, float to, std::function<void()> done) {
  float t = 0.0f;
  while (true) {
    co_await platform::WaitForNextFrame();
    t += platform::Time::DeltaTime();
    const float k =
        progressFillDuration > 0.0f ? platform::Mathf::Clamp01(t / progressFillDuration) : 1.0f;
    if (platform::Slider* slider = progressSlider.Get()) {
      slider->SetValue(platform::Mathf::Lerp(from, to, progressFillCurve.Evaluate(k)));
    }
    if (k >= 1.0f) break;
  }
  if (done) done();
}

void LevelsProgressBar::Hide() {
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->PlayBackward();
}
