// Test helpers for the screens: a UI root made in code, recording screens and popups, and
// scripted kitchen views.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tween/mbtween_animation.h"
#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_animation.h"
#include "platform/events/reactive_property.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "ui/gui_manager.h"
#include "ui/popup_manager.h"
#include "ui/screen_manager.h"
#include "ui/ui_game_services.h"

namespace ui_testing {

// Shared log of hook calls, reset per test.
inline std::vector<std::string>& HookLog() {
  // A static inside an inline function is one object for the whole program, so every test source
  // that includes this header shares the log. It also outlives each test, which is why UiFixture
  // clears it.
  static std::vector<std::string> log;
  return log;
}

// A screen whose four show and hide hooks append "tag.Hook" to the shared log. Because all
// instances write to one list, a test can compare the order of hooks across two screens, for
// example "a.HideStart" before "b.ShowStart".
class RecordingScreen : public CustomUI::Screen {
  PLATFORM_COMPONENT(RecordingScreen)

 public:
  RecordingScreen() = default;
  RecordingScreen(const RecordingScreen&) = default;
  std::string tag = "screen";
  // The hooks only log; none of them calls the base class version.
  void ShowStart() override { HookLog().push_back(tag + ".ShowStart"); }
  void ShowFinish() override { HookLog().push_back(tag + ".ShowFinish"); }
  void HideStart() override { HookLog().push_back(tag + ".HideStart"); }
  void HideFinish() override { HookLog().push_back(tag + ".HideFinish"); }
};

// An MTween of `duration` seconds with no property of its own.
class PlainTween : public MTweens::MTween {
  PLATFORM_COMPONENT(PlainTween)

 public:
  PlainTween() = default;
  PlainTween(const PlainTween&) = default;

 protected:
  // Keeps the latest factor instead of applying it to anything, so a test can read how far the
  // tween has got.
  void UpdateInternal(float t) override { lastFactor = t; }

 public:
  float lastFactor = 0.0f;
};

// A timeline of `seconds` on its own child object of `parent`.
inline MTweens::MTweenAnimation* MakeTimeline(platform::GameObject& parent, const std::string& name,
                                              float seconds) {
  platform::GameObject* o = platform::GameObject::Create(name, &parent.GetTransform());
  auto* tween = o->AddComponent<PlainTween>();
  // The only tween starts at offset 0, so the timeline lasts exactly `seconds`. With 0.2 the
  // animated button test reads 0.2 as the show time once the button is fully shown.
  tween->duration = seconds;
  auto* timeline = o->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

// An older-family timeline with nothing in it: it ends on the next frame.
inline MBTweenAnimation* MakeEmptyMBTimeline(platform::GameObject& parent,
                                             const std::string& name) {
  platform::GameObject* o = platform::GameObject::Create(name, &parent.GetTransform());
  return o->AddComponent<MBTweenAnimation>();
}

// UI root: GUIManager with an event system as its dispatcher, a screen manager with two cover
// tweens, a popup manager.
struct UiRoot {
  // Plain pointers into the scene: this struct owns nothing, and they are valid only while the
  // root and its children exist.
  platform::GameObject* root = nullptr;
  GUIManager* gui = nullptr;
  platform::GameObject* dispatcher = nullptr;
  CustomUI::ScreenManager* screens = nullptr;
  PopupManager* popups = nullptr;
  // Both cover tweens are exposed so that a test can read their lastFactor during a screen change.
  PlainTween* fadeIn = nullptr;
  PlainTween* fadeOut = nullptr;
};

// Builds the children first and adds GUIManager to the root last. Its three references are filled
// in straight afterwards, before any frame runs. Both cover tweens last `fadeSeconds`. No screens
// are registered here; the caller supplies them, for instance with MakeScreenTemplate.
inline UiRoot MakeUiRoot(float fadeSeconds = 0.25f) {
  UiRoot r;
  r.root = platform::GameObject::Create("UIRoot");
  r.root->AddComponent<platform::Canvas>();
  r.dispatcher = platform::GameObject::Create("EventSystem", &r.root->GetTransform());
  r.dispatcher->AddComponent<platform::EventSystem>();
  platform::GameObject* sm = platform::GameObject::Create("ScreenManager", &r.root->GetTransform());
  r.screens = sm->AddComponent<CustomUI::ScreenManager>();
  platform::GameObject* fin = platform::GameObject::Create("FadeIn", &sm->GetTransform());
  r.fadeIn = fin->AddComponent<PlainTween>();
  r.fadeIn->duration = fadeSeconds;
  platform::GameObject* fout = platform::GameObject::Create("FadeOut", &sm->GetTransform());
  r.fadeOut = fout->AddComponent<PlainTween>();
  r.fadeOut->duration = fadeSeconds;
  r.screens->fadeIn = r.fadeIn;
  r.screens->fadeOut = r.fadeOut;
  platform::GameObject* pm = platform::GameObject::Create("PopupManager", &r.root->GetTransform());
  r.popups = pm->AddComponent<PopupManager>();
  r.gui = r.root->AddComponent<GUIManager>();
  r.gui->inputDispatcher = r.dispatcher;
  r.gui->screenManager = r.screens;
  r.gui->popupManager = r.popups;
  return r;
}

// A registered screen template of `type`; with `timelines` it gets empty show and hide timelines.
inline RecordingScreen* MakeScreenTemplate(CustomUI::ScreenType type, const std::string& tag,
                                           bool timelines) {
  auto templ = platform::GameObject::CreateTemplate(tag);
  auto* screen = templ->AddComponent<RecordingScreen>();
  screen->currentScreenType = type;
  // The tag serves as object name, registry key and log prefix, so give each screen in a test its
  // own.
  screen->tag = tag;
  if (timelines) {
    // The timelines are made as children of the template, so the references stay inside the tree
    // that is cloned when the screen is instantiated.
    screen->showAnimation = MakeEmptyMBTimeline(*templ, "show");
    screen->hideAnimation = MakeEmptyMBTimeline(*templ, "hide");
  }
  // The raw pointer is taken before the move, which leaves `templ` empty. The registry owns the
  // template from then on, and the returned component is the one on the template, not on a live
  // screen.
  platform::GameObject* raw = templ.get();
  platform::TemplateRegistry::Add(tag, std::move(templ));
  return raw->GetComponent<RecordingScreen>();
}

// GoogleTest constructs a new fixture for each test, so clearing the log here keeps one test's
// hook calls out of the next.
class UiFixture : public platform::EngineFixture {
 protected:
  UiFixture() { HookLog().clear(); }
};

// Scripted kitchen views.
class FakeStage : public IUIStage {
 public:
  explicit FakeStage(LevelStageType type) : type(type) {}
  LevelStageType type;
  // A test drives the UI by setting `state` and `progress`; the Subscribe methods below pass
  // observers straight to these properties.
  platform::ReactiveProperty<LevelBehaviourState> state{LevelBehaviourState::None};
  platform::ReactiveProperty<float> progress{0.0f};
  // Empty until a test sets it, so by default the stage reports no cutting board phase.
  std::optional<CuttingBoardLevelStageState> phase;
  int clearCalls = 0;

  LevelStageType StageType() const override { return type; }
  platform::Subscription SubscribeState(std::function<void(LevelBehaviourState)> o) override {
    return state.Subscribe(std::move(o));
  }
  platform::Subscription SubscribeProgress(std::function<void(float)> o) override {
    return progress.Subscribe(std::move(o));
  }
  platform::Component* StageComponent() const override { return nullptr; }
  std::optional<CuttingBoardLevelStageState> CuttingBoardPhase() const override { return phase; }
  // Only counts the request. The state does not change by itself, so a test that needs the stage
  // to move on must set `state`.
  void StartClearStage() override { ++clearCalls; }
};

// A level with no current stage and state None until the test sets them. It holds the stage as a
// plain pointer, so the test owns the stage and must keep it alive while it is set. StartNextStage
// counts the call and leaves `stage` as it was.
class FakeLevel : public IUILevel {
 public:
  platform::ReactiveProperty<IUIStage*> stage{nullptr};
  platform::ReactiveProperty<LevelState> state{LevelState::None};
  int nextCalls = 0;

  platform::Subscription SubscribeCurrentLevelStage(std::function<void(IUIStage*)> o) override {
    return stage.Subscribe(std::move(o));
  }
  platform::Subscription SubscribeState(std::function<void(LevelState)> o) override {
    return state.Subscribe(std::move(o));
  }
  IUIStage* CurrentLevelStage() const override { return stage.Value(); }
  void StartNextStage() override { ++nextCalls; }
};

// A game flow that is installed in UIGameServices for exactly as long as it lives, so create it
// before any UI that looks the flow up. The UI reads the public fields through the interface, and
// its requests are recorded in `calls` in order. Recording has no other effect: StartCooking
// creates no level, and CreateNextLevel leaves levelNumber unchanged.
class FakeGameFlow : public IUIGameFlow {
 public:
  FakeGameFlow() { UIGameServices::SetGameFlow(this); }
  ~FakeGameFlow() override { UIGameServices::ClearGameFlow(this); }

  platform::ReactiveProperty<IUILevel*> level{nullptr};
  int levelNumber = 0;
  int coins = 0;
  std::optional<UIDayInfo> day;
  std::vector<std::optional<UILevelResult>> results;
  std::vector<UIResultThreshold> thresholds;
  std::vector<std::string> calls;

  platform::Subscription SubscribeCurrentLevel(std::function<void(IUILevel*)> o) override {
    return level.Subscribe(std::move(o));
  }
  IUILevel* CurrentLevel() override { return level.Value(); }
  void StartCooking() override { calls.push_back("StartCooking"); }
  void CreateNextLevel() override { calls.push_back("CreateNextLevel"); }
  int CurrentLevelNumber() override { return levelNumber; }
  int CoinsCount() override { return coins; }
  std::optional<UIDayInfo> CurrentDay() override { return day; }
  std::optional<UILevelResult> DayLevelResult(int position) override {
    // Casting the size to int keeps the comparison signed. With one stored result, position 0
    // returns it, while -1 and 1 return nullopt. A stored entry may itself be empty, which reads
    // the same to the caller.
    if (position < 0 || position >= static_cast<int>(results.size())) return std::nullopt;
    return results[static_cast<std::size_t>(position)];
  }
  std::vector<UIResultThreshold> ResultInfos() override { return thresholds; }
};

}  // namespace ui_testing
