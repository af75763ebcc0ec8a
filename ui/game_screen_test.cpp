/*
 * Runs the cooking screen with simulated pointer input and fake levels and stages. The fixture
 * registers a screen template holding a scripted joystick, one recording panel and a next button,
 * and listens to the six class-wide touch events before a screen exists. Two logs take the
 * results: log holds the relayed touches, HookLog the calls that reach the panel. Levels and
 * stages are locals of the tests, so each test that uses them sets the current level back to null
 * before they go out of scope.
 */
#include "ui/game_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/joystick_event_source.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_dragged_active_area.h"
#include "ui/ui_level_stage.h"
#include "ui/ui_test_support.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using ui_testing::FakeGameFlow;
using ui_testing::FakeLevel;
using ui_testing::FakeStage;
using ui_testing::HookLog;

// Stands in for the kitchen's joystick: raises its events in the joystick's own order.
class ScriptedJoystick : public platform::Component,
                         public IJoystickEventSource,
                         public platform::IPointerDownHandler,
                         public platform::IPointerUpHandler,
                         public platform::IDragHandler {
  PLATFORM_COMPONENT(ScriptedJoystick)

 public:
  ScriptedJoystick() = default;
  // Copies the base only, so a cloned joystick starts with events of its own and no listeners.
  ScriptedJoystick(const ScriptedJoystick& other) : platform::Component(other) {}

  platform::Event<Vector3>& DraggedPositionEvent() override { return dragged; }
  platform::Event<Vector3>& PointerDownEvent() override { return down; }
  platform::Event<Vector3>& PointerUpEvent() override { return up; }
  platform::Event<Vector3>& JoystickPointerDownEvent() override { return jdown; }
  platform::Event<Vector3>& JoystickPointerUpEvent() override { return jup; }
  platform::Event<Vector2>& JoystickPointerDragEvent() override { return jdrag; }

  // The press raises Dragged twice, around the two down events. The joystick vector differs from
  // the one at release, so the log shows which call it came from.
  void OnPointerDown(platform::PointerEventData& d) override {
    Vector3 p(d.position.x, d.position.y, 0.0f);
    jdrag.Raise(Vector2(0.5f, -0.5f));
    dragged.Raise(p);
    jdown.Raise(p);
    down.Raise(p);
    dragged.Raise(p);
  }
  void OnDrag(platform::PointerEventData& d) override {
    jdrag.Raise(Vector2(0.25f, 0.25f));
    dragged.Raise(Vector3(d.position.x, d.position.y, 0.0f));
  }
  // The joystick's release carries its vector in x and y with z 0, not a screen position.
  void OnPointerUp(platform::PointerEventData& d) override {
    jup.Raise(Vector3(0.25f, 0.25f, 0.0f));
    up.Raise(Vector3(d.position.x, d.position.y, 0.0f));
  }

 private:
  platform::Event<Vector3> dragged, down, up, jdown, jup;
  platform::Event<Vector2> jdrag;
};

// Writes each call to HookLog, with a ! when it was immediate. Showing the screen already hides
// the panels, so tests that look at later calls clear the log first.
class TestPanel : public UILevelStage {
  PLATFORM_COMPONENT(TestPanel)

 public:
  TestPanel() = default;
  TestPanel(const TestPanel&) = default;
  LevelStageType type = LevelStageType::CuttingBoardStage;
  LevelStageType StageType() const override { return type; }
  void SetLevelStage(IUIStage* stage) override {
    (void)stage;
    HookLog().push_back("Bind");
  }
  void ShowInternal(bool immediately) override {
    HookLog().push_back(immediately ? "Show!" : "Show");
  }
  void HideInternal(bool immediately) override {
    HookLog().push_back(immediately ? "Hide!" : "Hide");
  }
};

// Both the recorded and the expected entries go through this, so float positions are compared as
// equally rounded text.
std::string Fmt(const char* name, float x, float y) {
  std::ostringstream s;
  s << name << "(" << x << "," << y << ")";
  return s.str();
}

class GameScreenTest : public ui_testing::UiFixture {
 protected:
  GameScreenTest() {
    auto templ = platform::GameObject::CreateTemplate("GameScreen");
    templ->AddComponent<platform::RectTransform>();
    auto* screen = templ->AddComponent<GameScreen>();
    platform::GameObject* area = platform::GameObject::Create("joystick", &templ->GetTransform());
    // The area needs a size and an image so a press at Centre() has something to hit.
    area->AddComponent<platform::RectTransform>()->SetSizeDelta({400.0f, 400.0f});
    area->AddComponent<platform::Image>();
    screen->joystick = area->AddComponent<ScriptedJoystick>();
    platform::GameObject* panel = platform::GameObject::Create("panel", &templ->GetTransform());
    screen->uiLevelStages = {panel->AddComponent<TestPanel>()};
    platform::GameObject* next = platform::GameObject::Create("next", &templ->GetTransform());
    auto* wrapper = next->AddComponent<UIAnimatedButtonWrapper>();
    wrapper->button = next->AddComponent<platform::Button>();
    wrapper->showTween = ui_testing::MakeTimeline(*next, "show", 0.1f);
    screen->nextButton = wrapper;
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("GameScreen", std::move(templ));
    root.screens->screens = {raw->GetComponent<GameScreen>()};
    // Record every relayed event.
    GameScreen::OnJoystickDragEvent().Add(
        [this](Vector2 v) { log.push_back(Fmt("JDrag", v.x, v.y)); });
    GameScreen::OnDraggedPositionEvent().Add(
        [this](Vector3 p) { log.push_back(Fmt("Dragged", p.x, p.y)); });
    GameScreen::OnJoystickDownEvent().Add(
        [this](Vector3 p) { log.push_back(Fmt("JDown", p.x, p.y)); });
    GameScreen::OnPointerDownEvent().Add(
        [this](Vector3 p) { log.push_back(Fmt("Down", p.x, p.y)); });
    GameScreen::OnJoystickUpEvent().Add([this](Vector3 v) { log.push_back(Fmt("JUp", v.x, v.y)); });
    GameScreen::OnPointerUpEvent().Add([this](Vector3 p) { log.push_back(Fmt("Up", p.x, p.y)); });
  }

  GameScreen* Show() {
    GUIManager::ShowScreen(CustomUI::ScreenType::GameScreen);
    // One frame lets OnFirstFrame run; until then the screen is not subscribed to the current
    // level.
    RunFrames(1);
    return static_cast<GameScreen*>(root.screens->ActualScreen());
  }
  // The press position has to be in screen coordinates, so the canvas converts the root's world
  // position.
  Vector2 Centre() const {
    return root.root->GetComponent<platform::Canvas>()->WorldToScreenPoint(
        root.root->GetTransform().Position());
  }

  ui_testing::UiRoot root = ui_testing::MakeUiRoot();
  FakeGameFlow flow;
  std::vector<std::string> log;
};

TEST_F(GameScreenTest, TouchIsRelayedInTheJoystickOrder) {
  Show();
  const Vector2 c = Centre();
  platform::Input::PointerDown(0, c);
  RunFrames(1);
  const std::vector<std::string> down = {Fmt("JDrag", 0.5f, -0.5f), Fmt("Dragged", c.x, c.y),
                                         Fmt("JDown", c.x, c.y), Fmt("Down", c.x, c.y),
                                         Fmt("Dragged", c.x, c.y)};
  // Comparing whole lists checks the order and also that nothing extra was relayed.
  EXPECT_EQ(log, down);
  log.clear();
  platform::Input::PointerUp(0, c);
  RunFrames(1);
  const std::vector<std::string> up = {Fmt("JUp", 0.25f, 0.25f), Fmt("Up", c.x, c.y)};
  EXPECT_EQ(log, up);
}

TEST_F(GameScreenTest, PressCutOffByTheInputLockEndsWithAnUp) {
  Show();
  const Vector2 c = Centre();
  platform::Input::PointerDown(0, c);
  RunFrames(1);
  log.clear();
  // Locking input under a held pointer ends the press: joystick up, then pointer up at the last
  // position.
  GUIManager::InputDisable(root.gui);
  RunFrames(1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("JUp", 0), 0u);
  EXPECT_EQ(log[1], Fmt("Up", c.x, c.y));
  log.clear();
  // The pointer's real release comes after the press was already ended and must not raise a second
  // up.
  platform::Input::PointerUp(0, c);
  RunFrames(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(GameScreenTest, RelaysEndWithTheScreenButListenersStay) {
  Show();
  root.screens->screens.push_back(
      ui_testing::MakeScreenTemplate(CustomUI::ScreenType::CustomerScreen, "customer", false));
  GUIManager::ShowScreen(CustomUI::ScreenType::CustomerScreen);
  RunFrames(1);
  platform::Input::PointerDown(0, Centre());
  RunFrames(1);
  EXPECT_TRUE(log.empty());
  // The one listener is the fixture's own: the class-wide event keeps it though the screen that
  // relayed to it has been replaced.
  EXPECT_EQ(GameScreen::OnPointerDownEvent().Count(), 1);
}

TEST_F(GameScreenTest, ShowHidesButtonAndPanelsAtOnce) {
  GameScreen* screen = Show();
  ASSERT_NE(screen, nullptr);
  // A single entry: the one panel was hidden at once, and nothing was bound or shown.
  EXPECT_EQ(HookLog(), std::vector<std::string>{"Hide!"});
  EXPECT_FALSE(screen->nextButton->button->Interactable());
}

// In the first row Started follows Starting without a second Show, and Finished adds nothing after
// Hide.
TEST_F(GameScreenTest, StagePanelFollowsTheStageState) {
  struct Case {
    const char* name;
    std::vector<LevelBehaviourState> states;  // set in order after binding
    LevelBehaviourState initial;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"starting then finishing",
       {LevelBehaviourState::Starting, LevelBehaviourState::Started, LevelBehaviourState::Finishing,
        LevelBehaviourState::Finished},
       LevelBehaviourState::None,
       {"Bind", "Show", "Hide"}},
      // The stage's start completed before the screen saw Starting.
      {"already started",
       {LevelBehaviourState::Finishing},
       LevelBehaviourState::Started,
       {"Bind", "Show", "Hide"}},
      {"started after starting shows once",
       {LevelBehaviourState::Starting, LevelBehaviourState::Started},
       LevelBehaviourState::None,
       {"Bind", "Show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLevel level;
    FakeStage stage(LevelStageType::CuttingBoardStage);
    // Set before the stage is subscribed, so the screen receives it as the first state on binding,
    // as with Started in the second row.
    stage.state.SetValue(c.initial);
    flow.level.SetValue(&level);
    GameScreen* screen = Show();
    // Drops the Hide! that showing the screen caused.
    HookLog().clear();
    level.stage.SetValue(&stage);
    for (LevelBehaviourState s : c.states) stage.state.SetValue(s);
    EXPECT_EQ(HookLog(), c.expected);
    // The screen holds subscriptions to two locals of this loop; a null level makes it dispose
    // them while both still exist.
    flow.level.SetValue(nullptr);
    (void)screen;
  }
}

// Not even Bind is expected: without a panel of type Grill the lookup gives null and no panel is
// handed the stage.
TEST_F(GameScreenTest, StageWithoutPanelShowsNothing) {
  FakeLevel level;
  FakeStage stage(LevelStageType::Grill);
  flow.level.SetValue(&level);
  Show();
  HookLog().clear();
  level.stage.SetValue(&stage);
  stage.state.SetValue(LevelBehaviourState::Starting);
  EXPECT_TRUE(HookLog().empty());
  flow.level.SetValue(nullptr);
}

TEST_F(GameScreenTest, GamePlayShowsNextButtonAndRaisesStartClickedOnce) {
  FakeLevel level;
  flow.level.SetValue(&level);
  GameScreen* screen = Show();
  int started = 0;
  GameScreen::OnStartClickedEvent().Add([&] { ++started; });
  level.state.SetValue(LevelState::GamePlay);
  EXPECT_EQ(started, 1);
  // The listener is removed right after the raise, so the second entry into GamePlay finds none
  // and started stays 1.
  EXPECT_EQ(GameScreen::OnStartClickedEvent().Count(), 0);
  level.state.SetValue(LevelState::Finish);
  level.state.SetValue(LevelState::GamePlay);
  EXPECT_EQ(started, 1);
  RunFrames(20);
  EXPECT_TRUE(screen->nextButton->button->Interactable());
  flow.level.SetValue(nullptr);
}

// The rule is static and reads only the fake flow, so no screen is shown. The stage type is the
// same in each row: only the phase decides. Cut clears the board, CleanBoard and no phase move on,
// and the other phases swallow the press.
TEST_F(GameScreenTest, NextButtonRule) {
  struct Case {
    std::optional<CuttingBoardLevelStageState> phase;  // nullopt: not the cutting board
    int clears;
    int nexts;
  };
  const Case cases[] = {
      {std::nullopt, 0, 1},
      {CuttingBoardLevelStageState::None, 0, 0},
      {CuttingBoardLevelStageState::SpawnObjects, 0, 0},
      {CuttingBoardLevelStageState::Cut, 1, 0},
      {CuttingBoardLevelStageState::CleanBoard, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase ? static_cast<int>(*c.phase) : -1);
    FakeLevel level;
    FakeStage stage(LevelStageType::CuttingBoardStage);
    stage.phase = c.phase;
    level.stage.SetValue(&stage);
    flow.level.SetValue(&level);
    GameScreen::OnNextButtonClicked();
    EXPECT_EQ(stage.clearCalls, c.clears);
    EXPECT_EQ(level.nextCalls, c.nexts);
    flow.level.SetValue(nullptr);
  }
  // A level without a stage has no phase either, so the press starts the next stage.
  FakeLevel noStage;
  flow.level.SetValue(&noStage);
  GameScreen::OnNextButtonClicked();
  EXPECT_EQ(noStage.nextCalls, 1);
  flow.level.SetValue(nullptr);
  GameScreen::OnNextButtonClicked();  // no level: nothing
}

// Equal sizes of x and y count as vertical, so (1, 1) is Up and (1, -1) Down; x must be the
// larger, as in (2, 1), to give Right or Left. A zero vector is vertical with no upward part and
// gives Down.
TEST(DragDirectionTest, Table) {
  struct Case {
    Vector2 v;
    Direction expected;
  };
  const Case cases[] = {{{1, 1}, Direction::Up},    {{-1, 1}, Direction::Up},
                        {{1, -1}, Direction::Down}, {{0, 0}, Direction::Down},
                        {{2, 1}, Direction::Right}, {{-2, 1}, Direction::Left}};
  for (const Case& c : cases) {
    EXPECT_EQ(UIDraggedActiveArea::GetDragDirection(c.v), c.expected) << c.v.x << "," << c.v.y;
  }
}

}  // namespace
