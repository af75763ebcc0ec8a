// Raw image: a texture (often a camera's render texture) drawn in its rectangle.
#pragma once

#include <memory>

#include "platform/render/rect.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace platform {

class RawImage : public Graphic {
  PLATFORM_COMPONENT(RawImage)

 public:
  RawImage() = default;
  RawImage(const RawImage&) = default;

  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  // The part of the texture shown, in 0..1 texture coordinates.
  const Rect& UvRect() const { return _uvRect; }
  void SetUvRect(const Rect& r) { _uvRect = r; }

 private:
  std::shared_ptr<Texture> _texture;
  Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
