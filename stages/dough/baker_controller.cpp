/*
 * Passes each pointer event to the strategy found on the same game object, and switches the grill
 * on press and release. Strategy and grill are looked up separately, so either may be absent
 * without stopping the other.
 */
#include "stages/dough/baker_controller.h"

#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "stages/dough/baker.h"
#include "stages/dough/baker_controller_strategy.h"
#include "stages/pan/grill.h"

// The two cached handles need no remapping, since OnCreate looks them up on the component's own
// object.
void BakerController::RemapReferences(const platform::CloneMap& map) { map.RemapInPlace(grill); }

void BakerController::OnCreate() {
  _cachedBaker = GetGameObject().GetComponent<::Baker>();
  _cachedBakerControllerStrategy = GetGameObject().GetComponent<BakerControllerStrategy>();
}

void BakerController::StartInteract() {
  if (BakerControllerStrategy* strategy = Strategy()) strategy->StartInteract();
}

void BakerController::StopInteract() {
  if (BakerControllerStrategy* strategy = Strategy()) strategy->StopInteract();
}

void BakerController::PointerDown(const platform::Vector3& position) {
  if (BakerControllerStrategy* strategy = Strategy()) strategy->PointerDown(position);
  // The grill doesn't ask whether the strategy accepted the press, so it also starts outside
  // StartInteract and StopInteract.
  if (::Grill* g = grill.Get()) g->StartGrill();
}

void BakerController::Drag(const platform::Vector3& position) {
  if (BakerControllerStrategy* strategy = Strategy()) strategy->Drag(position);
}

void BakerController::PointerUp(const platform::Vector3& position) {
  if (BakerControllerStrategy* strategy = Strategy()) strategy->PointerUp(position);
  if (::Grill* g = grill.Get()) g->StopGrill();
}
