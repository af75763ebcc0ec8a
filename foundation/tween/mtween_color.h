// Tweens of alpha, colours and material values. All of them clamp the factor to [0, 1]: an
// overshooting curve stops at the end value.
//
// Targets are components that implement the interfaces of tween_targets.h; a missing target
// or one without the interface is skipped. A material colour tween changes every object
// that shares the material; a shader tween sets its property on each renderer's own block.
#pragma once

#include <string>
#include <vector>

#include "foundation/tween/mtween.h"
#include "foundation/tween/tween_targets.h"
#include "platform/math/color.h"
#include "platform/scene/handle.h"

namespace MTweens {

class MTweenCanvasGroup : public MTween {
  PLATFORM_COMPONENT(MTweenCanvasGroup)

 public:
  platform::Handle<platform::Component> target;  // an IAlphaTarget
  float startAlpha = 0.0f;
  float endAlpha = 1.0f;

  platform::Component* Target() const { return target.Get(); }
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
  platform::Handle<platform::Component> material;  // an IShaderPropertyTarget
  std::string propertyName;

  platform::Component* Target() const { return material.Get(); }
  const platform::Color& StartColor() const { return startColor; }
  void SetStartColor(const platform::Color& c) { startColor = c; }
  const platform::Color& EndColor() const { return endColor; }
  void SetEndColor(const platform::Color& c) { endColor = c; }
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(material); }

 protected:
  void UpdateInternal(float t) override;
};

class MTweenUIColor : public MTween {
  PLATFORM_COMPONENT(MTweenUIColor)

 public:
  platform::Handle<platform::Component> target;  // an IColorTarget
  platform::Color startColor;
  platform::Color endColor;

  platform::Component* Target() const { return target.Get(); }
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
  std::vector<platform::Handle<platform::Component>> renderers;  // IShaderPropertyTargets
  std::string propertyName;

  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(renderers); }

 protected:
  MTweenShader() = default;
  MTweenShader(const MTweenShader&) = default;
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
