/*
 * Turns each frame's touches into pointer events on UI objects. Tick matches touches to the
 * records in _pointers by finger id: a new touch goes through Press, which picks the receivers,
 * later ones through Move, which handles dragging, and the end through Release. Handlers may
 * change the scene or this system while they run, so event data is copied before calls, receivers
 * are kept as handles, and records are looked up again afterwards. A record leaves _pointers
 * before its Release, so handlers never find a press that is already ending.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace platform {

namespace {

std::vector<EventSystem*>& ActiveSystems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// The nearest object from `from` up with an active, enabled H; its handler in `out`.
template <class H>
GameObject* FindHandler(GameObject* from, H*& out) {
  // An object whose handlers are all switched off is passed over and the search goes on to its
  // parent, whereas a destroyed ancestor ends it with null.
  out = nullptr;
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
    GameObject& o = t->GetGameObject();
    if (o.IsDestroyed()) return nullptr;
    for (H* h : o.GetComponents<H>()) {
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->IsActiveAndEnabled()) {
        out = h;
        return &o;
      }
    }
  }
  return nullptr;
}

// Calls every active, enabled H on the nearest object from `from` up that has one.
template <class H, class F>
void Execute(GameObject* from, F&& call) {
  // The first handler only decides which object receives the event; every active, enabled H on
  // that object is then called, and its ancestors get nothing.
  H* first = nullptr;
  GameObject* target = FindHandler<H>(from, first);
  if (!target) return;
  const Handle<GameObject> alive(target);
  for (H* h : target->GetComponents<H>()) {
    auto* c = dynamic_cast<Component*>(h);
    if (!alive.Get()) return;
    if (c && !c->IsDestroyed() && c->IsActiveAndEnabled()) call(*h);
  }
}

// Graphics of a canvas tree in drawing order (later ones on top).
void Collect(GameObject& o, Vector2 screen, Graphic*& top) {
  // An inactive object takes its whole subtree out of the hit test.
  if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
  for (Graphic* g : o.GetComponents<Graphic>()) {
    // Later hits overwrite earlier ones, so a child wins over its parent and a later sibling over
    // an earlier one.
    if (g->Raycast(screen)) top = g;
  }
  Transform& t = o.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i)
    Collect(t.GetChild(i)->GetGameObject(), screen, top);
}

}  // namespace

// The most recently activated system is current; when it goes, the one activated before it takes
// over.
EventSystem* EventSystem::Current() {
  auto& s = ActiveSystems();
  return s.empty() ? nullptr : s.back();
}

void EventSystem::OnActivate() { ActiveSystems().push_back(this); }

void EventSystem::OnDeactivate() {
  std::erase(ActiveSystems(), this);
  // Cancel every press so no receiver is left held.
  std::vector<Pointer> pointers = std::move(_pointers);
  // Emptied before the callbacks below, so that handlers asking IsPressed get false.
  _pointers.clear();
  for (const Pointer& p : pointers) Release(p, true);
}

// Tries canvases from the highest sort order down and stops at the first with a hit, so lower
// canvases are not tested at all. Each root is refreshed first because the test depends on where
// it stands now.
Graphic* EventSystem::RaycastTopMost(Vector2 screen) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : GameObject::FindObjectsOfType<Canvas>()) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortOrder() > b->SortOrder();
  });
  for (Canvas* c : canvases) {
    c->Refresh();
    Graphic* top = nullptr;
    Collect(c->GetGameObject(), screen, top);
    if (top) return top;
  }
  return nullptr;
}

// A negative id accepts a hit by any current touch; without touches the answer is false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (int i = 0; i < Input::TouchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (pointerId >= 0 && t.fingerId != pointerId) continue;
    if (RaycastTopMost(t.position)) return true;
  }
  return false;
}

// A touch that landed on no down or click receiver has a record but a null pointerPress, so it
// doesn't count as pressed.
bool EventSystem::IsPressed(int pointerId) const {
  for (const Pointer& p : _pointers) {
    if (p.data.pointerId == pointerId && p.data.pointerPress) return true;
  }
  return false;
}

EventSystem::Pointer* EventSystem::FindPointer(int id) {
  for (Pointer& p : _pointers) {
    if (p.data.pointerId == id) return &p;
  }
  return nullptr;
}

void EventSystem::Press(int pointerId) {
  Pointer* p = FindPointer(pointerId);
  if (!p) return;
  PointerEventData& d = p->data;
  Graphic* target = RaycastTopMost(d.position);
  GameObject* hit = target ? &target->GetGameObject() : nullptr;
  d.pointerCurrentRaycast = hit;
  d.dragging = false;
  d.eligibleForClick = true;
  d.delta = Vector2::Zero;
  // Each receiver is searched for separately from the hit object upwards, so a touch on a label
  // can press the button around it and drag the list around both.
  IPointerClickHandler* click = nullptr;
  GameObject* clickObject = FindHandler(hit, click);
  IPointerDownHandler* down = nullptr;
  GameObject* downObject = FindHandler(hit, down);
  IDragHandler* drag = nullptr;
  d.pointerDrag = FindHandler(hit, drag);
  // An object with only a click handler still counts as pressed when nothing takes the down event.
  d.pointerPress = downObject ? downObject : clickObject;
  p->press = d.pointerPress;
  p->click = clickObject;
  p->drag = d.pointerDrag;
  // Handlers get a copy because one that adds or removes pointers would leave p and d dangling.
  PointerEventData copy = d;
  if (down)
    Execute<IPointerDownHandler>(downObject,
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(copy); });
}

void EventSystem::Move(int pointerId, Vector2 position) {
  Pointer* p = FindPointer(pointerId);
  if (!p) return;
  PointerEventData& d = p->data;
  d.delta = position - d.position;
  d.position = position;
  const Handle<GameObject> drag = p->drag;
  d.pointerDrag = drag.Get();
  if (!d.pointerDrag) return;
  if (!d.dragging) {
    // Measured from where the press began, not from the last position, so slow movement adds up:
    // with a threshold of 10, steps to 6 and then 12 start the drag on the second.
    if (Vector2::Distance(position, d.pressPosition) < _dragThreshold) return;
    d.dragging = true;
    // Once a drag starts the touch can no longer click, even if it ends where it began.
    d.eligibleForClick = false;
    PointerEventData copy = d;
    Execute<IBeginDragHandler>(drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(copy); });
    // The begin handler may have switched this system off, ended the pointer or destroyed the drag
    // object; OnDrag goes out only if all three still stand.
    if (!IsActiveAndEnabled() || !FindPointer(pointerId) || !drag.Get()) return;
    copy = FindPointer(pointerId)->data;
    Execute<IDragHandler>(drag.Get(), [&](IDragHandler& h) { h.OnDrag(copy); });
    return;
  }
  // A resting finger sends no drag events.
  if (d.delta.SqrMagnitude() > 0.0f) {
    PointerEventData copy = d;
    Execute<IDragHandler>(drag.Get(), [&](IDragHandler& h) { h.OnDrag(copy); });
  }
}

// Sends up, then click, then end of drag. A cancelled release skips the hit test and the click but
// still sends the other two, so receivers can leave their held state.
void EventSystem::Release(Pointer p, bool cancelled) {
  PointerEventData& d = p.data;
  GameObject* hit = nullptr;
  if (!cancelled) {
    Graphic* target = RaycastTopMost(d.position);
    hit = target ? &target->GetGameObject() : nullptr;
  }
  d.pointerCurrentRaycast = hit;
  d.pointerPress = p.press.Get();
  d.pointerDrag = p.drag.Get();
  if (GameObject* press = p.press.Get()) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  }
  if (!cancelled && d.eligibleForClick && p.click.Get()) {
    IPointerClickHandler* click = nullptr;
    GameObject* clickObject = FindHandler(hit, click);
    // The click needs the same receiver under the finger as at the press: sliding from a button's
    // icon to its label still clicks, sliding off the button doesn't.
    if (click && clickObject == p.click.Get()) {
      Execute<IPointerClickHandler>(clickObject,
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
  }
  if (d.dragging) {
    if (GameObject* dragObject = p.drag.Get()) {
      Execute<IEndDragHandler>(dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
  }
}

void EventSystem::Tick() {
  for (Pointer& p : _pointers) p.seen = false;
  const int count = Input::TouchCount();
  // Checked again for each touch because a handler may have switched the system off.
  for (int i = 0; i < count && IsActiveAndEnabled(); ++i) {
    const Touch t = Input::GetTouch(i);
    Pointer* p = FindPointer(t.fingerId);
    switch (t.phase) {
      case TouchPhase::kBegan: {
        // A second begin for a known finger means that its end was never seen, so the old press is
        // cancelled first. It is copied before the erase because p points into the vector.
        if (p) {
          Pointer old = *p;
          std::erase_if(_pointers,
                        [&](const Pointer& q) { return q.data.pointerId == t.fingerId; });
          Release(old, true);
        }
        Pointer fresh;
        fresh.data.pointerId = t.fingerId;
        fresh.data.position = fresh.data.pressPosition = t.position;
        fresh.seen = true;
        _pointers.push_back(fresh);
        Press(t.fingerId);
        break;
      }
      case TouchPhase::kMoved:
      case TouchPhase::kStationary:
        if (p) {
          p->seen = true;
          Move(t.fingerId, t.position);
        }
        break;
      case TouchPhase::kEnded:
      case TouchPhase::kCanceled:
        if (p) {
          p->seen = true;
          // Brings the position up to date for the hit test in Release. This last step can itself
          // start a drag and so rule out the click.
          Move(t.fingerId, t.position);
          Pointer* still = FindPointer(t.fingerId);
          if (!still) break;  // cancelled by a handler
          Pointer done = *still;
          std::erase_if(_pointers,
                        [&](const Pointer& q) { return q.data.pointerId == t.fingerId; });
          Release(done, t.phase == TouchPhase::kCanceled);
        }
        break;
    }
  }
  // Pointers that vanished without an up.
  std::vector<Pointer> lost;
  for (const Pointer& p : _pointers) {
    if (!p.seen) lost.push_back(p);
  }
  // Removed before the cancel callbacks run, which work from the copies in `lost`.
  std::erase_if(_pointers, [](const Pointer& p) { return !p.seen; });
  for (const Pointer& p : lost) Release(p, true);
}

}  // namespace platform
