// The pan rig: one object with a PanController, an animator, an AnimationEventController and
// one component per pan strategy.
//
// The controller holds the pan, the quick-time event templates and the strategy in charge; it
// forwards pointer input and the stage's start and stop to that strategy, plays the rig's
// animations, and tosses the food when a toss clip fires its event (a JSON toss body; any other
// text tosses nothing). Strategies apply time-scale changes through ApplyTimeScale.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/util/min_max.h"
#include "game/interactable.h"
#include "game/tableware_container_types.h"
#include "game/time_scale_controller.h"
#include "platform/events/event.h"
#include "platform/render/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "stages/pan/pan.h"
#include "stages/qte/quick_time_event.h"

// What a strategy must offer the controller and the stage.
class IPanControllerStrategy : public IInteractable {
 public:
  virtual platform::Event<>& OnQuickTimeEventsCompleted() = 0;
  virtual void StartInteract() = 0;
  virtual void StopInteract() = 0;
};

// ApplicationManager::ChangeTimeScale(result, duration, curve, priority 0, forced).
void ApplyTimeScale(const TimeScaleDesc& desc);

using StringEvent = platform::Event<const std::string&>;

class AnimationEventController : public platform::Component,
                                 public platform::AnimationEventReceiver {
  PLATFORM_COMPONENT(AnimationEventController)

 public:
  struct TossEventBody {
    std::string eventName;
    MinMaxFloat pushForce;
    MinMaxFloat pushTilt;
  };
  // The clip-event function that carries the toss body as its string.
  static constexpr const char* FIRE_EVENT = "FireEvent";

  AnimationEventController() = default;
  AnimationEventController(const AnimationEventController& other)
      : platform::Component(other),
        debugTossEventBody(other.debugTossEventBody),
        debugTossEventBodyString(other.debugTossEventBodyString) {}

  StringEvent stringEvent;
  TossEventBody debugTossEventBody;
  std::string debugTossEventBodyString;

  StringEvent& AnimationEvent() { return stringEvent; }
  void FireEvent(const std::string& eventName) { stringEvent.Raise(eventName); }
  void CreateTossEventBody();
  // The toss body in a clip event's text; none for any other text.
  static std::optional<TossEventBody> ParseTossEventBody(const std::string& text);
  static std::string ToText(const TossEventBody& body);

  void OnAnimationEvent(const platform::AnimationEvent& event) override;
  void OnRemove() override { stringEvent.RemoveAll(); }
};

class PanController : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(PanController)

 public:
  static const char* const PLAY_IDLE;
  static const char* const PLAY_TOSS;
  static const char* const PLAY_SWIPE_RIGHT;
  static const char* const PLAY_SWIPE_LEFT;
  static const char* const PLAY_ERROR;

  PanController() = default;
  PanController(const PanController& other);

  platform::Handle<::Pan> pan;
  platform::Handle<platform::Animator> animator;
  platform::Handle<::AnimationEventController> animationEventController;
  platform::Handle<platform::Transform> panTransform;
  std::vector<platform::Handle<QuickTimeEvent>> quickTimeEvents;

  ::Pan* CurrentPan() const { return pan.Get(); }
  const std::vector<platform::Handle<QuickTimeEvent>>& QuickTimeEventsTemplates() const {
    return quickTimeEvents;
  }
  IPanControllerStrategy* CurrentPanControllerStrategy() const { return _currentStrategy; }
  void SetPanControllerStrategy(IPanControllerStrategy* strategy) { _currentStrategy = strategy; }
  // Hands the descs to strategy 1 when it is current.
  void SetQuickTimeEvents(const std::vector<struct QuickTimeEventDesc>& descs);
  platform::Event<>* OnQuickTimeEventsCompleted();

  void Toss(const MinMaxFloat& pushForce, const MinMaxFloat& pushTilt);
  void StartInteract();
  void StopInteract();
  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3& position) override;
  void PointerUp(const platform::Vector3& position) override;

  void PlayIdleAnimation();
  void StopAnimate();
  void PlayTossAnimation();
  void PlaySwipeRightAnimation();
  void PlaySwipeLeftAnimation();
  void PlayErrorAnimation();
  // What the rig last asked its animator for ("" before anything; for the panel and tests).
  const std::string& LastAnimation() const { return _lastAnimation; }

  // Timed moves of the rig itself; a new move stops the running one.
  void TranslateTo(const platform::Transform* toTransform, const TranslateSettings& settings,
                   std::function<void()> onFinishCallback);
  void TranslateTo(const std::vector<const platform::Transform*>& toTransforms,
                   const TranslateSettings& settings, std::function<void()> onFinishCallback);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void SetAnimation(const char* name, bool isBool, bool value);
  platform::Routine Move(std::vector<platform::Vector3> points, platform::Quaternion endRotation,
                         TranslateSettings settings, std::function<void()> onFinishCallback);

  IPanControllerStrategy* _currentStrategy = nullptr;
  std::string _lastAnimation;
  platform::RoutineHandle _moveRoutine;
};
