// Mask: clips the elements below it to its rectangle, for drawing and for hit tests, while it
// is enabled. It can be added at run time and switched off (then it clips nothing).
#pragma once

#include "platform/scene/component.h"

namespace platform {

class Mask : public Component {
  PLATFORM_COMPONENT(Mask)

 public:
  Mask() = default;
  Mask(const Mask&) = default;

  // Whether the graphic on the mask's own object is drawn.
  bool ShowMaskGraphic() const { return _showMaskGraphic; }
  void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

 private:
  bool _showMaskGraphic = true;
};

}  // namespace platform
