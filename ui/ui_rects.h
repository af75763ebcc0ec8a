// UI elements built in code: a rectangle's anchors, size and anchored position set in one call.
// Positions are offsets from the anchor point, resolved against the parent at layout time.
#pragma once

#include <string>

#include "platform/math/vector2.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace UiRects {

inline platform::RectTransform* AddRect(platform::GameObject& o, platform::Vector2 anchorMin,
                                        platform::Vector2 anchorMax, platform::Vector2 position,
                                        platform::Vector2 size) {
  auto* rt = o.AddComponent<platform::RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// A child filling its parent.
inline platform::GameObject* Stretch(const std::string& name, platform::GameObject& parent) {
  platform::GameObject* o = platform::GameObject::Create(name, &parent.GetTransform());
  AddRect(*o, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  return o;
}

// A child of `size` centred at `position` from the anchor point.
inline platform::GameObject* Box(const std::string& name, platform::GameObject& parent,
                                 platform::Vector2 anchor, platform::Vector2 position,
                                 platform::Vector2 size) {
  platform::GameObject* o = platform::GameObject::Create(name, &parent.GetTransform());
  AddRect(*o, anchor, anchor, position, size);
  return o;
}

}  // namespace UiRects
