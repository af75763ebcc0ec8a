// Older-family tweens of a named shader property on a list of renderers: a colour or a
// float, clamped. Each renderer keeps the other values of its property block.
#pragma once

#include <string>
#include <vector>

#include "foundation/tween/mbtween_base.h"
#include "foundation/tween/tween_targets.h"
#include "platform/math/color.h"
#include "platform/scene/handle.h"

class MBTweenShader : public MBTweenBase {
 public:
  std::vector<platform::Handle<platform::Component>> renderers;  // IShaderPropertyTargets
  std::string propertyName;

  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(renderers); }

 protected:
  MBTweenShader() = default;
  MBTweenShader(const MBTweenShader&) = default;
  template <class F>
  void ForEachRenderer(F&& apply) {
    for (const auto& handle : renderers) {
      if (auto* r = dynamic_cast<MTweens::IShaderPropertyTarget*>(handle.Get())) apply(*r);
    }
  }
};

class MBTweenShaderColor : public MBTweenShader {
  PLATFORM_COMPONENT(MBTweenShaderColor)

 public:
  platform::Color startColor;
  platform::Color endColor;

  void SetColors(const platform::Color& start, const platform::Color& finish) {
    startColor = start;
    endColor = finish;
  }

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenShaderFloat : public MBTweenShader {
  PLATFORM_COMPONENT(MBTweenShaderFloat)

 public:
  float startParam = 0.0f;
  float endParam = 0.0f;

 protected:
  void UpdateTweenWithFactor(float factor) override;
};
