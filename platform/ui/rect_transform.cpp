/*
 * Computes the rectangle of a UI element from its parent's rectangle, anchors, pivot and size
 * delta, and keeps the Transform's local position in step with the anchored position. Sizes are
 * worked out on each call, going up the parents; positions are stored in the Transform and
 * refreshed by Resolve or ResolveTree. Each placement remembers its reference point, local
 * position and parent, which is how a later call notices that the Transform was moved or
 * reparented elsewhere. World and screen queries resolve the parent chain first, so even these
 * const methods may move Transforms.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Each canvas found replaces the one before, so the outermost wins over nested ones. Null when
// there is none.
Canvas* RootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}
}  // namespace

Rect RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  if (!parent) return {};
  const RectTransform* prt = parent->GetGameObject().GetComponent<RectTransform>();
  return prt ? prt->GetRect() : Rect();
}

// The rectangle is in the element's own space with the pivot at the origin. With a parent 300
// wide, anchors 0 to 1 and a size delta of -20, the width is 280, and a pivot of 0.5 puts the left
// edge at -140. When the anchors coincide the size is the size delta alone.
Rect RectTransform::GetRect() const {
  const Rect parent = ParentRect();
  const float w = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
  const float h = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
  return {-_pivot.x * w, -_pivot.y * h, w, h};
}

// The point in the parent that the anchored position is measured from. In a parent from -150 to
// 150 with anchors 0 to 1, a pivot of 0.25 gives x = -150 + 300 × 0.25 = -75.
Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
  return parent.Min() + Vector2::Scale(parent.Size(), Lerp2(_anchorMin, _anchorMax, _pivot));
}

ObjectId RectTransform::ParentId() const {
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->Id() : ObjectId{};
}

Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 local = GetTransform().LocalPosition();
  // An unchanged local position means nobody moved the Transform since the last placement, so the
  // stored value still holds.
  if (_tracked && local == _placedLocal) return _anchoredPosition;
  // Never laid out, or the Transform moved itself: measured from the reference it was placed
  // from while the parent is the same, else from the parent's.
  const Vector2 reference =
      _tracked && ParentId() == _placedParent ? _placedReference : ReferencePoint(ParentRect());
  return Vector2(local.x, local.y) - reference;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  _anchoredPosition = p;
  _tracked = true;
  Place(ReferencePoint(ParentRect()), ParentId());
}

void RectTransform::Place(Vector2 reference, ObjectId parent) {
  Transform& t = GetTransform();
  const Vector3 local = t.LocalPosition();
  const Vector3 target(reference.x + _anchoredPosition.x, reference.y + _anchoredPosition.y,
                       local.z);
  // The local z is kept, and an element already in place is not written again.
  if (!(target == local)) t.SetLocalPosition(target);
  _placedReference = reference;
  // Read back from the Transform, so that later equality tests compare with what it really holds.
  _placedLocal = t.LocalPosition();
  _placedParent = parent;
}

void RectTransform::ResolveSelf() {
  const Rect parentRect = ParentRect();
  const Vector2 reference = ReferencePoint(parentRect);
  const ObjectId parent = ParentId();
  const Vector3 local = GetTransform().LocalPosition();
  if (!_tracked || !(local == _placedLocal)) {
    // Take over the pose the Transform has now.
    const bool sameFrame = _tracked && parent == _placedParent;
    // With the same parent the old reference is subtracted and Place adds the new one, so a move
    // and a parent resize both take effect. Placed at 100 + 20 and then moved to 150, the element
    // gets an anchored position of 50; if the reference is now 130, it ends at 180. Under a new
    // parent the old reference means nothing, and the current one keeps the element where it is.
    _anchoredPosition = Vector2(local.x, local.y) - (sameFrame ? _placedReference : reference);
    _tracked = true;
  }
  Place(reference, parent);
}

void RectTransform::Resolve() {
  // Root first: a parent's rectangle never depends on its place, but the world pose does.
  std::vector<RectTransform*> chain;
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    if (auto* rt = t->GetGameObject().GetComponent<RectTransform>()) chain.push_back(rt);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ResolveSelf();
}

void RectTransform::ResolveTree() {
  ResolveSelf();
  const Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    // Elements under a plain object are laid out when read.
    if (auto* rt = t.GetChild(i)->GetGameObject().GetComponent<RectTransform>()) rt->ResolveTree();
  }
}

// Stores what the anchors do not already supply: for a size of 200 in a parent 300 wide with
// anchors 0 to 1, the delta is -100. The element's own reference point does not depend on its
// size, so it needs no new placement here.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parent = ParentRect();
  if (axis == Axis::kHorizontal) {
    _sizeDelta.x = size - parent.width * (_anchorMax.x - _anchorMin.x);
  } else {
    _sizeDelta.y = size - parent.height * (_anchorMax.y - _anchorMin.y);
  }
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = GetRect();
  // Corner order for positive sizes: bottom left, top left, top right, bottom right.
  return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0),
          Vector3(r.x + r.width, r.y + r.height, 0), Vector3(r.x + r.width, r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const_cast<RectTransform*>(this)->Resolve();  // laid out on read
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Transform& t = GetTransform();
  for (Vector3& c : corners) c = t.TransformPoint(c);
  return corners;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

Vector2 RectTransform::ScreenPosition() const {
  const_cast<RectTransform*>(this)->Resolve();  // laid out on read
  const Vector3 world = GetTransform().Position();
  if (Canvas* c = RootCanvasOf(GetGameObject())) return c->WorldToScreenPoint(world);
  return {world.x, world.y};
}

// Intersects the ray through the screen point with the plane of the rectangle and converts the hit
// to local space. `local` is written only on success, and a true result does not mean that the
// point is inside the rectangle.
bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
  const_cast<RectTransform*>(this)->Resolve();  // laid out on read
  Canvas* canvas = RootCanvasOf(GetGameObject());
  const Ray ray = canvas ? canvas->ScreenPointToRay(screen)
                         : Ray(Vector3(screen.x, screen.y, -10000.0f), Vector3::Forward);
  const Transform& t = GetTransform();
  const Vector3 n = t.Forward();
  const float denom = Vector3::Dot(n, ray.direction);
  // The ray runs parallel to the plane, so there is no single hit and the division below would
  // blow up.
  if (std::fabs(denom) < 1e-7f) return false;
  const float dist = Vector3::Dot(n, t.Position() - ray.origin) / denom;
  // The plane lies behind the start of the ray.
  if (dist < 0.0f) return false;
  // A rectangle scaled to nothing (a hidden, popped-in button) has no inside; the inverse
  // would put every point at its pivot.
  for (const Transform* a = &t; a; a = a->Parent()) {
    // Every ancestor is checked, since one zero scale above flattens everything below it.
    if (a->LocalScale().x == 0.0f || a->LocalScale().y == 0.0f) return false;
  }
  const Vector3 p = t.InverseTransformPoint(ray.GetPoint(dist));
  local = {p.x, p.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  // Scaled to nothing (a hidden pop-up button): it covers no point, and the inverse of a zero
  // scale would put every point at its pivot.
  const Vector3 scale = GetTransform().LossyScale();
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
  Vector2 local;
  // The conversion must come first: `local` has a usable value only when it succeeds.
  return ScreenPointToLocalPoint(screen, local) && GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
  // Without a camera, world x and y are taken as screen pixels.
  if (!camera) return {world.x, world.y};
  const Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
  return rect.ContainsScreenPoint(screen);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screen, Vector2& local) {
  return rect.ScreenPointToLocalPoint(screen, local);
}

}  // namespace platform
