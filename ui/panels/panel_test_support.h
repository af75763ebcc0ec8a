// Test support for the stage panels: a cooking screen with a touch source and the three
// announcers, and a stage view over a concrete stage component.
#pragma once

#include <gtest/gtest.h>

#include "ui/announcer_controller.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"
#include "ui/ui_level_stage.h"
#include "ui/ui_test_support.h"

namespace panel_testing {

using MTweens::MTweenState;
using platform::GameObject;
using ui_testing::MakeTimeline;

// Stands in for the joystick component. The events are public members, so a test can raise them
// directly on the source.
class TouchSource : public platform::Component, public IJoystickEventSource {
  PLATFORM_COMPONENT(TouchSource)

 public:
  TouchSource() = default;
  // Only the component base is copied; the events start out new, so a clone does not share the
  // source's listeners.
  TouchSource(const TouchSource& other) : platform::Component(other) {}
  platform::Event<platform::Vector3>& DraggedPositionEvent() override { return dragged; }
  platform::Event<platform::Vector3>& PointerDownEvent() override { return down; }
  platform::Event<platform::Vector3>& PointerUpEvent() override { return up; }
  platform::Event<platform::Vector3>& JoystickPointerDownEvent() override { return jdown; }
  platform::Event<platform::Vector3>& JoystickPointerUpEvent() override { return jup; }
  platform::Event<platform::Vector2>& JoystickPointerDragEvent() override { return jdrag; }
  platform::Event<platform::Vector3> dragged, down, up, jdown, jup;
  platform::Event<platform::Vector2> jdrag;
};

// A stage view over a concrete stage component.
class ComponentStage : public ui_testing::FakeStage {
 public:
  ComponentStage(LevelStageType type, platform::Component* c) : FakeStage(type), component(c) {}
  platform::Component* StageComponent() const override { return component; }
  // A plain pointer that the stage does not own: the component has to outlive its use here. Panels
  // can cast it to the concrete stage type they expect.
  platform::Component* component;
};

// Needs a non-null timeline.
inline bool Playing(MTweens::MTweenAnimation* a) {
  return a->CurrentState() == MTweenState::PlayedForward;
}

class PanelTest : public ui_testing::UiFixture {
 protected:
  // The screen and its touch source share one object, and both announcers are created as its
  // children. `flow` is a member, so it already exists when this body adds the screen.
  PanelTest() {
    GameObject* o = GameObject::Create("GameScreen");
    screen = o->AddComponent<GameScreen>();
    touch = o->AddComponent<TouchSource>();
    screen->joystick = touch;
    screen->successAnnouncerController = Announcer(*o, "success");
    screen->failAnnouncerController = Announcer(*o, "fail");
  }
  // A message that `ends` goes off when its timeline ends; otherwise it stays on once shown.
  AnnouncerController* Announcer(GameObject& parent, const char* name, bool ends = false) {
    GameObject* a = GameObject::Create(name, &parent.GetTransform());
    // Built inactive, its creation step sees the timeline.
    a->SetActive(!ends);
    // With `ends` false the object is active here, so its creation step runs before announcerTween
    // is assigned; with `ends` true that step waits for the activation at the bottom.
    auto* announcer = a->AddComponent<AnnouncerController>();
    announcer->progressAnnouncers = {name};
    announcer->announcerText = a->AddComponent<platform::Text>();
    announcer->announcerTween = MakeTimeline(*a, "tween", 0.3f);
    a->SetActive(true);
    return announcer;
  }
  template <class T>
  T* Panel() {
    // The panel is created under the screen and initialized before it is returned, so references
    // that a test assigns afterwards were still unset during Initialize.
    GameObject* o = GameObject::Create("Panel", &screen->GetTransform());
    T* panel = o->AddComponent<T>();
    panel->Initialize(screen);
    return panel;
  }
  // Works for a panel type that has both tap timeline fields; the timelines are built on the
  // panel's own object.
  template <class T>
  void TapTimelines(T* panel) {
    panel->tapToPlayShowAnimation = MakeTimeline(panel->GetGameObject(), "tapShow", 0.2f);
    panel->tapToPlayHideAnimation = MakeTimeline(panel->GetGameObject(), "tapHide", 0.2f);
  }
  // Reads the controller from the screen at each call, so a test may replace the announcer and
  // still use this check.
  bool Success() { return screen->successAnnouncerController->IsPlaying(); }
  bool Fail() { return screen->failAnnouncerController->IsPlaying(); }

  ui_testing::FakeGameFlow flow;
  GameScreen* screen = nullptr;
  TouchSource* touch = nullptr;
};

}  // namespace panel_testing
