/*
 * Turns the eased factor into an alpha, colour or float by interpolating between a start and an
 * end value, then writes it to the target. UpdateInternal is the hook through which the tween base
 * hands over the factor; the two shader tweens share ForEachBlock for writing to their renderers.
 */
#include "foundation/tween/mtween_color.h"

#include "platform/math/mathf.h"

namespace MTweens {
void MTweenCanvasGroup::UpdateInternal(float t) {
  if (platform::CanvasGroup* group = target.Get()) {
    group->SetAlpha(platform::Mathf::Lerp(startAlpha, endAlpha, t));
  }
}

void MTweenMaterialColor::UpdateInternal(float t) {
  (void)_materialPropertyBlock;
  if (material) material->SetColor(propertyName, platform::Color::Lerp(startColor, endColor, t));
}

platform::Color MTweenUIColor::Color() const {
  const platform::Graphic* graphic = target.Get();
  return graphic ? graphic->GetColor() : startColor;
}

void MTweenUIColor::SetColor(const platform::Color& color) {
  if (platform::Graphic* graphic = target.Get()) graphic->SetColor(color);
}

void MTweenUIColor::UpdateInternal(float t) {
  SetColor(platform::Color::Lerp(startColor, endColor, t));
}

void MTweenShaderColor::UpdateInternal(float t) {
  // Worked out once, since every renderer gets the same colour.
  const platform::Color color = platform::Color::Lerp(startColor, endColor, t);
  ForEachBlock(
      [&](platform::MaterialPropertyBlock& block) { block.SetColor(propertyName, color); });
}

void MTweenShaderFloat::UpdateInternal(float t) {
  const float value = platform::Mathf::Lerp(startParam, endParam, t);
  ForEachBlock(
      [&](platform::MaterialPropertyBlock& block) { block.SetFloat(propertyName, value); });
}

}  // namespace MTweens
