/*
 * Makes a liquid's shader fill and its flat top follow a liquid transform. SetLiquidTransform
 * stores the tilt and height, sends the fill to the renderer and then has RotateWaterSurface pose
 * the top from the same stored values. The renderer is looked up on the first frame; before that
 * the property block is filled but not applied.
 */
#include "stages/mixing/wobble.h"

#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
}

Wobble::Wobble(const Wobble& other)
    : platform::Component(other),
      waterSurfaceTransform(other.waterSurfaceTransform),
      fillAmount(other.fillAmount) {}

void Wobble::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(waterSurfaceTransform);
}

void Wobble::OnFirstFrame() { _renderer = GetComponent<platform::Renderer>(); }

void Wobble::SetLiquidTransform(const platform::Transform& liquidTransform) {
  const platform::Vector3 up = liquidTransform.Rotation() * platform::Vector3::Up;
  _wobbleAmountX = up.x;
  _wobbleAmountZ = up.z;
  fillAmount = liquidTransform.Position().y - GetTransform().Position().y;
  _block.SetFloat(WOBBLE_X, 0.0f);
  _block.SetFloat(WOBBLE_Z, 0.0f);
  _block.SetFloat(FILL_AMOUNT, -fillAmount);
  if (platform::Renderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(_block);
  RotateWaterSurface();
}

void Wobble::RotateWaterSurface() {
  platform::Transform* surface = waterSurfaceTransform.Get();
  if (!surface) return;
  // Uses the up vector's x and z as angles in radians, which is close for small tilts: x = 0.1
  // gives about -5.7 degrees round Z.
  surface->SetEulerAngles({_wobbleAmountZ * RAD_TO_DEG, 0.0f, -_wobbleAmountX * RAD_TO_DEG});
  // Back to the local origin first, or the world-space lift below would add up from call to call.
  surface->SetLocalPosition(platform::Vector3::Zero);
  surface->SetPosition(surface->Position() + platform::Vector3::Up * fillAmount);
}
