/*
 * Turns the tween factor into one colour or float per update, then writes that same value into the
 * property block of each listed renderer that still exists.
 */
#include "foundation/tween/mbtween_shader.h"

#include "platform/math/mathf.h"

void MBTweenShaderColor::UpdateTweenWithFactor(float factor) {
  const platform::Color color = platform::Color::Lerp(startColor, endColor, factor);
  ForEachBlock(
      [&](platform::MaterialPropertyBlock& block) { block.SetColor(propertyName, color); });
}

void MBTweenShaderFloat::UpdateTweenWithFactor(float factor) {
  const float value = platform::Mathf::Lerp(startParam, endParam, factor);
  ForEachBlock(
      [&](platform::MaterialPropertyBlock& block) { block.SetFloat(propertyName, value); });
}
