// Physics layers: 32 named layers and one-bit masks over them.
//
// Names are a scene setting (SetLayerName); the built-in ones are "Default" (0), "TransparentFX"
// (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5). An object's layer is
// GameObject::SetLayer; the physics world picks a change up at its next step without
// re-creating the body.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class LayerMask {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr int ALL = -1;

  // The index of `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The name of `layer`, or "" when it has none or is out of range.
  static std::string LayerToName(int layer);
  // Names a layer (an empty name clears it). Out-of-range indices log an error.
  static void SetLayerName(int layer, std::string name);
  // The mask of every named layer; unknown names log a warning and add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Back to the built-in names (test reset).
  static void ResetNames();
};

}  // namespace platform
