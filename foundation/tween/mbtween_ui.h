// Older-family tweens of UI and view values: a UI group's alpha, colours of a graphic and of
// a renderer's materials, a camera's field of view, a UI rectangle's position and size, and
// sprite frames. Each uses the matching component of its own object when no target is set.
//
// Alpha, rectangle position and UI position are open (curves may overshoot; the group
// itself keeps alpha within 0..1); colours, field of view and size clamp the factor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/tween/mbtween_base.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

class MBTweenCanvasGroup : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenCanvasGroup)

 public:
  float startAlpha = 0.0f;
  float endAlpha = 1.0f;
  platform::Handle<platform::CanvasGroup> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenColor : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenColor)

 public:
  static inline const std::string COLOR_PROPERTY = "_Color";

  platform::Color startColor;
  platform::Color endColor;
  // The object whose graphic and renderer are coloured; the own object when absent.
  platform::Handle<platform::GameObject> target;
  // The renderer's shared materials, found at creation; their "_Color" is written.
  std::vector<std::shared_ptr<platform::Material>> materials;
  platform::Handle<platform::Graphic> uiGraphicElement;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;
  // The graphic's colour, else the first material's, else startColor.
  platform::Color Color() const;

 protected:
  void UpdateTweenWithFactor(float factor) override;

 private:
  void FindHolders();
};

class MBTweenFOV : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenFOV)

 public:
  float startFOV = 60.0f;
  float endFOV = 60.0f;
  platform::Handle<platform::Camera> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }
  static MBTweenFOV* ChangeFOVTo(platform::Camera& camera, float fov, float duration);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenRectTransformPosition : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenRectTransformPosition)

 public:
  platform::Vector2 startPosition;
  platform::Vector2 endPosition;
  platform::Handle<platform::RectTransform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenRectTransformSize : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenRectTransformSize)

 public:
  platform::Vector2 startSize;
  platform::Vector2 endSize;
  platform::Handle<platform::RectTransform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

class MBTweenUIPosition : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenUIPosition)

 public:
  platform::Vector3 startPosition;
  platform::Vector3 endPosition;
  platform::Handle<platform::RectTransform> target;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(target); }
  static MBTweenUIPosition* MoveTo(platform::RectTransform& obj, const platform::Vector3& targetPos,
                                   float duration);

 protected:
  void UpdateTweenWithFactor(float factor) override;
};

// Shows sprite floor(f * count); f = 1 (or more) wraps to the first sprite, below 0 clamps
// to it.
class MBTweenSpriteAnimation : public MBTweenBase {
  PLATFORM_COMPONENT(MBTweenSpriteAnimation)

 public:
  platform::Handle<platform::Image> targetImage;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
  int currentSpriteIndex = 0;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(targetImage); }

 protected:
  void UpdateTweenWithFactor(float factor) override;
};
