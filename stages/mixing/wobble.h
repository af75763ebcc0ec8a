// The shaded body of a liquid and its flat top: each frame it takes the height of the liquid's
// surface point (or lip) and writes the shader's fill and wobble values.
#pragma once

#include <string_view>

#include "platform/render/material_property_block.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {
class Renderer;
}

class Wobble : public platform::Component {
  PLATFORM_COMPONENT(Wobble)

 public:
  static constexpr std::string_view WOBBLE_X = "_WobbleX";
  static constexpr std::string_view WOBBLE_Z = "_WobbleZ";
  static constexpr std::string_view FILL_AMOUNT = "_FillAmount";

  Wobble() = default;
  // Design data only.
  Wobble(const Wobble& other);

  // Design data.
  platform::Handle<platform::Transform> waterSurfaceTransform;
  float fillAmount = 0.0f;

  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float newFillAmount) { fillAmount = newFillAmount; }
  // Follows the liquid transform: fill = its height over the wobble's, written as -fill.
  void SetLiquidTransform(const platform::Transform& liquidTransform);
  void RotateWaterSurface();
  const platform::MaterialPropertyBlock& PropertyBlock() const { return _block; }

  void OnFirstFrame() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<platform::Renderer> _renderer;
  platform::MaterialPropertyBlock _block;
  float _wobbleAmountX = 0.0f;
  float _wobbleAmountZ = 0.0f;
};
