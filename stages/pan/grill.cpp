/*
 * Makes one trigger object the switch for browning food. Switching sets that object active or
 * inactive and IsOn reads the same flag back, so there is no second state to keep in step. The
 * trigger's enter and exit events lead to the food's Grillable, which does the browning itself.
 */
#include "stages/pan/grill.h"

#include "cutting/cuttable.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "stages/pan/grillable.h"

// The listeners are added only here, so grillTrigger has to be set before creation. Without a
// trigger the grill never reports being on.
void Grill::OnCreate() {
  if (platform::ParticleSystem* effect = grillEffect.Get()) effect->Stop();
  TriggerHandler* trigger = grillTrigger.Get();
  if (!trigger) return;
  trigger->GetGameObject().SetActive(false);
  _enterListener = trigger->OnContactEnterEvent().Add(
      [this](TriggerHandler*, platform::Collider* other) { OnEnter(other); });
  _exitListener = trigger->OnContactExitEvent().Add(
      [this](TriggerHandler*, platform::Collider* other) { OnExit(other); });
}

// The listeners capture this, so they must not outlive the component.
void Grill::OnRemove() {
  if (TriggerHandler* trigger = grillTrigger.Get()) {
    trigger->OnContactEnterEvent().Remove(_enterListener);
    trigger->OnContactExitEvent().Remove(_exitListener);
  }
}

// Points a clone at its own trigger and effect; otherwise it would go on switching those of the
// original.
void Grill::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(grillTrigger);
  map.RemapInPlace(grillEffect);
}

void Grill::StartGrill() {
  if (TriggerHandler* trigger = grillTrigger.Get()) trigger->GetGameObject().SetActive(true);
}

void Grill::StopGrill() {
  if (TriggerHandler* trigger = grillTrigger.Get()) trigger->GetGameObject().SetActive(false);
}

bool Grill::IsOn() const {
  const TriggerHandler* trigger = grillTrigger.Get();
  return trigger && trigger->GetGameObject().ActiveSelf();
}

void Grill::OnEnter(platform::Collider* other) {
  if (!other) return;
  platform::GameObject& food = other->GetGameObject();
  if (!food.GetComponent<Cuttable>()) return;
  Grillable* grillable = food.GetComponent<Grillable>();
  // A food that comes back keeps its Grillable, and with it the power it had reached.
  if (!grillable) grillable = food.AddComponent<Grillable>();
  if (grillable) grillable->StartGrill(grillDuration, grillCurve);
}

void Grill::OnExit(platform::Collider* other) {
  if (!other) return;
  if (Grillable* grillable = other->GetGameObject().GetComponent<Grillable>()) {
    grillable->StopGrill();
  }
}
