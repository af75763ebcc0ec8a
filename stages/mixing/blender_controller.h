// The blender's hold: pressing runs the blender and advances its release-in-time event every
// frame, raising the liquid toward the level the contents' volume allows; releasing stops it and
// completes the blend (once) when the event has passed its minThreshold.
//
// A press while a hold is still running (no release came) ends that hold first. A release
// before minThreshold completes nothing and costs nothing; the next press goes on from the
// event's timer.
#pragma once

#include <memory>

#include "game/interactable.h"
#include "game/model/release_in_time_event.h"
#include "platform/events/event.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/mixing/blender.h"

class IngameProgressBar;

class BlenderController : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(BlenderController)

 public:
  BlenderController() = default;
  BlenderController(const BlenderController& other) : platform::Component(other) {}

  // Raised at most once.
  platform::Event<> onBlendComplete;

  platform::Event<>& OnBlendComplete() { return onBlendComplete; }
  Blender* CachedBlender() const { return _cachedBlender.Get(); }
  ::ReleaseInTimeEvent& ReleaseInTimeEvent() { return *_releaseInTimeEvent; }
  const std::shared_ptr<::ReleaseInTimeEvent>& SharedReleaseInTimeEvent() const {
    return _releaseInTimeEvent;
  }
  bool IsHolding() const { return _holding; }

  void SetProgressBar(IngameProgressBar* progressBar);
  void SetReleaseInTimeEvent(const ReleaseInTimeEventDesc& releaseInTimeEventDesc);
  void StartInteract() {}
  void StopInteract() {}

  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3&) override {}
  void PointerUp(const platform::Vector3& position) override;

  void OnCreate() override;
  void OnRemove() override;

 private:
  void HoldStep(float resultFill);
  void EndHold();

  platform::Handle<IngameProgressBar> _ingameProgressBar;
  platform::Handle<Blender> _cachedBlender;
  ReleaseInTimeEventDesc _cachedReleaseInTimeEventDesc;
  std::shared_ptr<::ReleaseInTimeEvent> _releaseInTimeEvent =
      std::make_shared<::ReleaseInTimeEvent>();
  platform::Subscription _hold;
  bool _holding = false;
};
