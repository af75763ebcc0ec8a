#include "foundation/tween/mbtween_ui.h"

#include <cmath>

#include "foundation/tween/mbtween_transform.h"
#include "platform/math/mathf.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace {

template <class I>
I* As(const platform::Handle<platform::Component>& handle) {
  return dynamic_cast<I*>(handle.Get());
}

template <class I>
void DefaultToOwn(platform::Handle<platform::Component>& target, platform::Component& self) {
  if (!target) target = detail::FindImplementer<I>(self.GetGameObject());
}

}  // namespace

void MBTweenCanvasGroup::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn<MTweens::IAlphaTarget>(target, *this);
}

void MBTweenCanvasGroup::UpdateTweenWithFactor(float factor) {
  if (auto* group = As<MTweens::IAlphaTarget>(target)) {
    group->SetAlpha(platform::Mathf::LerpUnclamped(startAlpha, endAlpha, factor));
  }
}

void MBTweenColor::OnCreate() {
  MBTweenBase::OnCreate();
  FindHolders();
}

void MBTweenColor::FindHolders() {
  const platform::GameObject* holder = target.Get();
  if (holder == nullptr) holder = &GetGameObject();
  if (!uiGraphicElement) uiGraphicElement = detail::FindImplementer<MTweens::IColorTarget>(*holder);
  if (materials.empty()) {
    if (const auto* renderer = holder->GetComponent<platform::Renderer>()) {
      materials = renderer->SharedMaterials();
    }
  }
}

void MBTweenColor::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(target);
  map.RemapInPlace(uiGraphicElement);
}

platform::Color MBTweenColor::Color() const {
  if (const auto* graphic = As<MTweens::IColorTarget>(uiGraphicElement)) return graphic->GetColor();
  for (const auto& material : materials) {
    if (material) return material->GetColor(COLOR_PROPERTY);
  }
  return startColor;
}

void MBTweenColor::UpdateTweenWithFactor(float factor) {
  const platform::Color color = platform::Color::Lerp(startColor, endColor, factor);
  if (auto* graphic = As<MTweens::IColorTarget>(uiGraphicElement)) graphic->SetColor(color);
  for (const auto& material : materials) {
    if (material) material->SetColor(COLOR_PROPERTY, color);
  }
}

void MBTweenFOV::OnCreate() {
  MBTweenBase::OnCreate();
  if (!target) target = GetComponent<platform::Camera>();
}

void MBTweenFOV::UpdateTweenWithFactor(float factor) {
  if (platform::Camera* camera = target.Get()) {
    camera->SetFieldOfView(platform::Mathf::Lerp(startFOV, endFOV, factor));
  }
}

MBTweenFOV* MBTweenFOV::ChangeFOVTo(platform::Camera& camera, float fov, float duration) {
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
  DefaultToOwn<MTweens::IRectTarget>(target, *this);
}

void MBTweenRectTransformPosition::UpdateTweenWithFactor(float factor) {
  if (auto* rect = As<MTweens::IRectTarget>(target)) {
    rect->SetAnchoredPosition(platform::Vector2::LerpUnclamped(startPosition, endPosition, factor));
  }
}

void MBTweenRectTransformSize::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn<MTweens::IRectTarget>(target, *this);
}

void MBTweenRectTransformSize::UpdateTweenWithFactor(float factor) {
  if (auto* rect = As<MTweens::IRectTarget>(target)) {
    rect->SetSizeDelta(platform::Vector2::Lerp(startSize, endSize, factor));
  }
}

void MBTweenUIPosition::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn<MTweens::IRectTarget>(target, *this);
}

void MBTweenUIPosition::UpdateTweenWithFactor(float factor) {
  if (auto* rect = As<MTweens::IRectTarget>(target)) {
    const platform::Vector3 p =
        platform::Vector3::LerpUnclamped(startPosition, endPosition, factor);
    rect->SetAnchoredPosition(platform::Vector2(p.x, p.y));
  }
}

MBTweenUIPosition* MBTweenUIPosition::MoveTo(platform::Component& rect,
                                             const platform::Vector3& targetPos, float duration) {
  auto* r = dynamic_cast<MTweens::IRectTarget*>(&rect);
  const platform::Vector2 from = r ? r->AnchoredPosition() : platform::Vector2();
  auto* tween = detail::GetOrAddTween<MBTweenUIPosition>(rect.GetGameObject());
  tween->target = &rect;
  tween->startPosition = platform::Vector3(from.x, from.y, 0.0f);
  tween->endPosition = targetPos;
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenSpriteAnimation::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn<MTweens::ISpriteTarget>(targetImage, *this);
}

void MBTweenSpriteAnimation::UpdateTweenWithFactor(float factor) {
  auto* image = As<MTweens::ISpriteTarget>(targetImage);
  if (image == nullptr || sprites.empty()) return;
  const int count = static_cast<int>(sprites.size());
  const float scaled = std::floor(factor * static_cast<float>(count));
  // An overshooting curve may step outside the list: below it clamps to the first frame.
  int index =
      std::isfinite(scaled) && scaled > 0.0f ? static_cast<int>(std::fmin(scaled, 1e9f)) : 0;
  if (index >= count) index = 0;
  currentSpriteIndex = index;
  image->SetSprite(sprites[static_cast<std::size_t>(index)]);
}
