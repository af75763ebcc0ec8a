#include "foundation/tween/mbtween_shader.h"

#include "platform/math/mathf.h"

void MBTweenShaderColor::UpdateTweenWithFactor(float factor) {
  const platform::Color color = platform::Color::Lerp(startColor, endColor, factor);
  ForEachRenderer([&](MTweens::IShaderPropertyTarget& r) { r.SetColor(propertyName, color); });
}

void MBTweenShaderFloat::UpdateTweenWithFactor(float factor) {
  const float value = platform::Mathf::Lerp(startParam, endParam, factor);
  ForEachRenderer([&](MTweens::IShaderPropertyTarget& r) { r.SetFloat(propertyName, value); });
}
