/*
 * Checks which element a screen point hits and which pointer events the elements then receive.
 * Each test places images on the fixture's canvas, simulates a finger with Down, MoveTo and Up,
 * and compares the result with the hit target or with the "Event:object" strings that recorders
 * write. All recorders of a test append to one log, so a comparison covers the order of events
 * across elements as well as their presence. Positions are given in canvas units around the centre
 * and pass through Screen() before use.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/mask.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_test_util.h"

namespace platform {
namespace {

using testing::PointerLog;

class EventSystemTest : public testing::UiFixture {
 protected:
  // Puts a recorder on the image's own object and points it at the fixture's log. The recorder is
  // returned because it also keeps the full event records, which the log strings leave out.
  PointerLog* Logged(Image* image) {
    auto* p = image->GetGameObject().AddComponent<PointerLog>();
    p->log = &log;
    return p;
  }
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, TopMostTargetByCanvasOrderThenSiblingOrder) {
  Image* back = MakeImage("back", {0, 0}, {300, 300});
  Image* front = MakeImage("front", {0, 0}, {100, 100});
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), front);
  // `front` reaches only 50 to each side of the centre and `back` reaches 150, so x = 120 lies in
  // `back` alone.
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({120, 0})), back);
  // Only the sibling order changes here. Both rectangles still cover the centre, so the new result
  // comes from drawing order.
  front->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), back);
  // A child draws over its parent.
  Image* child = MakeImage("child", {0, 0}, {20, 20}, &back->GetTransform());
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), child);
  // Not a raycast target, or under a group that lets rays through: skipped.
  child->SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), back);
  // The group sits on `back` but also covers its child, so `front` is the one target left at the
  // centre.
  back->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), front);
  // A canvas with a higher sort order wins whatever its hierarchy.
  GameObject* popupRoot = GameObject::Create("popup canvas");
  auto* popup = popupRoot->AddComponent<Canvas>();
  popup->SetSortOrder(5);
  Image* dialog = MakeImage("dialog", {0, 0}, {50, 50}, &popupRoot->GetTransform());
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), dialog);
  // Below the main canvas the dialog loses to `front`, although it was created later. `back` is
  // still out of play because of its group.
  popup->SetSortOrder(-1);
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), front);
}

TEST_F(EventSystemTest, AnImageScaledToNothingTakesNoTouches) {
  Image* back = MakeImage("back", {0, 0}, {600, 600});
  Image* popped = MakeImage("popped", {0, -200}, {100, 100});
  popped->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  // The centre is tested as well as the image's own place: inverting a zero scale would send every
  // point to the pivot, and `popped` would then take touches all over the screen.
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, 0})), back);
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, -200})), back);
  popped->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({0, -200})), popped);
}

TEST_F(EventSystemTest, MaskClipsHitsUntilSwitchedOff) {
  Image* viewport = MakeImage("viewport", {0, 0}, {100, 100});
  // With its own hits off, the viewport shows that a mask clips its children even when its graphic
  // is no raycast target.
  viewport->SetRaycastTarget(false);
  // The cell covers x from 110 to 190, wholly outside the viewport's -50 to 50, so the mask alone
  // decides whether it can be hit.
  Image* cell = MakeImage("cell", {150, 0}, {80, 80}, &viewport->GetTransform());
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({150, 0})), cell);
  auto* mask = viewport->GetGameObject().AddComponent<Mask>();
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({150, 0})), nullptr);
  mask->SetEnabled(false);
  EXPECT_EQ(EventSystem::RaycastTopMost(Screen({150, 0})), cell);
}

TEST_F(EventSystemTest, ClickOnlyOnReleaseInsideThePressedElement) {
  Image* a = MakeImage("a", {-200, 0}, {100, 100});
  Image* b = MakeImage("b", {200, 0}, {100, 100});
  Logged(a);
  Logged(b);
  struct Case {
    Vector2 press, release;
    std::vector<std::string> expected;
  };
  // The first release is about 5.8 pixels from its press, under the default threshold of 10, so it
  // stays a tap. The second jumps 400 pixels with no MoveTo between, so Up itself has to deliver
  // the drag events before the release. `b` logs nothing in either of the last two cases, since a
  // release alone gives an element no event.
  const Case cases[] = {
      {{-200, 0}, {-195, 3}, {"Down:a", "Up:a", "Click:a"}},
      {{-200, 0}, {200, 0}, {"Down:a", "BeginDrag:a", "Drag:a", "Up:a", "EndDrag:a"}},
      {{0, 0}, {200, 0}, {}},  // pressed on nothing
  };
  for (const Case& c : cases) {
    log.clear();
    Down(Screen(c.press));
    Up(Screen(c.release));
    EXPECT_EQ(log, c.expected);
  }
  // Dragged out and back in: no click after a drag either.
  log.clear();
  Down(Screen({-200, 0}));
  MoveTo(Screen({0, 0}));
  Up(Screen({-200, 0}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Click:a"), 0);
}

TEST_F(EventSystemTest, DragThresholdAndPositions) {
  Image* area = MakeImage("area", {0, 0}, {600, 600});
  PointerLog* rec = Logged(area);
  events->SetDragThreshold(10);
  Down(Screen({0, 0}));
  MoveTo(Screen({6, 0}));  // under the threshold: a tap
  Up(Screen({6, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"Down:area", "Up:area", "Click:area"}));

  log.clear();
  // Both records are emptied together so that the indices used below count from the second press.
  rec->events.clear();
  Down(Screen({0, 0}));
  MoveTo(Screen({30, 0}));
  MoveTo(Screen({60, 10}));
  Up(Screen({60, 10}));
  // The first move past the threshold yields BeginDrag and Drag together, the second one more
  // Drag. The release at an unchanged position adds none.
  EXPECT_EQ(log, (std::vector<std::string>{"Down:area", "BeginDrag:area", "Drag:area", "Drag:area",
                                           "Up:area", "EndDrag:area"}));
  const PointerEventData& last = rec->events.back();
  EXPECT_EQ(last.pressPosition, Screen({0, 0}));
  EXPECT_EQ(last.position, Screen({60, 10}));
  // Index 3 is the second Drag. Its delta runs from the previous move, (60, 10) - (30, 0) = (30,
  // 10), not from the press.
  EXPECT_EQ(rec->events[3].delta, Vector2(30, 10));
}

TEST_F(EventSystemTest, SwitchedOffMidPressCancelsThePress) {
  Image* img = MakeImage("button", {0, 0}, {100, 100});
  auto* button = img->GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  // The recorder shares the object with the Button, and both receive the same events.
  Logged(img);
  Down(Screen({0, 0}));
  MoveTo(Screen({40, 0}));  // dragging too
  EXPECT_TRUE(button->IsPressed());
  // The cancel must be finished when SetEnabled returns: the checks below run with no frame in
  // between.
  events->SetEnabled(false);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(log, (std::vector<std::string>{"Down:button", "BeginDrag:button", "Drag:button",
                                           "Up:button", "EndDrag:button"}));
  log.clear();
  // The finger lifts after the cancel has already sent the up, so a second one must not arrive.
  Up(Screen({0, 0}));
  EXPECT_TRUE(log.empty());
  // Switched on again while a finger is down: that finger is not a press.
  Down(Screen({0, 0}));
  events->SetEnabled(true);
  Up(Screen({0, 0}));
  Down(Screen({0, 0}));
  events->SetEnabled(false);
  events->SetEnabled(true);
  // A move of one pixel stays under the drag threshold, so the missing click is due to the dropped
  // press and not to a drag.
  MoveTo(Screen({1, 0}));
  Up(Screen({1, 0}));
  EXPECT_EQ(clicks, 0);
  // A normal tap clicks.
  Down(Screen({0, 0}));
  Up(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonNotInteractableAndSliderFollowsPointer) {
  Image* img = MakeImage("button", {-300, 0}, {100, 100});
  auto* button = img->GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  button->SetInteractable(false);
  Down(Screen({-300, 0}));
  Up(Screen({-300, 0}));
  // The button's own switch goes back on, which leaves the CanvasGroup as the sole reason for the
  // second tap to fail.
  button->SetInteractable(true);
  img->GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
  Down(Screen({-300, 0}));
  Up(Screen({-300, 0}));
  EXPECT_EQ(clicks, 0);

  // The track covers x from 100 to 300, so a press at 150 gives (150 - 100) / 200 = 0.25, and 400
  // would give 1.5 before clamping.
  Image* track = MakeImage("slider", {200, 0}, {200, 40});
  auto* slider = track->GetGameObject().AddComponent<Slider>();
  std::vector<float> seen;
  slider->OnValueChanged.Add([&](float v) { seen.push_back(v); });
  Down(Screen({150, 0}));  // a quarter across
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  MoveTo(Screen({400, 0}));  // past the end: clamped
  EXPECT_EQ(slider->Value(), 1.0f);
  Up(Screen({400, 0}));
  // One notification for the press and one for the move; the release at the same place changes no
  // value and sends none.
  EXPECT_EQ(seen.size(), 2u);
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace platform
