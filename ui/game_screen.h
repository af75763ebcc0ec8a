// GameScreen: the cooking screen. It is the only path of touch input into the kitchen, shows the
// panel of the running stage, and owns the next-stage button and three announcers.
//
// Its class-wide input events outlive every screen instance: subscribe once (the player
// controller does, at its creation) and unsubscribe when done. They are raised only while a
// screen instance relays its joystick, in this order for one touch: joystick drag, dragged
// position, joystick down, pointer down, dragged position; at release joystick up, pointer up.
#pragma once

#include <vector>

#include "game/model/level_behaviour_state.h"
#include "platform/events/event.h"
#include "platform/events/subscription.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "ui/screen.h"

class AnnouncerController;
class IJoystickEventSource;
class IUILevel;
class IUIStage;
class UIAnimatedButtonWrapper;
class UILevelStage;

class GameScreen : public CustomUI::Screen {
  PLATFORM_COMPONENT(GameScreen)

 public:
  using PositionEvent = platform::Event<platform::Vector3>;
  using DragEvent = platform::Event<platform::Vector2>;

  // Class-wide touch events (screen positions, or joystick vectors).
  static PositionEvent& OnPointerDownEvent();
  static PositionEvent& OnDraggedPositionEvent();
  static PositionEvent& OnPointerUpEvent();
  static PositionEvent& OnJoystickDownEvent();
  static PositionEvent& OnJoystickUpEvent();  // the joystick vector at release, z 0
  static DragEvent& OnJoystickDragEvent();
  // Raised once when the level enters game play; emptied after each raise.
  static platform::Event<>& OnStartClickedEvent();

  // Design-time fields.
  platform::Handle<platform::Component> joystick;  // implements IJoystickEventSource
  std::vector<platform::Handle<UILevelStage>> uiLevelStages;
  platform::Handle<UIAnimatedButtonWrapper> nextButton;
  platform::Handle<AnnouncerController> successAnnouncerController;
  platform::Handle<AnnouncerController> failAnnouncerController;
  platform::Handle<AnnouncerController> fryingPanFailAnnouncerController;

  GameScreen() { currentScreenType = CustomUI::ScreenType::GameScreen; }
  GameScreen(const GameScreen& other);

  IJoystickEventSource* Joystick() const;
  const std::vector<platform::Handle<UILevelStage>>& UILevelStages() const { return uiLevelStages; }

  void ShowSuccessMessage();
  void ShowFailMessage();
  void ShowFryingPanFailMessage();
  void ShowUIStage(IUIStage* stage, bool immediately);
  void HideUIStage(IUIStage* stage, bool immediately);
  void SubscribeLevelStage(IUILevel* level, IUIStage* stage);
  void ShowStartAnnouncer(IUILevel* level, std::function<void()> onShowFinishCallback);

  // The next-stage button's rule (class-wide: it reads the restaurant's current level).
  static void OnNextButtonClicked();

  void ShowStart() override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  UILevelStage* FindPanel(const IUIStage* stage) const;
  void OnLevelChanged(IUILevel* level);
  void OnStageStateChanged(IUIStage* stage, LevelBehaviourState state);

  std::vector<platform::ListenerId> _joystickListeners;
  platform::ListenerId _nextButtonListener = 0;
  platform::ScopedSubscription _currentLevelSubscription;
  platform::SubscriptionBag _levelSubscriptions;
  platform::SubscriptionBag _stageSubscriptions;
  IUIStage* _shownStage = nullptr;  // the stage whose panel was shown (identity only)
};
