/*
 * Caches the drop's rigidbody and arms a one-shot timer whose callback moves the game object to
 * the layer named in resultLayer.
 */
#include "stages/dough/dough_drop.h"

#include "platform/log/log.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"

DoughDrop::DoughDrop(const DoughDrop& other)
    : Component(other),
      resultLayer(other.resultLayer),
      spriteTransform(other.spriteTransform),
      makeKinematicDelay(other.makeKinematicDelay) {}

void DoughDrop::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(spriteTransform);
}

void DoughDrop::OnCreate() {
  _cachedRigidbody = GetGameObject().GetComponent<platform::Rigidbody>();
  (void)_currentState;
  (void)platform::Timers::Once(this, RESULT_LAYER_DELAY, [this] {
    // The name is looked up when the timer fires, not at creation. An unknown name gives a
    // negative index; the drop then logs an error and keeps its old layer.
    const int layer = platform::LayerMask::NameToLayer(resultLayer);
    if (layer < 0) {
      platform::LogError("DoughDrop: no physics layer named '", resultLayer, "'");
      return;
    }
    GetGameObject().SetLayer(layer);
  });
}
