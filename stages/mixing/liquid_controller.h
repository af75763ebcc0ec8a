// The liquid in a vessel, modelled as an upright cylinder.
//
// While active it counts the pieces that fall into its trigger, mixes their liquid colours and
// transparencies weighted by volume (the mix remembers every piece that ever entered) and eases
// the shown colour toward the mix, one step per renderer per frame. Every frame, active or not,
// it places rotateTransform at the surface point or, while the tilted vessel pours, at the lip;
// the pour starts once and finishes once (at unloadedAngle) in a liquid's life.
#pragma once

#include <string_view>
#include <vector>

#include "cutting/cuttable.h"
#include "cutting/cuttable_event.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/min_max.h"
#include "platform/events/event.h"
#include "platform/math/color.h"
#include "platform/render/material_property_block.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/mixing/wobble.h"

namespace platform {
class Renderer;
}

class LiquidController : public platform::Component {
  PLATFORM_COMPONENT(LiquidController)

 public:
  static constexpr std::string_view TINT_COLOR = "_TintColor";
  static constexpr std::string_view TRANSPARENCY = "_Transparency";
  static constexpr float PI = 3.1415927f;

  struct LiquidColorInfo {
    float volume = 0.0f;
    platform::Color color;
    float transparency = 0.0f;
  };

  LiquidController() = default;
  // Design data only.
  LiquidController(const LiquidController& other);

  // Design data, in declaration order.
  platform::Event<> onUnloadStart;
  platform::Event<> onUnloadFinish;
  CuttableEvent onCuttableEnter;
  platform::Handle<platform::ParticleSystem> loadingLiquidEffect;
  platform::Handle<platform::ParticleSystem> liquidFlowEffect;
  platform::Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
  float changeColorDamping = 6.0f;
  float defaultTransparency = 0.0f;
  float changeTransparencyDamping = 6.0f;
  std::vector<platform::Handle<Wobble>> wobbles;
  MinMaxFloat maxFillAmount{0.0f, 1.0f};
  platform::Handle<TriggerHandler> liquidTriggerHandler;
  float cylinderHeight = 1.0f;
  float cylinderRadius = 0.5f;
  platform::Handle<platform::Transform> cylinderTransform;
  float unloadedAngle = 87.0f;
  platform::Handle<platform::Transform> rotateTransform;

  platform::Event<>& OnUnloadStart() { return onUnloadStart; }
  platform::Event<>& OnUnloadFinish() { return onUnloadFinish; }
  CuttableEvent& OnCuttableEnter() { return onCuttableEnter; }
  platform::ParticleSystem* LoadingLiquidEffect() const { return loadingLiquidEffect.Get(); }
  const MinMaxFloat& MaxFillAmount() const { return maxFillAmount; }
  float UnloadedAngle() const { return unloadedAngle; }
  float FillAmount() const { return _currentFillAmount; }
  const platform::Color& LiquidColor() const { return _newColor; }
  float LiquidTransparency() const { return _newTransparency; }
  // What the renderers show now.
  const platform::Color& CurrentColor() const { return _currentColor; }
  float CurrentTransparency() const { return _currentTransparency; }
  float CylinderVolume() const { return _cylinderVolume; }
  float IngredientsVolume() const { return _ingredientsVolume; }
  std::vector<Cuttable*> Cuttables() const;
  float RotateAngle() const { return _rotateAngle; }
  bool IsActive() const { return _isActive; }
  bool IsUnloadingStarted() const { return _isUnloadingStart; }
  bool IsUnloadingFinished() const { return _isUnloadingFinishing; }

  void Activate();
  void Deactivate();
  // Clamped into maxFillAmount; the wobbles get the clamped value.
  void SetFillAmount(float newFillAmount);
  // Write straight into every renderer's block; an active liquid's easing overwrites them.
  void SetColor(const platform::Color& color);
  void SetTransparency(float transparency);
  void SetColorInternal(const platform::Color& color);
  void SetTransparencyInternal(float transparency);
  // The effect and every particle effect below it with a renderer get (r, g, b, 1) and the
  // transparency.
  static void SetParticleColor(platform::ParticleSystem* effect, const platform::Color& color,
                               float transparency);
  void PlayLoadingEffect();
  void StopLoadingEffect();
  platform::Color CalculateResultColor() const;
  float CalculateResultTransparency() const;
  // The pour test and the placing of rotateTransform for one frame.
  void UpdateLiquid(float deltaTime);

  void OnCreate() override;
  void OnRemove() override;
  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnEnter(platform::Collider* collider);
  void OnExit(platform::Collider* collider);
  void RemoveTriggerListeners();
  void StopClassListeners();

  std::vector<platform::Handle<platform::Renderer>> _cachedRenderers;
  platform::MaterialPropertyBlock _liquidBlock;
  float _currentFillAmount = 0.0f;
  platform::Color _currentColor;
  float _currentTransparency = 0.0f;
  platform::Color _newColor;
  float _newTransparency = 0.0f;
  bool _isActive = false;
  float _cylinderVolume = 0.0f;
  float _ingredientsVolume = 0.0f;
  std::vector<platform::Handle<Cuttable>> _cuttables;
  std::vector<LiquidColorInfo> _liquidColorInfos;
  float _rotateAngle = 0.0f;
  bool _isUnloadingStart = false;
  bool _isUnloadingFinishing = false;
  platform::ListenerId _createListener = 0;
  platform::ListenerId _removeListener = 0;
  platform::ListenerId _enterListener = 0;
  platform::ListenerId _exitListener = 0;
};
