// Grill: a switchable hot trigger. While on (its trigger object active) every ingredient whose
// own object carries a Cuttable gets a Grillable on entering and starts browning toward power
// 1; leaving stops that food's routine where it stands. Switching the grill off leaves running
// routines alone. The pan and the oven each carry one.
#pragma once

#include "foundation/util/contact_handlers.h"
#include "platform/math/animation_curve.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class Grill : public platform::Component {
  PLATFORM_COMPONENT(Grill)

 public:
  Grill() = default;
  Grill(const Grill& other)
      : platform::Component(other),
        grillTrigger(other.grillTrigger),
        grillDuration(other.grillDuration),
        grillCurve(other.grillCurve),
        grillEffect(other.grillEffect) {}

  platform::Handle<TriggerHandler> grillTrigger;
  float grillDuration = 5.0f;
  platform::AnimationCurve grillCurve = platform::AnimationCurve::DefaultEaseInOut();
  platform::Handle<platform::ParticleSystem> grillEffect;  // optional; stopped at creation

  void StartGrill();
  void StopGrill();
  bool IsOn() const;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnEnter(platform::Collider* other);
  void OnExit(platform::Collider* other);

  platform::ListenerId _enterListener = 0;
  platform::ListenerId _exitListener = 0;
};
