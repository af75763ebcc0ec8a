// Sprite: a rectangle of a texture shown by UI images.
#pragma once

#include <memory>
#include <string>

#include "platform/math/vector2.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace platform {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                  // in texture pixels
  Vector2 pivot{0.5f, 0.5f};  // normalised
  float pixelsPerUnit = 100.0f;

  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture,
                                        Rect rect) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    return s;
  }
};

}  // namespace platform
