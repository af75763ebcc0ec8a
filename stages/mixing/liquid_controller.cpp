/*
 * Turns pieces entering a trigger into a target colour and transparency, and a tilt of the
 * cylinder into a pour. OnEnter feeds the volume-weighted sums and sets the targets; Tick then
 * eases the shown values toward them and writes them to the renderers' property blocks. Tick also
 * calls UpdateLiquid, which compares the lip with the surface, raises the pour events and places
 * rotateTransform before the wobbles receive it. Listeners may destroy objects while an event is
 * raised, so handles are looked up again afterwards. OnCreate must run first, as it caches the
 * renderers and sets the starting colour.
 */
#include "stages/mixing/liquid_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace {

// Reads the renderer's block, changes it and writes it back, so the properties not passed here
// keep their values. A null color or value means that property is left alone.
void WriteBlock(platform::Renderer* renderer, std::string_view name, const platform::Color* color,
                const float* value) {
  if (!renderer) return;
  platform::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  if (color) block.SetColor(name, *color);
  if (value) block.SetFloat(name, *value);
  renderer->SetPropertyBlock(block);
}

}  // namespace

// The events, the mix, the pour flags and the listener ids are not copied: a copy starts with an
// empty mix, no pour and no listeners of its own.
LiquidController::LiquidController(const LiquidController& other)
    : platform::Component(other),
      loadingLiquidEffect(other.loadingLiquidEffect),
      liquidFlowEffect(other.liquidFlowEffect),
      defaultColor(other.defaultColor),
      changeColorDamping(other.changeColorDamping),
      defaultTransparency(other.defaultTransparency),
      changeTransparencyDamping(other.changeTransparencyDamping),
      wobbles(other.wobbles),
      maxFillAmount(other.maxFillAmount),
      liquidTriggerHandler(other.liquidTriggerHandler),
      cylinderHeight(other.cylinderHeight),
      cylinderRadius(other.cylinderRadius),
      cylinderTransform(other.cylinderTransform),
      unloadedAngle(other.unloadedAngle),
      rotateTransform(other.rotateTransform) {}

void LiquidController::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(loadingLiquidEffect);
  map.RemapInPlace(liquidFlowEffect);
  map.RemapInPlace(wobbles);
  map.RemapInPlace(liquidTriggerHandler);
  map.RemapInPlace(cylinderTransform);
  map.RemapInPlace(rotateTransform);
}

void LiquidController::OnCreate() {
  _cachedRenderers.clear();
  for (platform::Renderer* r : GetGameObject().GetComponentsInChildren<platform::Renderer>()) {
    _cachedRenderers.emplace_back(r);
  }
  _currentTransparency = _newTransparency = defaultTransparency;
  _currentColor = _newColor = defaultColor;
  if (TriggerHandler* trigger = liquidTriggerHandler.Get()) {
    trigger->GetGameObject().SetActive(false);
  }
  _cylinderVolume = PI * cylinderRadius * cylinderRadius * cylinderHeight;
}

void LiquidController::OnRemove() {
  StopClassListeners();
  if (TriggerHandler* trigger = liquidTriggerHandler.Get()) {
    trigger->OnContactEnterEvent().RemoveAll();
    trigger->OnContactExitEvent().RemoveAll();
  }
  onCuttableEnter.RemoveAll();
}

// Skips pieces that have been destroyed but are still listed. The result holds plain pointers, so
// use it at once and don't store it.
std::vector<Cuttable*> LiquidController::Cuttables() const {
  std::vector<Cuttable*> out;
  for (const platform::Handle<Cuttable>& h : _cuttables) {
    if (Cuttable* c = h.Get()) out.push_back(c);
  }
  return out;
}

void LiquidController::Activate() {
  if (_isActive) return;
  _isActive = true;
  StopClassListeners();
  // Bound to this component, so no listener outlives it.
  _createListener = Cuttable::OnCreateEvent().Add(*this, [](Cuttable*) {});
  _removeListener = Cuttable::OnRemoveEvent().Add(*this, [this](Cuttable* removed) {
    // Clears out dead handles along with the removed piece. The volume and colour records stay,
    // since the mix keeps what has entered.
    std::erase_if(_cuttables, [removed](const platform::Handle<Cuttable>& h) {
      return !h.Get() || h.Get() == removed;
    });
  });
  if (TriggerHandler* trigger = liquidTriggerHandler.Get()) {
    trigger->GetGameObject().SetActive(true);
    // Drops the listeners whose ids are still stored, so that one contact cannot reach OnEnter
    // twice.
    RemoveTriggerListeners();
    _enterListener = trigger->OnContactEnterEvent().Add(
        *this, [this](TriggerHandler*, platform::Collider* c) { OnEnter(c); });
    _exitListener = trigger->OnContactExitEvent().Add(
        *this, [this](TriggerHandler*, platform::Collider* c) { OnExit(c); });
  }
}

// Stops the counting and the easing but keeps the pieces and the mix, so a later Activate carries
// on from them. RemoveAll empties the trigger's events whoever subscribed, and the ids go back to
// zero because they no longer name a listener.
void LiquidController::Deactivate() {
  if (!_isActive) return;
  _isActive = false;
  StopClassListeners();
  if (TriggerHandler* trigger = liquidTriggerHandler.Get()) {
    trigger->OnContactEnterEvent().RemoveAll();
    trigger->OnContactExitEvent().RemoveAll();
    _enterListener = _exitListener = 0;
    trigger->GetGameObject().SetActive(false);
  }
}

// An id of 0 means no listener, which makes this harmless to call twice or before Activate.
void LiquidController::StopClassListeners() {
  if (_createListener) Cuttable::OnCreateEvent().Remove(_createListener);
  if (_removeListener) Cuttable::OnRemoveEvent().Remove(_removeListener);
  _createListener = _removeListener = 0;
}

void LiquidController::RemoveTriggerListeners() {
  TriggerHandler* trigger = liquidTriggerHandler.Get();
  if (!trigger) return;
  if (_enterListener) trigger->OnContactEnterEvent().Remove(_enterListener);
  if (_exitListener) trigger->OnContactExitEvent().Remove(_exitListener);
  _enterListener = _exitListener = 0;
}

void LiquidController::OnEnter(platform::Collider* collider) {
  platform::Rigidbody* body = collider ? collider->AttachedRigidbody() : nullptr;
  // Pieces without a body, or with a kinematic one, are not loose in the vessel and do not count.
  if (!body || body->IsKinematic()) return;
  Cuttable* piece = collider->GetGameObject().GetComponent<Cuttable>();
  if (!piece) return;
  // A piece can report more than one contact; while it is listed, further ones change nothing.
  for (const platform::Handle<Cuttable>& h : _cuttables) {
    if (h.Get() == piece) return;
  }
  // Listed before the event, so a listener that asks for Cuttables() already finds the piece.
  _cuttables.emplace_back(piece);
  onCuttableEnter.Raise(piece);
  if (!platform::Handle<Cuttable>(piece).Get()) return;  // a listener destroyed it
  const float volume = piece->Volume();
  // The total volume and the record must grow together: the results divide the sum over the
  // records by this total.
  _ingredientsVolume += volume;
  _liquidColorInfos.push_back({volume, piece->LiquidColor(), piece->LiquidTransparency()});
  SetColorInternal(CalculateResultColor());
  _newTransparency = CalculateResultTransparency();
}

void LiquidController::OnExit(platform::Collider* collider) {
  platform::Rigidbody* body = collider ? collider->AttachedRigidbody() : nullptr;
  if (!body || body->IsKinematic()) return;
  Cuttable* piece = collider->GetGameObject().GetComponent<Cuttable>();
  if (!piece) return;
  // Takes the piece off the list but leaves its volume and colour in the mix.
  std::erase_if(_cuttables, [piece](const platform::Handle<Cuttable>& h) {
    return !h.Get() || h.Get() == piece;
  });
}

// The amount is a height along the cylinder's axis in the units of cylinderHeight, not a fraction.
// With a range of 0 to 0.9, a request for 2 gives 0.9 and -1 gives 0.
void LiquidController::SetFillAmount(float newFillAmount) {
  _currentFillAmount = maxFillAmount.Clamp(newFillAmount);
  for (const platform::Handle<Wobble>& h : wobbles) {
    if (Wobble* w = h.Get()) w->SetFillAmount(_currentFillAmount);
  }
}

void LiquidController::SetColor(const platform::Color& color) {
  for (const platform::Handle<platform::Renderer>& h : _cachedRenderers) {
    WriteBlock(h.Get(), TINT_COLOR, &color, nullptr);
  }
}

void LiquidController::SetTransparency(float transparency) {
  for (const platform::Handle<platform::Renderer>& h : _cachedRenderers) {
    WriteBlock(h.Get(), TRANSPARENCY, nullptr, &transparency);
  }
}

// Sets the target for the renderers, which ease toward it in Tick, while the flow effect takes the
// new colour at once.
void LiquidController::SetColorInternal(const platform::Color& color) {
  _newColor = color;
  SetParticleColor(liquidFlowEffect.Get(), color, _newTransparency);
}

void LiquidController::SetTransparencyInternal(float transparency) {
  _newTransparency = transparency;
}

void LiquidController::SetParticleColor(platform::ParticleSystem* effect,
                                        const platform::Color& color, float transparency) {
  if (!effect) return;
  // The block's colour gets full alpha because see-through is carried by the separate transparency
  // property.
  const platform::Color opaque(color.r, color.g, color.b, 1.0f);
  for (platform::ParticleSystem* p :
       effect->GetGameObject().GetComponentsInChildren<platform::ParticleSystem>(true)) {
    platform::Renderer* renderer = p->GetGameObject().GetComponent<platform::Renderer>();
    WriteBlock(renderer, TINT_COLOR, &opaque, nullptr);
    WriteBlock(renderer, TRANSPARENCY, nullptr, &transparency);
  }
}

void LiquidController::PlayLoadingEffect() {
  if (platform::ParticleSystem* effect = loadingLiquidEffect.Get()) effect->Play();
}

void LiquidController::StopLoadingEffect() {
  if (platform::ParticleSystem* effect = loadingLiquidEffect.Get()) effect->Stop();
}

platform::Color LiquidController::CalculateResultColor() const {
  // Guards the division: with no volume yet the present target is returned. The negated test also
  // catches a NaN volume.
  if (!(_ingredientsVolume > 0.0f)) return _newColor;
  platform::Color sum(0.0f, 0.0f, 0.0f, 0.0f);
  // Volume 1 of (1, 0, 0, 1) and volume 3 of (0, 0, 1, 0) sum to (1, 0, 3, 1); divided by 4 that
  // is (0.25, 0, 0.75, 0.25).
  for (const LiquidColorInfo& info : _liquidColorInfos) sum = sum + info.color * info.volume;
  return sum / _ingredientsVolume;
}

float LiquidController::CalculateResultTransparency() const {
  if (!(_ingredientsVolume > 0.0f)) return _newTransparency;
  float sum = 0.0f;
  // Volumes 1 and 3 with transparencies 0.2 and 0.6 give 2.0 / 4 = 0.5.
  for (const LiquidColorInfo& info : _liquidColorInfos) sum += info.transparency * info.volume;
  return sum / _ingredientsVolume;
}

void LiquidController::UpdateLiquid(float) {
  platform::Transform* rotate = rotateTransform.Get();
  const platform::Transform* cylinder = cylinderTransform.Get();
  if (!rotate) return;
  if (!cylinder) cylinder = &GetTransform();
  const platform::Vector3 a = cylinder->Up();
  const platform::Vector3 p = cylinder->Position();
  // The horizontal axis the vessel tilts about. Its length shrinks to zero as the cylinder nears
  // vertical, and normalizing it then would give no usable direction.
  platform::Vector3 axis = platform::Vector3::Cross(a, platform::Vector3::Up);
  if (axis.SqrMagnitude() < 1e-10f) {
    // Upright (or upside down): any horizontal axis will do; take the cylinder's own.
    axis = platform::Vector3::ProjectOnPlane(cylinder->Right(), platform::Vector3::Up);
    if (axis.SqrMagnitude() < 1e-10f) axis = platform::Vector3::Right;
  }
  axis = axis.Normalized();
  // Points horizontally to the side the vessel leans toward, where the lowest point of the rim
  // lies.
  const platform::Vector3 side =
      -platform::Vector3::Cross(axis, platform::Vector3::Up).Normalized();
  _rotateAngle = platform::Vector3::SignedAngle(a, platform::Vector3::Up, axis);
  // The rim's lowest point: up the axis by the height, then out by the radius along side, turned
  // with the tilt. Its height above the base is height x cos(tilt) - radius x sin(tilt), against
  // fill x cos(tilt) for the surface. With height 1, radius 0.5 and fill 0.5, a tilt of 60 degrees
  // gives 0.067 against 0.25, so it pours; 30 degrees gives 0.616 against 0.433, so it does not.
  const platform::Vector3 lip =
      p + a * cylinderHeight +
      (platform::Quaternion::AngleAxis(-_rotateAngle, axis) * side) * cylinderRadius;
  const platform::Vector3 surface = p + a * _currentFillAmount;
  if (lip.y < surface.y) {
    if (!_isUnloadingStart) {
      // Set before the event so that the start is raised once; nothing resets it, even when the
      // vessel is set upright again.
      _isUnloadingStart = true;
      if (platform::ParticleSystem* flow = liquidFlowEffect.Get()) flow->Play();
      onUnloadStart.Raise();
    }
    // Tested after the start in the same frame, so a vessel tipped straight past unloadedAngle
    // raises start and then finish.
    if (!_isUnloadingFinishing && _rotateAngle >= unloadedAngle) {
      _isUnloadingFinishing = true;
      if (platform::ParticleSystem* flow = liquidFlowEffect.Get()) flow->Stop();
      onUnloadFinish.Raise();
      for (const platform::Handle<Wobble>& h : wobbles) {
        if (Wobble* w = h.Get()) w->GetGameObject().SetActive(false);
      }
    }
    rotate = rotateTransform.Get();  // a listener may have destroyed it
    if (!rotate) return;
    rotate->SetPositionAndRotation(lip,
                                   platform::Quaternion::LookRotation(side, platform::Vector3::Up));
  } else {
    rotate->SetPositionAndRotation(surface, platform::Quaternion::Identity);
  }
}

void LiquidController::Tick() {
  if (platform::Transform* rotate = rotateTransform.Get()) {
    UpdateLiquid(platform::Time::DeltaTime());
    // UpdateLiquid raises events, and a listener may have destroyed the transform. The wobbles
    // come after it so that they get this frame's surface.
    rotate = rotateTransform.Get();
    if (rotate) {
      for (const platform::Handle<Wobble>& h : wobbles) {
        if (Wobble* w = h.Get()) w->SetLiquidTransform(*rotate);
      }
    }
  }
  // An inactive liquid keeps whatever SetColor and SetTransparency wrote.
  if (!_isActive) return;
  const float dt = platform::Time::DeltaTime();
  // Clamped so that a long frame cannot overshoot the target. Damping 6 at 1/60 s gives a step of
  // 0.1; damping 60 gives 1, a full jump.
  const float colorStep = platform::Mathf::Clamp01(changeColorDamping * dt);
  const float transparencyStep = platform::Mathf::Clamp01(changeTransparencyDamping * dt);
  // One easing step per renderer, as the shader's look was tuned with it.
  for (const platform::Handle<platform::Renderer>& h : _cachedRenderers) {
    // The current value is shared, so each renderer shows a slightly later step than the one
    // before it. With three renderers and a step of 0.1, the last one has covered 1 - 0.9 x 0.9 x
    // 0.9 = 0.271 of the way after one frame.
    _currentColor = platform::Color::Lerp(_currentColor, _newColor, colorStep);
    _currentTransparency =
        platform::Mathf::Lerp(_currentTransparency, _newTransparency, transparencyStep);
    WriteBlock(h.Get(), TINT_COLOR, &_currentColor, nullptr);
    WriteBlock(h.Get(), TRANSPARENCY, nullptr, &_currentTransparency);
  }
}
