/*
 * Binds timing bars to an event and moves a cursor as the event's progress changes. Each
 * SetReleaseInTimeEvent first ends the old subscription, then stores the event, draws its window
 * as fill amounts and subscribes to its progress. The straight and multi bars share MoveCursor and
 * WidthOf, while the round one turns its cursor instead. Handles are resolved at the moment of
 * use, so parts that are unset or already gone are skipped.
 */
#include "ui/ingame_progress_bar.h"

#include <algorithm>

#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"

namespace {

void MoveCursor(platform::RectTransform* cursor, float width, float p) {
  if (cursor) cursor->GetTransform().SetLocalPosition({width * p - width / 2.0f, 0.0f, 0.0f});
}

float WidthOf(const platform::Handle<platform::RectTransform>& rect) {
  const platform::RectTransform* r = rect.Get();
  // Without a rectangle the width is 0, which keeps the cursor at x = 0 for every finite progress.
  return r ? r->Width() : 0.0f;
}

}  // namespace

void IngameBarBase::Show(bool immediately) {
  MTweens::MTweenAnimation* show = showAnimation.Get();
  if (!show) return;
  if (immediately) {
    show->SetEndState();
  } else {
    show->PlayForwardFromStart();
  }
}

void IngameBarBase::Hide(bool immediately, bool fromStart) {
  MTweens::MTweenAnimation* hide = hideAnimation.Get();
  if (!hide) return;
  if (immediately) {
    hide->SetEndState();
  } else if (fromStart) {
    hide->PlayForwardFromStart();
  } else {
    hide->PlayForward();
  }
}

void IngameBarBase::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
}

// ---- straight bar ----

IngameProgressBar::IngameProgressBar(const IngameProgressBar& other)
    : IngameBarBase(other),
      beforeCorrectSpace(other.beforeCorrectSpace),
      correctSpace(other.correctSpace),
      progressBarRectTransform(other.progressBarRectTransform),
      cursor(other.cursor) {}

// The copy constructor copied handles that still name the source's parts; remapping points them at
// the clone's own. Event and subscription were not copied, so a clone stays unbound until
// SetReleaseInTimeEvent is called on it.
void IngameProgressBar::RemapReferences(const platform::CloneMap& map) {
  IngameBarBase::RemapReferences(map);
  map.RemapInPlace(beforeCorrectSpace);
  map.RemapInPlace(correctSpace);
  map.RemapInPlace(progressBarRectTransform);
  map.RemapInPlace(cursor);
}

void IngameProgressBar::SetReleaseInTimeEvent(std::shared_ptr<ReleaseInTimeEvent> event) {
  // Must come before the assignment, which may drop the last reference to the old event.
  _progressSubscription.Dispose();
  _event = std::move(event);
  // A null event just unbinds: the fills and the cursor stay as last drawn.
  if (!_event) return;
  if (UIProgressBar* before = beforeCorrectSpace.Get()) {
    before->UpdateFill(_event->RelativeCurvedCorrectTimeDelay(), true);
  }
  if (UIProgressBar* correct = correctSpace.Get()) {
    // Despite its name the value is where the window ends, not how long it is. A window from 6 to
    // 7 out of 10 gives 0.6 for the before fill and 0.7 for this one.
    correct->UpdateFill(_event->RelativeCurvedCorrectTimeDuration(), true);
  }
  const float w = WidthOf(progressBarRectTransform);
  // The callback captures a handle and the width, not this, so a cursor destroyed later resolves
  // to null and is ignored.
  platform::Handle<platform::RectTransform> cursorHandle = cursor;
  _progressSubscription = _event->RelativeCurvedProgress().Subscribe(
      [cursorHandle, w](const float& p) { MoveCursor(cursorHandle.Get(), w, p); });
}

// ---- multi-window bar ----

IngameMultiProgressBar::IngameMultiProgressBar(const IngameMultiProgressBar& other)
    : IngameBarBase(other),
      beforeCorrectSpaceTemplate(other.beforeCorrectSpaceTemplate),
      correctSpaceTemplate(other.correctSpaceTemplate),
      progressBarRectTransform(other.progressBarRectTransform),
      cursor(other.cursor) {}

void IngameMultiProgressBar::RemapReferences(const platform::CloneMap& map) {
  IngameBarBase::RemapReferences(map);
  map.RemapInPlace(beforeCorrectSpaceTemplate);
  map.RemapInPlace(correctSpaceTemplate);
  map.RemapInPlace(progressBarRectTransform);
  map.RemapInPlace(cursor);
}

void IngameMultiProgressBar::SetReleaseInTimeEvent(std::shared_ptr<MultiReleaseInTimeEvent> event) {
  _progressSubscription.Dispose();
  // A new event's windows replace the old ones.
  for (const platform::Handle<UIProgressBar>& fill : _fills) {
    // Checked because a fill may already have been destroyed elsewhere, for example along with its
    // parent.
    if (UIProgressBar* live = fill.Get()) platform::Destroy(&live->GetGameObject());
  }
  _fills.clear();
  _event = std::move(event);
  if (!_event) return;
  std::vector<MultiReleaseInTimeEvent::EventTime> times = _event->EventsTimes();
  // Sorts a local copy, so the event keeps its own order. After the reverse below, windows with
  // equal delays stand in the opposite of their original order.
  std::stable_sort(times.begin(), times.end(), [](const auto& a, const auto& b) {
    return a.relativeCurvedCorrectTimeDelay < b.relativeCurvedCorrectTimeDelay;
  });
  std::reverse(times.begin(), times.end());
  UIProgressBar* before = beforeCorrectSpaceTemplate.Get();
  UIProgressBar* correct = correctSpaceTemplate.Get();
  platform::Transform* parent = before ? before->GetTransform().Parent() : nullptr;
  // Windows 2 to 3 and 6 to 7 out of 10 give the fills 0.7, 0.6, 0.3 and 0.2 in that order. Each
  // before fill covers its correct fill up to the window's start, leaving the strips 0.6 to 0.7
  // and 0.2 to 0.3 visible.
  for (const auto& window : times) {
    // Latest window first: each later fill draws over the earlier ones.
    if (correct) {
      UIProgressBar* fill = platform::Instantiate(*correct, parent);
      // Needed from the second bind on, when the template being copied has already been switched
      // off below.
      fill->GetGameObject().SetActive(true);
      fill->UpdateFill(window.relativeCurvedCorrectTimeDuration, true);
      _fills.emplace_back(fill);
    }
    if (before) {
      UIProgressBar* fill = platform::Instantiate(*before, parent);
      fill->GetGameObject().SetActive(true);
      fill->UpdateFill(window.relativeCurvedCorrectTimeDelay, true);
      _fills.emplace_back(fill);
    }
  }
  // The templates are hidden but kept, since the next bind copies them again.
  if (before) before->GetGameObject().SetActive(false);
  if (correct) correct->GetGameObject().SetActive(false);
  const float w = WidthOf(progressBarRectTransform);
  platform::Handle<platform::RectTransform> cursorHandle = cursor;
  _progressSubscription = _event->RelativeCurvedProgress().Subscribe(
      [cursorHandle, w](const float& p) { MoveCursor(cursorHandle.Get(), w, p); });
}

// ---- circular gauge ----

IngameRoundProgressBar::IngameRoundProgressBar(const IngameRoundProgressBar& other)
    : IngameBarBase(other),
      beforeCorrectSpace(other.beforeCorrectSpace),
      correctSpace(other.correctSpace),
      cursor(other.cursor) {}

void IngameRoundProgressBar::RemapReferences(const platform::CloneMap& map) {
  IngameBarBase::RemapReferences(map);
  map.RemapInPlace(beforeCorrectSpace);
  map.RemapInPlace(correctSpace);
  map.RemapInPlace(cursor);
}

void IngameRoundProgressBar::SetReleaseInTimeEvent(std::shared_ptr<ReleaseInTimeEvent> event) {
  _progressSubscription.Dispose();
  _event = std::move(event);
  if (!_event) return;
  if (UIProgressBar* before = beforeCorrectSpace.Get()) {
    before->UpdateFill(_event->RelativeCurvedCorrectTimeDelay(), true);
  }
  if (UIProgressBar* correct = correctSpace.Get()) {
    correct->UpdateFill(_event->RelativeCurvedCorrectTimeDuration(), true);
  }
  platform::Handle<platform::Transform> cursorHandle = cursor;
  _progressSubscription =
      _event->RelativeCurvedProgress().Subscribe([cursorHandle](const float& p) {
        if (platform::Transform* c = cursorHandle.Get()) {
          // One full turn over the whole progress: 0.25 gives 90 degrees, and 1 gives 360, the
          // same pose as 0.
          c->SetLocalRotation(platform::Quaternion::Euler(p * 360.0f, 0.0f, 0.0f));
        }
      });
}
