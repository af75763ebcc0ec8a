// The oven's hold-and-release logic. While the finger is down the release-in-time event fills on
// game time; a release past the preset's minimum threshold completes the bake (raised once).
// A release at or below it changes nothing, and the next press fills on from there. Input is
// taken only between StartInteract and StopInteract; a second press without a release restarts
// the fill stream rather than running two.
#pragma once

#include <memory>

#include "game/interactable.h"
#include "game/model/release_in_time_event.h"
#include "platform/events/event.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class IngameRoundProgressBar;

class IBakerControllerStrategy : public IInteractable {
 public:
  virtual platform::Event<>& OnQuickTimeEventsCompleted() = 0;
  virtual void StartInteract() = 0;
  virtual void StopInteract() = 0;
};

class BakerControllerStrategy : public platform::Component, public IBakerControllerStrategy {
  PLATFORM_COMPONENT(BakerControllerStrategy)

 public:
  BakerControllerStrategy() = default;
  // Design data only; a copy makes its own event.
  BakerControllerStrategy(const BakerControllerStrategy& other) : Component(other) {}

  platform::Event<> onQuickTimeEventsCompleted;

  platform::Event<>& OnQuickTimeEventsCompleted() override { return onQuickTimeEventsCompleted; }
  ::ReleaseInTimeEvent& ReleaseInTimeEvent() { return *_releaseInTimeEvent; }
  bool IsInteracted() const { return _isInteracted; }
  bool IsFilling() const { return !_qteUpdateDisposable.IsDisposed(); }

  void SetProgressBar(IngameRoundProgressBar* progressBar);
  void SetReleaseInTimeEvent(const ReleaseInTimeEventDesc& desc);
  void StartInteract() override;
  void StopInteract() override;

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void OnRemove() override;

 private:
  platform::Handle<IngameRoundProgressBar> _ingameProgressBar;
  ReleaseInTimeEventDesc _cachedReleaseInTimeEventDesc;
  platform::Subscription _qteUpdateDisposable;
  float _blendTimer = 0.0f;  // not read
  std::shared_ptr<::ReleaseInTimeEvent> _releaseInTimeEvent =
      std::make_shared<::ReleaseInTimeEvent>();
  bool _isInteracted = false;
};
