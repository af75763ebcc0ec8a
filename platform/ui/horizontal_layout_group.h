// Horizontal layout group: lines up the active children with a RectTransform from left to
// right in sibling order, `spacing` apart, inside the padding, centred vertically. Runs in
// LateTick and on LayoutNow(); children keep their own sizes. PreferredWidth is the width the
// row needs (a scroll view sizes its content from it).
#pragma once

#include "platform/scene/component.h"

namespace platform {

class HorizontalLayoutGroup : public Component {
  PLATFORM_COMPONENT(HorizontalLayoutGroup)

 public:
  struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  };

  HorizontalLayoutGroup() = default;
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;

  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { _spacing = spacing; }
  const Padding& GetPadding() const { return _padding; }
  void SetPadding(const Padding& p) { _padding = p; }

  void LayoutNow();
  float PreferredWidth() const;

  void LateTick() override { LayoutNow(); }

 private:
  float _spacing = 0.0f;
  Padding _padding;
};

}  // namespace platform
