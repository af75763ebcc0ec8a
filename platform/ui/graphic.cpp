/*
 * Decides whether a screen point hits a graphic, running the checks on the graphic itself before
 * the walk up its parents.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"

namespace platform {

float Graphic::DrawnAlpha() const { return _color.a * CanvasGroup::AlphaOf(GetGameObject()); }

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::Raycast(Vector2 screen) const {
  if (!_raycastTarget || !IsActiveAndEnabled()) return false;
  const RectTransform* rt = GetRectTransform();
  if (!rt || !rt->ContainsScreenPoint(screen)) return false;
  if (!CanvasGroup::BlocksRaycastsOf(GetGameObject())) return false;
  // The walk starts at the graphic's own object, so a mask there counts too. It goes on to the
  // root, because every enabled mask on the way must contain the point; one without a
  // RectTransform clips nothing.
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    const GameObject& o = t->GetGameObject();
    const Mask* mask = o.GetComponent<Mask>();
    if (!mask || !mask->Enabled()) continue;
    const RectTransform* mrt = o.GetComponent<RectTransform>();
    if (mrt && !mrt->ContainsScreenPoint(screen)) return false;
  }
  return true;
}

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

}  // namespace platform
