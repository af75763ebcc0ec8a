// BakerController: the oven's input receiver. It hands the finger to the oven's hold-and-release
// strategy and keeps the oven's grill on while the finger is down.
#pragma once

#include "game/interactable.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class Baker;
class BakerControllerStrategy;
class Grill;

class BakerController : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(BakerController)

 public:
  BakerController() = default;
  // Design data only.
  BakerController(const BakerController& other) : Component(other), grill(other.grill) {}

  platform::Handle<::Grill> grill;

  ::Baker* Baker() const { return _cachedBaker.Get(); }
  BakerControllerStrategy* Strategy() const { return _cachedBakerControllerStrategy.Get(); }
  void StartInteract();
  void StopInteract();

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<::Baker> _cachedBaker;
  platform::Handle<BakerControllerStrategy> _cachedBakerControllerStrategy;
};
