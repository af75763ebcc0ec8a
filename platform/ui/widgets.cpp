/*
 * Turns pointer events and layout calls into state changes for a button, a slider, a row layout
 * and a paged scroller. The slider's range, pointer and code changes go through SetValue, which
 * clamps and raises the event; only the silent setter goes past it. In the scroller, page p is in
 * place when the content's anchored x is -p × PageWidth(). Button clicks and the end of a drag
 * pick _targetPage and set _moving; Tick then does the glide, and waits while _dragging is set.
 */
#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/horizontal_scroll_snap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace platform {

// --- Button ---

bool Button::IsInteractable() const {
  return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(GetGameObject());
}

void Button::OnPointerDown(PointerEventData&) { _pressed = IsInteractable(); }
void Button::OnPointerUp(PointerEventData&) { _pressed = false; }

// Asks again at click time, so a button disabled between press and click does nothing.
void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) OnClick.Raise();
}

// --- Slider ---

float Slider::Clamp(float v) const {
  v = Mathf::Clamp(v, _min, _max);
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
  const float v = Clamp(value);
  // Compared after clamping, so dragging on past an end raises nothing more.
  if (v == _value) return;
  _value = v;
  OnValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) { _value = Clamp(value); }

float Slider::NormalizedValue() const {
  return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void Slider::SetRange(float min, float max) {
  _min = min;
  _max = std::max(min, max);
  // Pulls the value into the new range and raises the event if that moves it: 8 in a range cut to
  // 0..5 becomes 5.
  SetValue(_value);
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  SetValue(_value);
}

void Slider::SetFromPointer(const PointerEventData& data) {
  if (!_interactable || !CanvasGroup::InteractableOf(GetGameObject())) return;
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vector2 local;
  if (!rt->ScreenPointToLocalPoint(data.position, local)) return;
  const Rect r = rt->GetRect();
  if (r.width <= 0.0f) return;
  // A rect that starts at x = -100 and is 200 wide, pressed at local x 50, gives 150 / 200 = 0.75;
  // past either end the result stays at 0 or 1.
  SetNormalizedValue(Mathf::Clamp01((local.x - r.x) / r.width));
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data); }

// --- HorizontalLayoutGroup ---

namespace {
// Visits children in sibling order. PreferredWidth and LayoutNow both go through it, so they agree
// on which children take up room.
template <class F>
void ForLaidOutChildren(const Transform& t, F&& f) {
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    GameObject& child = t.GetChild(i)->GetGameObject();
    if (child.IsDestroyed() || !child.ActiveSelf()) continue;
    if (RectTransform* rt = child.GetComponent<RectTransform>()) f(*rt);
  }
}
}  // namespace

float HorizontalLayoutGroup::PreferredWidth() const {
  float width = _padding.left + _padding.right;
  int n = 0;
  ForLaidOutChildren(GetTransform(), [&](RectTransform& rt) {
    width += rt.Width();
    ++n;
  });
  return width + _spacing * static_cast<float>(std::max(n - 1, 0));
}

void HorizontalLayoutGroup::LayoutNow() {
  const RectTransform* own = GetComponent<RectTransform>();
  const Rect area = own ? own->GetRect() : Rect();
  const float midY =
      area.y + _padding.bottom + (area.height - _padding.top - _padding.bottom) * 0.5f;
  float x = area.x + _padding.left;
  // Moves children without resizing them. A 60 wide child with a centred pivot has r.x = -30, so a
  // left edge at -245 needs local x -215.
  ForLaidOutChildren(GetTransform(), [&](RectTransform& rt) {
    const Rect r = rt.GetRect();
    Transform& t = rt.GetTransform();
    const Vector3 lp = t.LocalPosition();
    // Child rect corner at x: its local position puts the pivot where the rect needs it.
    t.SetLocalPosition({x - r.x, midY - (r.y + r.height * 0.5f), lp.z});
    x += r.width + _spacing;
  });
}

// --- HorizontalScrollSnap ---

HorizontalScrollSnap::HorizontalScrollSnap(const HorizontalScrollSnap& other)
    : Component(other),
      _content(other._content),
      _prevButton(other._prevButton),
      _nextButton(other._nextButton),
      _pageWidth(other._pageWidth),
      _transitionSpeed(other._transitionSpeed),
      _swipeThreshold(other._swipeThreshold) {}

// A copy still refers to the source's content and buttons. They have to be swapped before
// BindButtons runs, or the listeners would go onto the source's buttons.
void HorizontalScrollSnap::RemapReferences(const CloneMap& map) {
  map.RemapInPlace(_content);
  map.RemapInPlace(_prevButton);
  map.RemapInPlace(_nextButton);
}

void HorizontalScrollSnap::OnCreate() { BindButtons(); }

void HorizontalScrollSnap::OnRemove() {
  if (Button* b = _prevButton.Get()) b->OnClick.Remove(_prevListener);
  if (Button* b = _nextButton.Get()) b->OnClick.Remove(_nextListener);
}

void HorizontalScrollSnap::SetButtons(Button* prev, Button* next) {
  // Unhooks from the old buttons while the references still name them.
  OnRemove();
  _prevButton = prev;
  _nextButton = next;
  if (IsCreated()) BindButtons();
}

void HorizontalScrollSnap::BindButtons() {
  if (Button* b = _prevButton.Get())
    _prevListener = b->OnClick.Add(*this, [this] { PreviousScreen(); });
  if (Button* b = _nextButton.Get())
    _nextListener = b->OnClick.Add(*this, [this] { NextScreen(); });
}

float HorizontalScrollSnap::PageWidth() const {
  if (_pageWidth > 0.0f) return _pageWidth;
  const RectTransform* rt = GetComponent<RectTransform>();
  const float w = rt ? rt->Width() : 0.0f;
  // ClosestPage divides by this, so it must stay above zero even with no rect.
  return w > 0.0f ? w : 1.0f;
}

int HorizontalScrollSnap::PageCount() const {
  const RectTransform* content = _content.Get();
  if (!content) return 0;
  int n = 0;
  const Transform& t = content->GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    const GameObject& child = t.GetChild(i)->GetGameObject();
    if (!child.IsDestroyed() && child.ActiveSelf()) ++n;
  }
  return n;
}

float HorizontalScrollSnap::ContentX() const {
  const RectTransform* content = _content.Get();
  return content ? content->AnchoredPosition().x : 0.0f;
}

void HorizontalScrollSnap::SetContentX(float x) {
  if (RectTransform* content = _content.Get()) {
    content->SetAnchoredPosition({x, content->AnchoredPosition().y});
  }
}

int HorizontalScrollSnap::ClosestPage() const {
  const int count = PageCount();
  if (count == 0) return 0;
  // With 300 wide pages, x = -730 gives 2.43 and so page 2; content dragged beyond either end
  // counts as the first or last page.
  const int page = static_cast<int>(std::lround(-ContentX() / PageWidth()));
  return std::clamp(page, 0, count - 1);
}

void HorizontalScrollSnap::UpdateCurrent(int page) {
  if (page == _currentPage) return;
  _currentPage = page;
  OnSelectionPageChangedEvent.Raise(page);
}

void HorizontalScrollSnap::SetCurrentPage(int page) {
  const int count = PageCount();
  page = count > 0 ? std::clamp(page, 0, count - 1) : 0;
  // Jumps without a glide: a running one is dropped, and only the page-changed event can be
  // raised.
  _moving = false;
  _targetPage = page;
  SetContentX(-static_cast<float>(page) * PageWidth());
  UpdateCurrent(page);
}

void HorizontalScrollSnap::GoToScreen(int page) {
  const int count = PageCount();
  if (count == 0) return;
  page = std::clamp(page, 0, count - 1);
  const float target = -static_cast<float>(page) * PageWidth();
  if (!_moving && page == _currentPage && std::fabs(ContentX() - target) < 0.5f) return;
  // A new target during a glide or drag joins the movement already announced, so no second start
  // is raised.
  if (!_moving) OnSelectionChangeStartEvent.Raise();
  _targetPage = page;
  _moving = true;
}

void HorizontalScrollSnap::SnapToClosest() {
  const int page = ClosestPage();
  const float target = -static_cast<float>(page) * PageWidth();
  if (!_moving && std::fabs(ContentX() - target) < 0.5f) {
    SetContentX(target);
    UpdateCurrent(page);
    return;
  }
  if (!_moving) OnSelectionChangeStartEvent.Raise();
  _targetPage = page;
  _moving = true;
}

void HorizontalScrollSnap::Tick() {
  if (!_moving || _dragging) return;
  const float target = -static_cast<float>(_targetPage) * PageWidth();
  const float x = ContentX();
  const float dt = Time::UnscaledDeltaTime();
  // Covers the same share of the remaining way per unit of time at any frame rate: speed 10 over
  // 0.1 s covers 1 - 1/e = 63 %, so from 0 towards -300 it reaches about -190. The steps keep
  // shrinking, hence the 0.5 cut-off below.
  float next = x + (target - x) * (1.0f - std::exp(-_transitionSpeed * dt));
  const bool arrived = std::fabs(next - target) < 0.5f;
  if (arrived) next = target;
  SetContentX(next);
  UpdateCurrent(ClosestPage());
  if (arrived) {
    // Cleared before the end event, so a listener that calls GoToScreen starts a movement of its
    // own.
    _moving = false;
    UpdateCurrent(_targetPage);
    OnSelectionChangeEndEvent.Raise(_currentPage);
  }
}

namespace {
float LocalX(const HorizontalScrollSnap& s, Vector2 screen) {
  const RectTransform* rt = s.GetComponent<RectTransform>();
  Vector2 local;
  if (rt && rt->ScreenPointToLocalPoint(screen, local)) return local.x;
  return screen.x;
}
}  // namespace

void HorizontalScrollSnap::OnBeginDrag(PointerEventData&) {
  _dragging = true;
  if (!_moving) OnSelectionChangeStartEvent.Raise();
  _moving = true;  // ends with the glide after the release
}

void HorizontalScrollSnap::OnDrag(PointerEventData& data) {
  // Converting both points turns pixels into local units: 20 pixels on a canvas with scale factor
  // 2 are 10 units.
  const float dx = LocalX(*this, data.position) - LocalX(*this, data.position - data.delta);
  SetContentX(ContentX() + dx);
  UpdateCurrent(ClosestPage());
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData& data) {
  _dragging = false;
  const float swipe = data.position.x - data.pressPosition.x;
  int page = ClosestPage();
  // OnDrag leaves _targetPage as it was, so a long enough swipe that has not reached another page
  // still turns one; if the drag itself got to another page, nothing is added.
  if (std::fabs(swipe) >= _swipeThreshold && page == _targetPage) {
    page += swipe < 0.0f ? 1 : -1;
  }
  const int count = PageCount();
  _targetPage = count > 0 ? std::clamp(page, 0, count - 1) : 0;
  _moving = true;
}

}  // namespace platform
