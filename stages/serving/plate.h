// The plate: the utensil that receives the finished dish (also the pie plate and the bowl).
//
// It receives food through the base hand-over and gives it on by playing its unload animation;
// the end state of eventTween ends the emptying. SetObjectsDrag settles every live cuttable
// with a ramp toward random targets drawn from the plate's ranges; a new ramp stops only the
// last routine started by the previous one.
#pragma once

#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/min_max.h"
#include "game/tableware_container.h"
#include "platform/math/animation_curve.h"
#include "platform/render/particle_system.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class Plate : public TablewareContainer {
  PLATFORM_COMPONENT(Plate)

 public:
  Plate() = default;
  // Design data only; the running ramp never copies.
  Plate(const Plate& other);

  // Design data, in declaration order.
  platform::Handle<TriggerHandler> triggerHandler;
  platform::Handle<MTweens::MTweenAnimation> unloadAnimation;
  platform::Handle<MTweens::MTween> eventTween;
  MinMaxFloat objectsDrag;
  MinMaxFloat objectsAngularDrag;
  platform::AnimationCurve changeDragCurve = platform::AnimationCurve::DefaultEaseInOut();
  float changeDragDuration = 0.0f;
  platform::Handle<platform::ParticleSystem> completeParticleSystem;

  // Plays the completion effect; a plate without one plays nothing.
  void PlayCompleteParticleSystem();
  void SetObjectsDrag();
  // Plays unloadAnimation from the start; calls back when eventTween reaches its end state.
  // Without eventTween (bad design data) it calls back at once.
  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::RoutineHandle _changeDragRoutine;
};
