// DoughBag: the piping bag. While the finger is down it drops a dough drop every
// spawnDropsDelay seconds straight down onto the cake pan (a ray against the "CakePan" layer;
// a miss counts the drop but makes none) and follows the finger through its mover. It holds a
// set number of drops; the last one raises OnBecomeEmpty once. A press restarts the period, so
// a press shorter than one period drops nothing.
#pragma once

#include <vector>

#include "game/interactable.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/events/subscription.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class DoughDrop;
class IMover;
class Level;
class MoverBase;
namespace platform {
class ParticleSystem;
}

class DoughBag : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(DoughBag)

 public:
  using Callback = std::function<void()>;
  static constexpr const char* CAKE_PAN_LAYER = "CakePan";
  static constexpr float DROP_SPREAD = 0.2f;
  static constexpr float DROP_HEIGHT = 1.0f;

  DoughBag() = default;
  // Design data only.
  DoughBag(const DoughBag& other);

  platform::Event<> onBecomeEmpty;
  platform::Handle<platform::Transform> dropsTransform;
  platform::Handle<platform::ParticleSystem> dropsParticleSystem;
  float spawnDropsDelay = 0.1f;
  platform::Handle<DoughDrop> dropTemplate;
  platform::Handle<platform::Transform> finishBagTransform;
  float showBagMoveVelocity = 5.0f;
  platform::AnimationCurve showBagMoveAnimationCurve = platform::AnimationCurve::DefaultEaseInOut();

  void SetDropsCount(int count);
  void StartInteract();
  // Stops pouring and destroys every drop made.
  void StopInteract();
  void StartDrop();
  void StopDrop();
  void MoveBagToDoughSpace(Callback onFinishCallback);

  IMover* Mover() const;
  platform::ReactiveProperty<float>& Progress() { return _progress; }
  platform::Event<>& OnBecomeEmpty() { return onBecomeEmpty; }
  int CurrentDropsCount() const { return _currentDropsCount; }
  std::size_t DropsMade() const { return _doughDrops.size(); }

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void DropTick();
  platform::Routine MoveBagRoutine(platform::Transform* bag, platform::Vector3 end, float velocity,
                                   platform::AnimationCurve curve, Callback onFinishCallback);

  std::vector<platform::Handle<DoughDrop>> _doughDrops;
  platform::Subscription _spawnDropsDisposable;
  platform::Handle<MoverBase> _mover;
  platform::Handle<Level> _cachedLevel;
  int _currentDropsCount = 0;
  int _maxDropsCount = 0;
  int _cakePanLayer = -1;
  platform::ReactiveProperty<float> _progress{0.0f};
  platform::RoutineHandle _moveBagRoutine;
};
