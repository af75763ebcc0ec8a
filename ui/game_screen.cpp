/*
 * Relays touch from the joystick to class-wide events and keeps the stage panels and the next
 * button in step with the current level. OnCreate wires joystick, panels and button; OnFirstFrame
 * subscribes to the level, each new level subscribes to its stages, and each stage to its state,
 * which shows or hides the panel of its type. Each step first disposes the subscriptions of the
 * level or stage it replaces, since the callbacks hold raw pointers to them. Button presses go the
 * other way, from OnNextButtonClicked into the level or its stage.
 */
#include "ui/game_screen.h"

#include "platform/log/log.h"
#include "ui/announcer_controller.h"
#include "ui/class_event.h"
#include "ui/joystick_event_source.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_game_services.h"
#include "ui/ui_level_stage.h"

// Each accessor has its own static slot, shared by every screen instance. The slot is a pointer
// that starts as null, so it is ready before any static constructor could ask for the event.
GameScreen::PositionEvent& GameScreen::OnPointerDownEvent() {
  static PositionEvent* event = nullptr;
  return ClassWideEvent(event);
}
GameScreen::PositionEvent& GameScreen::OnDraggedPositionEvent() {
  static PositionEvent* event = nullptr;
  return ClassWideEvent(event);
}
GameScreen::PositionEvent& GameScreen::OnPointerUpEvent() {
  static PositionEvent* event = nullptr;
  return ClassWideEvent(event);
}
GameScreen::PositionEvent& GameScreen::OnJoystickDownEvent() {
  static PositionEvent* event = nullptr;
  return ClassWideEvent(event);
}
GameScreen::PositionEvent& GameScreen::OnJoystickUpEvent() {
  static PositionEvent* event = nullptr;
  return ClassWideEvent(event);
}
GameScreen::DragEvent& GameScreen::OnJoystickDragEvent() {
  static DragEvent* event = nullptr;
  return ClassWideEvent(event);
}
platform::Event<>& GameScreen::OnStartClickedEvent() {
  static platform::Event<>* event = nullptr;
  return ClassWideEvent(event);
}

// Copies only the design-time handles. Listener ids, subscriptions and _shownStage start empty, so
// a clone is not tied to its source's level. A new handle field has to be added here and in
// RemapReferences, or the clone loses it or keeps pointing at the source's object.
GameScreen::GameScreen(const GameScreen& other)
    : CustomUI::Screen(other),
      joystick(other.joystick),
      uiLevelStages(other.uiLevelStages),
      nextButton(other.nextButton),
      successAnnouncerController(other.successAnnouncerController),
      failAnnouncerController(other.failAnnouncerController),
      fryingPanFailAnnouncerController(other.fryingPanFailAnnouncerController) {}

void GameScreen::RemapReferences(const platform::CloneMap& map) {
  CustomUI::Screen::RemapReferences(map);
  map.RemapInPlace(joystick);
  map.RemapInPlace(uiLevelStages);
  map.RemapInPlace(nextButton);
  map.RemapInPlace(successAnnouncerController);
  map.RemapInPlace(failAnnouncerController);
  map.RemapInPlace(fryingPanFailAnnouncerController);
}

// Null has two causes, an unset reference or a component without the interface; OnCreate logs an
// error only for the second.
IJoystickEventSource* GameScreen::Joystick() const {
  return dynamic_cast<IJoystickEventSource*>(joystick.Get());
}

void GameScreen::OnCreate() {
  if (IJoystickEventSource* js = Joystick()) {
    // Relays bound to this screen: they end with it.
    js->PointerDownEvent().Add(*this, [](platform::Vector3 p) { OnPointerDownEvent().Raise(p); });
    js->DraggedPositionEvent().Add(*this,
                                   [](platform::Vector3 p) { OnDraggedPositionEvent().Raise(p); });
    js->PointerUpEvent().Add(*this, [](platform::Vector3 p) { OnPointerUpEvent().Raise(p); });
    js->JoystickPointerDownEvent().Add(*this,
                                       [](platform::Vector3 p) { OnJoystickDownEvent().Raise(p); });
    js->JoystickPointerUpEvent().Add(*this,
                                     [](platform::Vector3 v) { OnJoystickUpEvent().Raise(v); });
    js->JoystickPointerDragEvent().Add(*this,
                                       [](platform::Vector2 v) { OnJoystickDragEvent().Raise(v); });
  } else if (joystick) {
    platform::LogError("GameScreen: the joystick reference is no joystick event source");
  }
  for (const auto& panel : uiLevelStages) {
    if (panel) panel->Initialize(this);
  }
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) {
    _nextButtonListener = button->OnClick().Add(*this, [] { OnNextButtonClicked(); });
  }
}

void GameScreen::OnFirstFrame() {
  _currentLevelSubscription = UIGameServices::GameFlow().SubscribeCurrentLevel(
      [this](IUILevel* level) { OnLevelChanged(level); });
}

// The level and stage callbacks capture this, so their subscriptions must end here. The class-wide
// events are left alone: their listeners stay for the next screen instance.
void GameScreen::OnRemove() {
  if (IJoystickEventSource* js = Joystick()) {
    js->PointerDownEvent().RemoveAll();
    js->DraggedPositionEvent().RemoveAll();
    js->PointerUpEvent().RemoveAll();
    js->JoystickPointerDownEvent().RemoveAll();
    js->JoystickPointerUpEvent().RemoveAll();
    js->JoystickPointerDragEvent().RemoveAll();
  }
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) button->OnClick().RemoveAll();
  _currentLevelSubscription.Dispose();
  _levelSubscriptions.DisposeAll();
  _stageSubscriptions.DisposeAll();
  _shownStage = nullptr;
}

void GameScreen::OnLevelChanged(IUILevel* level) {
  _levelSubscriptions.DisposeAll();
  // The old level's stages go with it.
  _stageSubscriptions.DisposeAll();
  _shownStage = nullptr;
  if (!level) return;
  _levelSubscriptions.Add(level->SubscribeCurrentLevelStage(
      [this, level](IUIStage* stage) { SubscribeLevelStage(level, stage); }));
  // Only entering GamePlay counts. The start event is emptied after the raise, so a later return
  // to GamePlay reaches no listener unless one subscribes again.
  _levelSubscriptions.Add(level->SubscribeState([this, level](LevelState state) {
    if (state != LevelState::GamePlay) return;
    ShowStartAnnouncer(level, [] {
      OnStartClickedEvent().Raise();
      OnStartClickedEvent().RemoveAll();
    });
  }));
}

void GameScreen::SubscribeLevelStage(IUILevel* level, IUIStage* stage) {
  (void)level;
  // Clearing _shownStage lets a stage that becomes current again show its panel on Started.
  _stageSubscriptions.DisposeAll();
  _shownStage = nullptr;
  if (!stage) return;
  _stageSubscriptions.Add(stage->SubscribeProgress([](float) {}));
  _stageSubscriptions.Add(stage->SubscribeState(
      [this, stage](LevelBehaviourState state) { OnStageStateChanged(stage, state); }));
}

// After Starting, _shownStage equals the stage and Started does nothing, so one start binds and
// shows the panel once.
void GameScreen::OnStageStateChanged(IUIStage* stage, LevelBehaviourState state) {
  switch (state) {
    case LevelBehaviourState::Starting:
      _shownStage = stage;
      ShowUIStage(stage, false);
      break;
    case LevelBehaviourState::Started:
      // A start that completed before we saw Starting still shows its panel.
      if (_shownStage != stage) {
        _shownStage = stage;
        ShowUIStage(stage, false);
      }
      break;
    case LevelBehaviourState::Finishing:
      HideUIStage(stage, false);
      break;
    default:
      break;
  }
}

// The first panel of the matching type wins. Null means the stage has no panel, and showing or
// hiding it then does nothing.
UILevelStage* GameScreen::FindPanel(const IUIStage* stage) const {
  if (!stage) return nullptr;
  const LevelStageType type = stage->StageType();
  for (const auto& panel : uiLevelStages) {
    if (panel && panel->StageType() == type) return panel.Get();
  }
  return nullptr;
}

void GameScreen::ShowUIStage(IUIStage* stage, bool immediately) {
  if (UILevelStage* panel = FindPanel(stage)) {
    // Bind before showing, so the panel has its stage when its show begins.
    panel->SetLevelStage(stage);
    panel->Show(immediately, nullptr);
  }
}

void GameScreen::HideUIStage(IUIStage* stage, bool immediately) {
  if (UILevelStage* panel = FindPanel(stage)) panel->Hide(immediately, [] {});
}

void GameScreen::ShowStartAnnouncer(IUILevel* level, std::function<void()> onShowFinishCallback) {
  (void)level;
  // Listeners of the start event run before the button begins to appear.
  if (onShowFinishCallback) onShowFinishCallback();
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) button->Show(false);
}

void GameScreen::ShowStart() {
  CustomUI::Screen::ShowStart();
  // true means at once, without animation: the screen begins with no panel and no button, and
  // later state changes bring them in.
  if (UIAnimatedButtonWrapper* button = nextButton.Get()) button->Hide(true);
  for (const auto& panel : uiLevelStages) {
    if (panel) panel->Hide(true, nullptr);
  }
}

void GameScreen::OnNextButtonClicked() {
  IUILevel* level = UIGameServices::GameFlow().CurrentLevel();
  if (!level) return;
  IUIStage* stage = level->CurrentLevelStage();
  // An empty optional, from a missing stage or one without a board phase, falls through to the
  // next stage. CuttingBoardLevelStageState::None is a real value, so it enters this branch and
  // the press is ignored, as in SpawnObjects.
  if (const auto phase = stage ? stage->CuttingBoardPhase() : std::nullopt) {
    if (*phase == CuttingBoardLevelStageState::Cut) {
      stage->StartClearStage();
    } else if (*phase == CuttingBoardLevelStageState::CleanBoard) {
      level->StartNextStage();
    }
    return;
  }
  level->StartNextStage();
}

void GameScreen::ShowSuccessMessage() {
  if (AnnouncerController* a = successAnnouncerController.Get()) a->ShowAnnouncer();
}
void GameScreen::ShowFailMessage() {
  if (AnnouncerController* a = failAnnouncerController.Get()) a->ShowAnnouncer();
}
void GameScreen::ShowFryingPanFailMessage() {
  if (AnnouncerController* a = fryingPanFailAnnouncerController.Get()) a->ShowAnnouncer();
}
