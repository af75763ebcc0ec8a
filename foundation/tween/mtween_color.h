// Tweens of alpha, colours and material values. All of them clamp the factor to [0, 1]: an
// overshooting curve stops at the end value.
//
// A missing target is skipped. A material colour tween changes every object that shares the
// material; a shader tween sets its property in each renderer's own property block, keeping
// the block's other values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/tween/mtween.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/renderer.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace MTweens {

class MTweenCanvasGroup : public MTween {
  PLATFORM_COMPONENT(MTweenCanvasGroup)

 public:
  platform::Handle<platform::CanvasGroup> target;
  float startAlpha = 0.0f;
  float endAlpha = 1.0f;

  platform::CanvasGroup* Target() const { return target.Get(); }
  float StartAlpha() const { return startAlpha; }
  void SetStartAlpha(float a) { startAlpha = a; }
  float EndAlpha() const { return endAlpha; }
  void SetEndAlpha(float a) { endAlpha = a; }
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  void UpdateInternal(float t) override;
};

class MTweenMaterialColor : public MTween {
  PLATFORM_COMPONENT(MTweenMaterialColor)

 public:
  platform::Color startColor;
  platform::Color endColor;
  std::shared_ptr<platform::Material> material;
  std::string propertyName;

  platform::Material* Target() const { return material.get(); }
  const platform::Color& StartColor() const { return startColor; }
  void SetStartColor(const platform::Color& c) { startColor = c; }
  const platform::Color& EndColor() const { return endColor; }
  void SetEndColor(const platform::Color& c) { endColor = c; }

 protected:
  void UpdateInternal(float t) override;

 private:
  platform::MaterialPropertyBlock _materialPropertyBlock;  // not used
};

class MTweenUIColor : public MTween {
  PLATFORM_COMPONENT(MTweenUIColor)

 public:
  platform::Handle<platform::Graphic> target;
  platform::Color startColor;
  platform::Color endColor;

  platform::Graphic* Target() const { return target.Get(); }
  const platform::Color& StartColor() const { return startColor; }
  void SetStartColor(const platform::Color& c) { startColor = c; }
  const platform::Color& EndColor() const { return endColor; }
  void SetEndColor(const platform::Color& c) { endColor = c; }
  // The graphic's colour (startColor without a target).
  platform::Color Color() const;
  void SetColor(const platform::Color& color);
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  void UpdateInternal(float t) override;
};

// A named property on a list of renderers.
class MTweenShader : public MTween {
 public:
  std::vector<platform::Handle<platform::Renderer>> renderers;
  std::string propertyName;

  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(renderers); }
  // The block every renderer's values pass through.
  platform::MaterialPropertyBlock& PropertyBlock() { return _materialPropertyBlock; }

 protected:
  MTweenShader() = default;
  MTweenShader(const MTweenShader& other)
      : MTween(other), renderers(other.renderers), propertyName(other.propertyName) {}
  // Reads each renderer's block, lets `set` change it and writes it back.
  template <class F>
  void ForEachBlock(F&& set) {
    for (const auto& handle : renderers) {
      platform::Renderer* renderer = handle.Get();
      if (renderer == nullptr) continue;
      renderer->GetPropertyBlock(_materialPropertyBlock);
      set(_materialPropertyBlock);
      renderer->SetPropertyBlock(_materialPropertyBlock);
    }
  }

 private:
  platform::MaterialPropertyBlock _materialPropertyBlock;
};

class MTweenShaderColor : public MTweenShader {
  PLATFORM_COMPONENT(MTweenShaderColor)

 public:
  platform::Color startColor;
  platform::Color endColor;

  const platform::Color& StartColor() const { return startColor; }
  void SetStartColor(const platform::Color& c) { startColor = c; }
  const platform::Color& EndColor() const { return endColor; }
  void SetEndColor(const platform::Color& c) { endColor = c; }

 protected:
  void UpdateInternal(float t) override;
};

class MTweenShaderFloat : public MTweenShader {
  PLATFORM_COMPONENT(MTweenShaderFloat)

 public:
  float startParam = 0.0f;
  float endParam = 0.0f;

  float StartParam() const { return startParam; }
  void SetStartParam(float p) { startParam = p; }
  float EndParam() const { return endParam; }
  void SetEndParam(float p) { endParam = p; }

 protected:
  void UpdateInternal(float t) override;
};

}  // namespace MTweens
