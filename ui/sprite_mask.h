// Soft alpha masks for UI graphics: a MaskedSprite draws its picture or label through the
// material "Custom/MaskedSpriteShader", clipped by the alpha of a SpriteMask's picture over the
// mask's area (its canvas rectangle). IPhoneXCanvas only records a canvas's safe-area offsets.
#pragma once

#include <array>
#include <memory>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace CustomMasks {

inline constexpr const char* MASKED_SPRITE_SHADER = "Custom/MaskedSpriteShader";

// The rectangle of `area` in the canvas's own plane (x, y, width, height).
platform::Rect CanvasRectOf(const platform::RectTransform* area, const platform::Transform* canvas);

class SpriteMask : public platform::Component {
  PLATFORM_COMPONENT(SpriteMask)

 public:
  platform::Handle<platform::Image> mask;
  platform::Handle<platform::RectTransform> maskArea;  // own rectangle when not set

  SpriteMask() = default;
  SpriteMask(const SpriteMask& other);

  platform::Image* Mask() const { return mask.Get(); }
  // (0, 0, 0, 0) before a canvas is cached.
  platform::Rect GetCanvasRect() const;

  void OnFirstFrame() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<platform::Canvas> _canvas;
  platform::Handle<platform::Transform> _canvasTransform;
};

class MaskedSprite : public platform::Component {
  PLATFORM_COMPONENT(MaskedSprite)

 public:
  platform::Handle<SpriteMask> testMask;
  platform::Handle<platform::RectTransform> maskArea;  // own rectangle when not set
  float cutOff = 0.0f;
  bool hardBlend = false;
  bool flipAlphaMask = false;
  bool dontClipMaskScalingRect = false;
  platform::Vector2 maskOffset{0.0f, 0.0f};
  platform::Vector2 maskScale{1.0f, 1.0f};

  MaskedSprite() = default;
  MaskedSprite(const MaskedSprite& other);

  const std::shared_ptr<platform::Material>& MaskMaterial() const { return _material; }
  platform::Rect GetCanvasRect() const;
  // Passes the mask's texture, placement and switches to the material; a mask rectangle of width
  // or height 0 is skipped (nothing to scale by).
  void SetMask();

  void OnFirstFrame() override;
  void LateTick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::shared_ptr<platform::Material> _material;
  platform::Handle<platform::Canvas> _canvas;
  platform::Handle<platform::Transform> _canvasTransform;
};

}  // namespace CustomMasks

class IPhoneXCanvas : public platform::Component {
  PLATFORM_COMPONENT(IPhoneXCanvas)

 public:
  struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  bool isEditorDebug = false;
  RectOffset safeAreaOffset;
  platform::Handle<platform::RectTransform> rectTransform;

  IPhoneXCanvas() = default;
  IPhoneXCanvas(const IPhoneXCanvas&) = default;
  void RemapReferences(const platform::CloneMap& map) override { map.RemapInPlace(rectTransform); }
};
