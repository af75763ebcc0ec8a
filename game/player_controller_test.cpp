/*
 * Tests the route from a touch to a receiver, first the router alone and then with a joystick in
 * front of it. Recorder components write each call they get as a line of text into one shared log,
 * so a test can compare the calls, their arguments and their order in a single check. The router
 * tests raise GameScreenEvents directly. The joystick tests cover its input and snapping maths as
 * plain functions, then bind a real Joystick to the same screen events and press, drag and release
 * it.
 */
#include "game/player_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_screen_events.h"
#include "game/joystick.h"
#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Two fixed decimals make the lines comparable as text, so small rounding differences in the
// floats do not fail a test.
std::string Fmt(const char* what, float x, float y) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s(%.2f,%.2f)", what, x, y);
  return buf;
}

// Records every call as "Name:Call(x,y)" into a shared log.
class Recorder : public platform::Component, public IInteractable, public IJoystickInteractable {
  PLATFORM_COMPONENT(Recorder)

 public:
  Recorder() = default;
  Recorder(const Recorder&) = default;

  void PointerDown(const Vector3& p) override { Add(Fmt("PointerDown", p.x, p.y)); }
  void Drag(const Vector3& p) override { Add(Fmt("Drag", p.x, p.y)); }
  void PointerUp(const Vector3& p) override { Add(Fmt("PointerUp", p.x, p.y)); }
  void JoystickPointerDown(const Vector3& p) override { Add(Fmt("JoystickDown", p.x, p.y)); }
  void JoystickDrag(const Vector2& v) override { Add(Fmt("JoystickDrag", v.x, v.y)); }
  void JoystickPointerUp(const Vector3& v) override { Add(Fmt("JoystickUp", v.x, v.y)); }

  // Not owned: MakeRecorder points it at the fixture's vector. While it is null nothing is
  // recorded, but onCall still runs.
  std::vector<std::string>* log = nullptr;
  std::function<void()> onCall;

 private:
  // The line is logged before onCall runs, so a call that changes the receiver lists is itself
  // still recorded.
  void Add(const std::string& line) {
    if (log) log->push_back(GetGameObject().Name() + ":" + line);
    if (onCall) onCall();
  }
};

class PlayerControllerTest : public platform::EngineFixture {
 protected:
  // The tests raise events without running a frame first, so they count on the controller having
  // subscribed by the end of this constructor.
  PlayerControllerTest() {
    _player = GameObject::Create("player")->AddComponent<PlayerController>();
  }
  Recorder* MakeRecorder(const std::string& name) {
    auto* r = GameObject::Create(name)->AddComponent<Recorder>();
    r->log = &_log;
    return r;
  }

  PlayerController* _player = nullptr;
  std::vector<std::string> _log;
};

TEST_F(PlayerControllerTest, EachScreenEventReachesItsReceiversInListOrder) {
  Recorder* a = MakeRecorder("a");
  Recorder* b = MakeRecorder("b");
  // Recorder implements both interfaces, but this one is registered only as a joystick receiver,
  // so no pointer line may carry its name.
  Recorder* joy = MakeRecorder("j");
  // The null in the middle must be dropped without disturbing the order of a and b.
  _player->AddListeners(std::vector<IInteractable*>{a, nullptr, b});
  _player->AddListeners(std::vector<IJoystickInteractable*>{joy});

  GameScreenEvents::OnPointerDownEvent().Raise({1, 2, 0});
  GameScreenEvents::OnDraggedPositionEvent().Raise({3, 4, 0});
  GameScreenEvents::OnPointerUpEvent().Raise({5, 6, 0});
  GameScreenEvents::OnJoystickDownEvent().Raise({7, 8, 0});
  GameScreenEvents::OnJoystickDragEvent().Raise({0.5f, -0.5f});
  GameScreenEvents::OnJoystickUpEvent().Raise({0.25f, 0.75f, 0});

  EXPECT_EQ(_log, (std::vector<std::string>{
                      "a:PointerDown(1.00,2.00)", "b:PointerDown(1.00,2.00)", "a:Drag(3.00,4.00)",
                      "b:Drag(3.00,4.00)", "a:PointerUp(5.00,6.00)", "b:PointerUp(5.00,6.00)",
                      "j:JoystickDown(7.00,8.00)", "j:JoystickDrag(0.50,-0.50)",
                      "j:JoystickUp(0.25,0.75)"}));
}

// The vector types are spelled out because a bare braced list of Recorder pointers would fit both
// AddListeners overloads and be ambiguous.
TEST_F(PlayerControllerTest, ListOperations) {
  Recorder* a = MakeRecorder("a");
  Recorder* b = MakeRecorder("b");
  _player->AddListeners(std::vector<IInteractable*>{a, b});
  _player->AddListeners(std::vector<IJoystickInteractable*>{a});
  _player->AddListeners(std::vector<IInteractable*>{b});
  EXPECT_EQ(_player->Interactables(), (std::vector<IInteractable*>{b})) << "replaces the list";
  // a is no longer listed at this point, so this also checks that removing an unknown receiver
  // does nothing.
  _player->RemoveListeners(std::vector<IInteractable*>{a, b});
  EXPECT_TRUE(_player->Interactables().empty());
  EXPECT_EQ(_player->JoystickInteractables().size(), 1u) << "the other kind is untouched";
  _player->AddListeners(std::vector<IJoystickInteractable*>{});
  EXPECT_TRUE(_player->JoystickInteractables().empty()) << "an empty array empties the list";
  _player->AddListeners(std::vector<IInteractable*>{a});
  _player->AddListeners(std::vector<IJoystickInteractable*>{a});
  _player->RemoveAllListeners();
  EXPECT_TRUE(_player->Interactables().empty());
  EXPECT_TRUE(_player->JoystickInteractables().empty());
}

TEST_F(PlayerControllerTest, DispatchSurvivesReceiversChangingTheListOrDying) {
  Recorder* a = MakeRecorder("a");
  Recorder* b = MakeRecorder("b");
  Recorder* c = MakeRecorder("c");
  _player->AddListeners(std::vector<IInteractable*>{a, b, c});
  // b is destroyed while still registered, so its entry is in the list when the event is raised. c
  // is alive and misses the event only because a's call empties the list before its turn.
  platform::Destroy(&b->GetGameObject());
  // A stage finishing inside a receiver call empties the lists.
  a->onCall = [this] { _player->RemoveAllListeners(); };
  GameScreenEvents::OnPointerDownEvent().Raise({1, 1, 0});
  EXPECT_EQ(_log, (std::vector<std::string>{"a:PointerDown(1.00,1.00)"}));
  EXPECT_TRUE(_player->Interactables().empty());

  _log.clear();
  _player->AddListeners(std::vector<IInteractable*>{a, c});
  // Left in place, the callback would empty the list again and c would miss the pointer-up.
  a->onCall = nullptr;
  RunFrames(1);  // b is gone for good
  GameScreenEvents::OnPointerUpEvent().Raise({2, 2, 0});
  EXPECT_EQ(_log, (std::vector<std::string>{"a:PointerUp(2.00,2.00)", "c:PointerUp(2.00,2.00)"}));
}

TEST_F(PlayerControllerTest, StopsListeningWhenRemoved) {
  Recorder* a = MakeRecorder("a");
  _player->AddListeners(std::vector<IInteractable*>{a});
  platform::Destroy(&_player->GetGameObject());
  // Lets the destruction finish before the event is raised.
  RunFrames(1);
  GameScreenEvents::OnPointerDownEvent().Raise({1, 1, 0});
  EXPECT_TRUE(_log.empty());
  // The empty log alone could also come from an empty receiver list; this checks that the
  // subscription itself has ended.
  EXPECT_TRUE(GameScreenEvents::OnPointerDownEvent().Empty());
}

// ---- the joystick ----

TEST(JoystickMathsTest, InputOfAPointer) {
  const Vector2 centre(100, 100);
  const Vector2 radius(50, 50);
  // The expected input is the pointer's offset from the centre divided by radius x scale: 125 -
  // 100 = 25, and 25 / 50 = 0.5. With scale 2 an offset of 50 gives 50 / 100 = 0.5. Longer vectors
  // are cut to length 1, so (2, 2) becomes (0.70711, 0.70711). An offset of 5 gives 0.1, which
  // falls inside the 0.2 dead zone, while 15 gives 0.3 and is kept unscaled. A zero radius or
  // scale must give zero, not an infinite input.
  const struct Case {
    const char* name;
    Vector2 pointer;
    Vector2 radius;
    float scale;
    AxisOptions axis;
    float deadZone;
    Vector2 expected;
  } cases[] = {
      {"inside", {125, 100}, radius, 1, AxisOptions::Both, 0, {0.5f, 0}},
      {"diagonal", {110, 120}, radius, 1, AxisOptions::Both, 0, {0.2f, 0.4f}},
      {"beyond the edge is unit length", {200, 100}, radius, 1, AxisOptions::Both, 0, {1, 0}},
      {"beyond diagonally", {200, 200}, radius, 1, AxisOptions::Both, 0, {0.70711f, 0.70711f}},
      {"canvas scale", {150, 100}, radius, 2, AxisOptions::Both, 0, {0.5f, 0}},
      {"dead zone", {105, 100}, radius, 1, AxisOptions::Both, 0.2f, {0, 0}},
      {"above the dead zone", {115, 100}, radius, 1, AxisOptions::Both, 0.2f, {0.3f, 0}},
      {"horizontal only", {110, 120}, radius, 1, AxisOptions::Horizontal, 0, {0.2f, 0}},
      {"vertical only", {110, 120}, radius, 1, AxisOptions::Vertical, 0, {0, 0.4f}},
      {"zero radius", {110, 120}, {0, 0}, 1, AxisOptions::Both, 0, {0, 0}},
      {"zero canvas scale", {110, 120}, radius, 0, AxisOptions::Both, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 v =
        Joystick::ComputeInput(c.pointer, centre, c.radius, c.scale, c.axis, c.deadZone);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
  }
}

TEST(JoystickMathsTest, Snapping) {
  // The vectors are (sin a, cos a) for an angle a measured from up, which is why x is the small
  // part near up.
  const Vector2 at30(0.5f, 0.8660254f);    // 30 degrees from up
  const Vector2 at10(0.17365f, 0.98481f);  // 10 degrees from up
  const Vector2 right(1, 0);
  const Vector2 at80(0.98481f, 0.17365f);
  // In each case value is the component of input on the snapped axis. With both axes on, a
  // component becomes a full 1 or -1 unless the stick points almost along the other axis, where it
  // becomes 0. With a single axis only the sign counts, so 0.1 gives 1.
  const struct Case {
    const char* name;
    float value;
    AxisOptions snapAxis;
    AxisOptions options;
    Vector2 input;
    float expected;
  } cases[] = {
      {"x at 30 degrees", at30.x, AxisOptions::Horizontal, AxisOptions::Both, at30, 1},
      {"y at 30 degrees", at30.y, AxisOptions::Vertical, AxisOptions::Both, at30, 1},
      {"x near up", at10.x, AxisOptions::Horizontal, AxisOptions::Both, at10, 0},
      {"y at 80 degrees", at80.y, AxisOptions::Vertical, AxisOptions::Both, at80, 0},
      {"y pointing right", 0, AxisOptions::Vertical, AxisOptions::Both, right, 0},
      {"x left at 30 degrees",
       -0.5f,
       AxisOptions::Horizontal,
       AxisOptions::Both,
       {-0.5f, 0.866f},
       -1},
      {"single axis positive",
       0.1f,
       AxisOptions::Horizontal,
       AxisOptions::Horizontal,
       {0.1f, 0},
       1},
      {"single axis negative", -0.1f, AxisOptions::Vertical, AxisOptions::Vertical, {0, -0.1f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exact comparison works here because a snapped result is a whole -1, 0 or 1.
    EXPECT_EQ(Joystick::SnapFloat(c.value, c.snapAxis, c.options, c.input), c.expected);
  }
}

// Puts a joystick on a canvas in front of the inherited player, so a simulated touch passes
// through the joystick's events, the screen events and the router before it reaches a recorder.
class JoystickTest : public PlayerControllerTest {
 protected:
  JoystickTest() {
    GameObject* root = GameObject::Create("canvas");
    root->AddComponent<platform::Canvas>();
    GameObject* area = GameObject::Create("joystick", &root->GetTransform());
    area->AddComponent<platform::RectTransform>();
    GameObject* bg = GameObject::Create("background", &area->GetTransform());
    _background = bg->AddComponent<platform::RectTransform>();
    // A side of 100 means a radius of 50, so an offset of 25 from the centre reads as an input of
    // 0.5.
    _background->SetSizeDelta({100, 100});
    GameObject* knob = GameObject::Create("handle", &bg->GetTransform());
    _handle = knob->AddComponent<platform::RectTransform>();
    _joystick = area->AddComponent<Joystick>();
    _joystick->background = _background;
    _joystick->handle = _handle;
    // The cooking screen's binding, one to one.
    _joystick->onPointerDownEvent.Add(
        [](const Vector3& p) { GameScreenEvents::OnPointerDownEvent().Raise(p); });
    _joystick->draggedPositionEvent.Add(
        [](const Vector3& p) { GameScreenEvents::OnDraggedPositionEvent().Raise(p); });
    _joystick->onPointerUpEvent.Add(
        [](const Vector3& p) { GameScreenEvents::OnPointerUpEvent().Raise(p); });
    _joystick->onJoystickPointerDownEvent.Add(
        [](const Vector3& p) { GameScreenEvents::OnJoystickDownEvent().Raise(p); });
    _joystick->onJoystickPointerUpEvent.Add(
        [](const Vector3& v) { GameScreenEvents::OnJoystickUpEvent().Raise(v); });
    _joystick->onJoystickPointerDragEvent.Add(
        [](const Vector2& v) { GameScreenEvents::OnJoystickDragEvent().Raise(v); });
    RunFrames(1);
    // The centre is measured from the background itself, so the offsets given to At hold wherever
    // the canvas places it.
    _centre = platform::RectTransformUtility::WorldToScreenPoint(
        nullptr, _background->GetTransform().Position());
  }
  platform::PointerEventData At(Vector2 offset) {
    platform::PointerEventData d;
    d.position = _centre + offset;
    return d;
  }

  platform::RectTransform* _background = nullptr;
  platform::RectTransform* _handle = nullptr;
  Joystick* _joystick = nullptr;
  Vector2 _centre;
};

TEST_F(JoystickTest, PressAndReleaseReachTheReceiversInOrder) {
  Recorder* r = MakeRecorder("r");
  _player->AddListeners(std::vector<IInteractable*>{r});
  _player->AddListeners(std::vector<IJoystickInteractable*>{r});
  auto press = At({25, 0});
  _joystick->OnPointerDown(press);
  auto release = At({25, 0});
  _joystick->OnPointerUp(release);
  const float px = _centre.x + 25;
  const float py = _centre.y;
  // A press gives both drags before the two downs, and a release gives one more Drag before the
  // two ups. JoystickUp still carries the 0.5 input, so it has to be raised before the input and
  // the handle go back to zero, which the checks below confirm.
  EXPECT_EQ(_log, (std::vector<std::string>{
                      "r:" + Fmt("JoystickDrag", 0.5f, 0), "r:" + Fmt("Drag", px, py),
                      "r:" + Fmt("JoystickDown", px, py), "r:" + Fmt("PointerDown", px, py),
                      "r:" + Fmt("Drag", px, py), "r:" + Fmt("JoystickUp", 0.5f, 0),
                      "r:" + Fmt("PointerUp", px, py)}));
  EXPECT_EQ(_joystick->Input(), Vector2::Zero);
  EXPECT_EQ(_handle->AnchoredPosition(), Vector2::Zero);
}

TEST_F(JoystickTest, HandleStopsAtTheHandleRange) {
  // A negative range is stored as its absolute value.
  _joystick->SetHandleRange(-0.5f);
  EXPECT_FLOAT_EQ(_joystick->HandleRange(), 0.5f);
  auto drag = At({0, 400});
  _joystick->OnDrag(drag);
  EXPECT_NEAR(_joystick->Input().y, 1.0f, 1e-5f);
  // The offset of 400 is far outside the radius, so the input stops at 1 and the handle at 1 x 50
  // x 0.5 = 25.
  EXPECT_NEAR(_handle->AnchoredPosition().y, 25.0f, 1e-3f);
}

TEST_F(JoystickTest, SnappedDirection) {
  _joystick->snapX = _joystick->snapY = true;
  // The raw input is about (0.3, 0.52). Both parts snap to 1, and the resulting direction is not
  // brought back to unit length.
  auto drag = At({15, 26});  // about 30 degrees from up
  _joystick->OnDrag(drag);
  EXPECT_EQ(_joystick->Direction(), Vector2(1, 1));
}

TEST_F(PlayerControllerTest, JoystickOutsideACanvasIsLogged) {
  // The capture starts before the joystick exists, so the error is caught whether it is logged on
  // creation or in the first frame. This test uses the base fixture because it must have no
  // canvas.
  platform::LogCapture log;
  GameObject::Create("loose")->AddComponent<Joystick>();
  RunFrames(1);
  EXPECT_EQ(log.Count(platform::LogLevel::kError, Joystick::NO_CANVAS_ERROR), 1);
}

}  // namespace
