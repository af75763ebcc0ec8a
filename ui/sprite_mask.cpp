/*
 * Clips a graphic by the image of another object, through a shader that gets the mask's texture
 * and place in canvas space. SpriteMask gives its area as a rectangle in canvas coordinates.
 * MaskedSprite puts its own material on its graphic and on each late tick turns that rectangle
 * into a texture scale and offset. Both find their canvas on the first frame, and until then their
 * rectangles are empty and the material is left alone.
 */
#include "ui/sprite_mask.h"

#include "platform/log/log.h"
#include "platform/render/shader.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"

namespace CustomMasks {

namespace {

// The search starts at the object itself and goes up, so the nearest canvas wins; null means there
// is none above.
platform::Canvas* CanvasAbove(const platform::GameObject& o) {
  for (const platform::Transform* t = &o.GetTransform(); t; t = t->Parent()) {
    if (auto* canvas = t->GetGameObject().GetComponent<platform::Canvas>()) return canvas;
  }
  return nullptr;
}

std::shared_ptr<platform::Material> MakeMaterial() {
  std::shared_ptr<platform::Shader> shader = platform::Shader::Find(MASKED_SPRITE_SHADER);
  if (!shader) platform::LogWarning("MaskedSprite: no shader \"", MASKED_SPRITE_SHADER, "\"");
  return platform::Material::Create(std::move(shader));
}

}  // namespace

// Two opposite corners are enough for the rectangle: (-50, -20) and (50, 20) give x -50, y -20,
// width 100 and height 40. A missing area or canvas gives an empty rectangle, which SetMask skips.
platform::Rect CanvasRectOf(const platform::RectTransform* area,
                            const platform::Transform* canvas) {
  if (!area || !canvas) return {};
  const std::array<platform::Vector3, 4> corners = area->GetWorldCorners();
  // The canvas's local space already takes its rotation out; no second inverse rotation.
  const platform::Vector3 c0 = canvas->InverseTransformPoint(corners[0]);
  const platform::Vector3 c2 = canvas->InverseTransformPoint(corners[2]);
  return {c0.x, c0.y, c2.x - c0.x, c2.y - c0.y};
}

// The canvas is not copied, since a clone may sit under another one; it looks for its own on its
// first frame.
SpriteMask::SpriteMask(const SpriteMask& other)
    : platform::Component(other), mask(other.mask), maskArea(other.maskArea) {}

void SpriteMask::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(mask);
  map.RemapInPlace(maskArea);
}

void SpriteMask::OnFirstFrame() {
  if (!maskArea) maskArea = GetGameObject().GetComponent<platform::RectTransform>();
  // Without a graphic the canvas stays unset, so the mask reports an empty rectangle and sprites
  // that use it are not updated.
  if (!GetGameObject().GetComponent<platform::Graphic>()) return;
  if (platform::Canvas* canvas = CanvasAbove(GetGameObject())) {
    _canvas = canvas;
    _canvasTransform = &canvas->GetTransform();
  }
}

platform::Rect SpriteMask::GetCanvasRect() const {
  if (!_canvas) return {};
  return CanvasRectOf(maskArea.Get(), _canvasTransform.Get());
}

MaskedSprite::MaskedSprite(const MaskedSprite& other)
    : platform::Component(other),
      testMask(other.testMask),
      maskArea(other.maskArea),
      cutOff(other.cutOff),
      hardBlend(other.hardBlend),
      flipAlphaMask(other.flipAlphaMask),
      dontClipMaskScalingRect(other.dontClipMaskScalingRect),
      maskOffset(other.maskOffset),
      maskScale(other.maskScale) {}

void MaskedSprite::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(testMask);
  map.RemapInPlace(maskArea);
}

void MaskedSprite::OnFirstFrame() {
  platform::GameObject& o = GetGameObject();
  if (!maskArea) maskArea = o.GetComponent<platform::RectTransform>();
  // Text is looked up before the general graphic because labels need the extra step at the end.
  platform::Graphic* graphic = o.GetComponent<platform::Text>();
  const bool label = graphic != nullptr;
  if (!graphic) graphic = o.GetComponent<platform::Graphic>();
  if (!graphic) return;
  // Each sprite gets its own material, so the mask values set on it do not reach other graphics.
  _material = MakeMaterial();
  graphic->SetMaterial(_material);
  if (platform::Canvas* canvas = CanvasAbove(o)) {
    _canvas = canvas;
    _canvasTransform = &canvas->GetTransform();
  }
  if (label) {
    // A label clips by the mask alone: the parent's own clipping is there but off.
    if (platform::Transform* parent = o.GetTransform().Parent()) {
      platform::GameObject& p = parent->GetGameObject();
      platform::Mask* clip = p.GetComponent<platform::Mask>();
      if (!clip) clip = p.AddComponent<platform::Mask>();
      clip->SetEnabled(false);
    }
  }
}

platform::Rect MaskedSprite::GetCanvasRect() const {
  if (!_canvas) return {};
  return CanvasRectOf(maskArea.Get(), _canvasTransform.Get());
}

// The values are worked out again on each late tick, so the clipping follows a mask that moves or
// changes size.
void MaskedSprite::LateTick() {
  if (_canvas) SetMask();
}

void MaskedSprite::SetMask() {
  SpriteMask* source = testMask.Get();
  if (!source || !_material) return;
  const platform::Rect r = source->GetCanvasRect();
  // A flat or empty rectangle would divide by zero below; the material keeps its last values
  // instead.
  if (r.width == 0.0f || r.height == 0.0f) return;
  // Maps the mask's rectangle to texture coordinates 0 to 1. For x -50 and width 100 the scale is
  // 0.01 and the offset 0.5, so canvas x -50 gives 0 and x 50 gives 1. These two fields are
  // overwritten here, so values set by hand last only until the next update.
  maskScale = {1.0f / r.width, 1.0f / r.height};
  maskOffset = {-r.x * maskScale.x, -r.y * maskScale.y};
  platform::Image* image = source->Mask();
  const auto& sprite = image ? image->GetSprite() : nullptr;
  _material->SetTexture("_AlphaMask", sprite ? sprite->texture : nullptr);
  _material->SetTextureOffset("_AlphaMask", maskOffset);
  _material->SetTextureScale("_AlphaMask", maskScale);
  _material->SetFloat("_HardBlend", hardBlend ? 1.0f : 0.0f);
  _material->SetInt("_FlipAlphaMask", flipAlphaMask ? 1 : 0);
  _material->SetInt("_NoOuterClip", dontClipMaskScalingRect ? 1 : 0);
  _material->SetFloat("_CutOff", cutOff);
}

}  // namespace CustomMasks
