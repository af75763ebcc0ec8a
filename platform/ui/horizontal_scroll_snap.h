// Horizontal scroll snap: a paged horizontal scroller.
//
// Its content's children are the pages, PageWidth apart (the scroller's own width unless set);
// page i is shown when the content's anchored x is -i × PageWidth. Dragging moves the content;
// releasing moves to the next or previous page after a fast swipe, else snaps to the closest.
// Moves glide at TransitionSpeed (per second, exponential). Events: OnSelectionChangeStartEvent
// when a move or drag starts, OnSelectionPageChangedEvent(index) whenever the current (closest)
// page changes, OnSelectionChangeEndEvent(index) when a move comes to rest. Its previous and
// next buttons, when set, move one page.
#pragma once

#include "platform/events/event.h"
#include "platform/math/vector2.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class HorizontalScrollSnap : public Component,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler {
  PLATFORM_COMPONENT(HorizontalScrollSnap)

 public:
  HorizontalScrollSnap() = default;
  HorizontalScrollSnap(const HorizontalScrollSnap& other);

  RectTransform* Content() const { return _content.Get(); }
  void SetContent(RectTransform* content) { _content = content; }
  Button* PrevButton() const { return _prevButton.Get(); }
  Button* NextButton() const { return _nextButton.Get(); }
  void SetButtons(Button* prev, Button* next);

  float PageWidth() const;
  void SetPageWidth(float width) { _pageWidth = width; }
  float TransitionSpeed() const { return _transitionSpeed; }
  void SetTransitionSpeed(float speed) { _transitionSpeed = speed; }
  // A release this many pixels from the press (or more) turns the page.
  float SwipeThreshold() const { return _swipeThreshold; }
  void SetSwipeThreshold(float pixels) { _swipeThreshold = pixels; }

  // The active pages under the content.
  int PageCount() const;
  int CurrentPage() const { return _currentPage; }
  // Jumps to the page at once (clamped); raises the page-changed event when it changes.
  void SetCurrentPage(int page);
  // Glides to the page (clamped).
  void GoToScreen(int page);
  void NextScreen() { GoToScreen(_currentPage + 1); }
  void PreviousScreen() { GoToScreen(_currentPage - 1); }
  // Glides to the page closest to where the content is now.
  void SnapToClosest();
  bool IsMoving() const { return _moving; }

  Event<> OnSelectionChangeStartEvent;
  Event<int> OnSelectionPageChangedEvent;
  Event<int> OnSelectionChangeEndEvent;

  void RemapReferences(const CloneMap& map) override;
  void OnCreate() override;
  void OnRemove() override;
  void Tick() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 private:
  float ContentX() const;
  void SetContentX(float x);
  int ClosestPage() const;
  void UpdateCurrent(int page);
  void BindButtons();

  Handle<RectTransform> _content;
  Handle<Button> _prevButton;
  Handle<Button> _nextButton;
  float _pageWidth = 0.0f;
  float _transitionSpeed = 7.5f;
  float _swipeThreshold = 100.0f;
  int _currentPage = 0;
  int _targetPage = 0;
  bool _moving = false;
  bool _dragging = false;
  ListenerId _prevListener = 0;
  ListenerId _nextListener = 0;
};

}  // namespace platform
