/*
 * Applies a tween factor to UI and view components: alpha, colour, field of view, anchored
 * position, size or sprite frame. Creation looks up the component to drive on the tween's own
 * object unless one was assigned, and updates do nothing for a component that is missing. The
 * static starters take the current value as the start, reuse or add the tween through the helper
 * from the transform tweens, and call SetEndState last, once target and ends are in place.
 */
#include "foundation/tween/mbtween_ui.h"

#include <cmath>

#include "foundation/tween/mbtween_transform.h"
#include "platform/math/mathf.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace {

// Looks the component up but does not add one, so when the object lacks it the handle stays empty
// and later updates have nothing to write to.
template <class T>
void DefaultToOwn(platform::Handle<T>& target, const platform::Component& self) {
  if (!target) target = self.GetComponent<T>();
}

}  // namespace

void MBTweenCanvasGroup::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenCanvasGroup::UpdateTweenWithFactor(float factor) {
  if (platform::CanvasGroup* group = target.Get()) {
    group->SetAlpha(platform::Mathf::LerpUnclamped(startAlpha, endAlpha, factor));
  }
}

void MBTweenColor::OnCreate() {
  MBTweenBase::OnCreate();
  FindHolders();
}

// Fills only what is still unset, so a graphic or a material list assigned beforehand is kept. It
// runs at creation, so changing target afterwards does not repeat the search.
void MBTweenColor::FindHolders() {
  const platform::GameObject* holder = target.Get();
  if (holder == nullptr) holder = &GetGameObject();
  if (!uiGraphicElement) uiGraphicElement = holder->GetComponent<platform::Graphic>();
  if (materials.empty()) {
    if (const auto* renderer = holder->GetComponent<platform::Renderer>()) {
      // These are the shared materials, so a colour written to them also shows on other renderers
      // that use them.
      materials = renderer->SharedMaterials();
    }
  }
}

// The materials are not handles and stay out of the map, so they are not redirected here.
void MBTweenColor::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(target);
  map.RemapInPlace(uiGraphicElement);
}

platform::Color MBTweenColor::Color() const {
  if (const platform::Graphic* graphic = uiGraphicElement.Get()) return graphic->GetColor();
  for (const auto& material : materials) {
    // Empty material slots are skipped, so the answer comes from the first slot that holds a
    // material.
    if (material) return material->GetColor(COLOR_PROPERTY);
  }
  return startColor;
}

// Writes to the graphic and to the materials alike when both exist, although Color() then reports
// the graphic alone.
void MBTweenColor::UpdateTweenWithFactor(float factor) {
  const platform::Color color = platform::Color::Lerp(startColor, endColor, factor);
  if (platform::Graphic* graphic = uiGraphicElement.Get()) graphic->SetColor(color);
  for (const auto& material : materials) {
    if (material) material->SetColor(COLOR_PROPERTY, color);
  }
}

void MBTweenFOV::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenFOV::UpdateTweenWithFactor(float factor) {
  if (platform::Camera* camera = target.Get()) {
    camera->SetFieldOfView(platform::Mathf::Lerp(startFOV, endFOV, factor));
  }
}

MBTweenFOV* MBTweenFOV::ChangeFOVTo(platform::Camera& camera, float fov, float duration) {
  // Read before the tween is fetched or added; it replaces the default or earlier startFOV.
  const float from = camera.FieldOfView();
  auto* tween = detail::GetOrAddTween<MBTweenFOV>(camera.GetGameObject());
  tween->target = &camera;
  tween->startFOV = from;
  tween->endFOV = fov;
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenRectTransformPosition::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenRectTransformPosition::UpdateTweenWithFactor(float factor) {
  if (platform::RectTransform* rect = target.Get()) {
    rect->SetAnchoredPosition(platform::Vector2::LerpUnclamped(startPosition, endPosition, factor));
  }
}

void MBTweenRectTransformSize::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenRectTransformSize::UpdateTweenWithFactor(float factor) {
  if (platform::RectTransform* rect = target.Get()) {
    // Clamped, unlike the position tween above: from width 100 to 200, a factor of 1.2 stays at
    // 200.
    rect->SetSizeDelta(platform::Vector2::Lerp(startSize, endSize, factor));
  }
}

void MBTweenUIPosition::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenUIPosition::UpdateTweenWithFactor(float factor) {
  if (platform::RectTransform* rect = target.Get()) {
    // Interpolated in three dimensions, but z is dropped on the next step because an anchored
    // position has only x and y.
    const platform::Vector3 p =
        platform::Vector3::LerpUnclamped(startPosition, endPosition, factor);
    rect->SetAnchoredPosition(platform::Vector2(p.x, p.y));
  }
}

MBTweenUIPosition* MBTweenUIPosition::MoveTo(platform::RectTransform& obj,
                                             const platform::Vector3& targetPos, float duration) {
  const platform::Vector2 from = obj.AnchoredPosition();
  auto* tween = detail::GetOrAddTween<MBTweenUIPosition>(obj.GetGameObject());
  tween->target = &obj;
  // The z of 0 is a filler; neither it nor the z of targetPos affects the result.
  tween->startPosition = platform::Vector3(from.x, from.y, 0.0f);
  tween->endPosition = targetPos;
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenSpriteAnimation::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(targetImage, *this);
}

void MBTweenSpriteAnimation::UpdateTweenWithFactor(float factor) {
  platform::Image* image = targetImage.Get();
  // The empty check is required because the index falls back to 0, which must exist.
  if (image == nullptr || sprites.empty()) return;
  const float count = static_cast<float>(sprites.size());
  // With 4 sprites, a factor of 0.5 gives frame 2 and 0.99 gives 3, while 1.0 gives 4, one past
  // the last, and so shows sprite 0. A NaN or infinite frame also becomes 0, since converting it
  // to int would be undefined.
  const float frame = std::floor(factor * count);
  // An overshooting curve may step outside the list: below it clamps to the first frame,
  // at or past the end it wraps to it.
  const int index =
      std::isfinite(frame) && frame > 0.0f && frame < count ? static_cast<int>(frame) : 0;
  currentSpriteIndex = index;
  image->SetSprite(sprites[static_cast<std::size_t>(index)]);
}
