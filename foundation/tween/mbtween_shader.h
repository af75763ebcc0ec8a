// Older-family tweens of a named shader property on a list of renderers: a colour or a
// float, clamped. Each renderer keeps the other values of its property block.
#pragma once

#include <string>
#include <vector>

#include "foundation/tween/mbtween_base.h"
#include "platform/math/color.h"
#include "platform/render/material_property_block.h"
#include "platform/render/renderer.h"
#include "platform/scene/handle.h"

class MBTweenShader : public MBTweenBase {
 public:
  std::vector<platform::Handle<platform::Renderer>> renderers;
  std::string propertyName;

  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(renderers); }

 protected:
  MBTweenShader() = default;
  MBTweenShader(const MBTweenShader& other)
      : MBTweenBase(other), renderers(other.renderers), propertyName(other.propertyName) {}
  // Reads each renderer's block, lets `set` change it and writes it back.
  template <class F>
  void ForEachBlock(F&& set) {
    for (const auto& handle : renderers) {
      platform::Renderer* renderer = handle.Get();
      if (renderer == nullptr) continue;
      renderer->GetPropertyBlock(_block);
      set(_block);
      renderer->SetPropertyBlock(_block);
    }
  }

 private:
  platform::MaterialPropertyBlock _block;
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
