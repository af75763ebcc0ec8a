/*
 * Tests gesture judging, the countdown, listener clean-up and the building and reading of event
 * lists. Most tests make an event, attach the fixture's recorder and send pointer input or run
 * frames, then compare the recorded words with the expected order. Whether the recorder is
 * attached before or after StartEvent decides if "start" shows up.
 */
#include "stages/qte/quick_time_event.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/device.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "stages/qte/quick_time_events.h"

namespace {

using platform::Vector3;

class QuickTimeEventTest : public platform::EngineFixture {
 protected:
  // Each call makes a new object, so events in one test share no timer or listeners.
  template <class T>
  T* Make() {
    return platform::GameObject::Create("qte")->AddComponent<T>();
  }

  // Records "start", "complete" and "fail" in order.
  void Watch(QuickTimeEvent* e) {
    // Start listeners are dropped once raised, so attaching after StartEvent records results only.
    e->OnStartEvent().Add([this] { log += "start "; });
    e->OnCompleteEvent().Add([this] { log += "complete "; });
    e->OnFailEvent().Add([this] { log += "fail "; });
  }

  std::string log;
};

TEST_F(QuickTimeEventTest, SwipeJudgingTable) {
  const platform::IDevice& device = platform::Device::Get();
  // The 0.15 mirrors the default swipeDistancePercent of 15; changing that default means changing
  // it here and in the start input test.
  const float h = static_cast<float>(device.ScreenHeight()) * 0.15f;
  const float w = static_cast<float>(device.ScreenWidth()) * 0.15f;
  // The left swipe case needs a move just past w to stay within h. On a 1080 x 1920 screen that is
  // 163 against 288.
  ASSERT_LT(w, h) << "a portrait screen";
  enum Kind { Up, Right, Left, Down };
  struct Case {
    const char* why;
    Kind kind;
    float dx, dy;
    const char* expected;
  };
  // Offsets run from the press to the release, with positive y upward. An empty expectation means
  // the move was too short to be judged.
  const Case cases[] = {
      {"exactly the distance is a tap, not judged", Up, 0.0f, h, ""},
      {"just past the distance completes", Up, 0.0f, h + 1.0f, "complete "},
      {"a diagonal with |dx| = |dy| is vertical", Up, h + 5.0f, h + 5.0f, "complete "},
      {"a down swipe fails an up event", Up, 0.0f, -h - 1.0f, "fail "},
      {"the right swipe uses the width", Right, w + 1.0f, 0.0f, "complete "},
      {"a left swipe fails a right event", Right, -h - 1.0f, 0.0f, "fail "},
      {"the left swipe uses the height: a width-long one is a tap", Left, -w - 1.0f, 0.0f, ""},
      {"a height-long left swipe completes", Left, -h - 1.0f, 0.0f, "complete "},
      {"down", Down, 0.0f, -h - 1.0f, "complete "},
      {"up fails a down event", Down, 0.0f, h + 1.0f, "fail "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QuickTimeEvent* e = nullptr;
    switch (c.kind) {
      case Up:
        e = Make<SwipeUpQuickTimeEvent>();
        break;
      case Right:
        e = Make<SwipeRightQuickTimeEvent>();
        break;
      case Left:
        e = Make<SwipeLeftQuickTimeEvent>();
        break;
      case Down:
        e = Make<SwipeDownQuickTimeEvent>();
        break;
    }
    // All cases share the fixture's log, so the words of the previous case must go first.
    log.clear();
    e->StartEvent(5.0f);
    // Attached after the start, so the log holds only the result that the table lists.
    Watch(e);
    const Vector3 from{500.0f, 900.0f, 0.0f};
    e->PointerDown(from);
    // Halfway drags must not move the measuring point: if they did, only about half the distance
    // would remain at release and the completing cases would read as taps.
    e->Drag({from.x + c.dx * 0.5f, from.y + c.dy * 0.5f, 0.0f});
    e->PointerUp({from.x + c.dx, from.y + c.dy, 0.0f});
    EXPECT_EQ(log, c.expected);
    // A judged event has stopped, while a tap on a swipe event leaves it running.
    EXPECT_EQ(e->IsRunning(), std::string(c.expected).empty());
  }
}

TEST_F(QuickTimeEventTest, ResultDropsTheOtherListenersAndStopsTheStep) {
  auto* e = Make<SwipeRightQuickTimeEvent>();
  Watch(e);
  e->StartEvent(1.0f);
  EXPECT_EQ(log, "start ");
  e->PointerDown({0, 0, 0});
  // A long move to the left, the wrong direction for this event.
  e->PointerUp({-1000, 0, 0});
  EXPECT_EQ(log, "start fail ");
  EXPECT_FALSE(e->IsRunning());
  // The failure also removes the complete listener, though it was not raised.
  EXPECT_EQ(e->OnCompleteEvent().Count(), 0);
  // 120 frames are about 2 s, twice the event's duration, so a step still alive would have passed
  // its limit.
  RunFrames(120);
  EXPECT_EQ(log, "start fail ") << "a failed event never times out again";
}

TEST_F(QuickTimeEventTest, TapCompletesOnThePressAlone) {
  auto* e = Make<TapQuickTimeEvent>();
  Watch(e);
  e->StartEvent(1.0f);
  e->PointerDown({1, 2, 0});
  // The release is far from the press to show that movement has no effect on a tap.
  e->PointerUp({900, 2, 0});
  EXPECT_EQ(log, "start complete ");
}

TEST_F(QuickTimeEventTest, InputToAnEventNeverStartedStillJudges) {
  auto* e = Make<TapQuickTimeEvent>();
  Watch(e);
  // No StartEvent comes before this press, and the result is still raised.
  e->PointerDown({1, 2, 0});
  EXPECT_EQ(log, "complete ");
}

TEST_F(QuickTimeEventTest, FirstStepComesOnTheNextFrameAndTimesOut) {
  // A 0 s event: the start frame runs no step; the first step, on the next frame, fails it.
  auto* zero = Make<TapQuickTimeEvent>();
  Watch(zero);
  zero->StartEvent(0.0f);
  EXPECT_EQ(log, "start ");
  RunFrames(1);
  EXPECT_EQ(log, "start fail ");

  // Half the duration reads 0.5 on the relative timer, and it is not clamped above 1.
  log.clear();
  auto* e = Make<TapQuickTimeEvent>();
  // Starts at a value the timer cannot give, so a missing update would show.
  float relative = -1.0f;
  auto sub = e->EventRelativeTimer().Subscribe([&](const float& v) { relative = v; });
  e->StartEvent(1.0f);
  RunFrames(30);  // 30 steps of 1/60 s
  EXPECT_NEAR(relative, 0.5f, 1e-4f);
  EXPECT_TRUE(e->IsRunning());
  Watch(e);
  // With the 30 frames before, this makes 70. About 60 bring the timer to 1 s and a following step
  // fails the event.
  RunFrames(40);
  EXPECT_EQ(log, "fail ");
  EXPECT_GE(relative, 1.0f);
  // The subscription's callback refers to a local variable, so it is ended before that variable
  // goes away.
  sub.Dispose();
}

TEST_F(QuickTimeEventTest, StopRaisesNothingAndDropsEveryListener) {
  auto* e = Make<TapQuickTimeEvent>();
  e->StartEvent(0.1f);
  Watch(e);
  e->StopEvent();
  // 20 frames are about 0.33 s, well past the 0.1 s duration, so a timeout would have come by now.
  RunFrames(20);
  // A press would normally complete a tap; nothing is recorded because stopping removed the
  // listener.
  e->PointerDown({0, 0, 0});
  EXPECT_EQ(log, "");
}

TEST_F(QuickTimeEventTest, StartInputMeasuresASwipeAlreadyUnderWay) {
  auto* e = Make<SwipeUpQuickTimeEvent>();
  const float h = static_cast<float>(platform::Device::Get().ScreenHeight()) * 0.15f;
  Watch(e);
  // Replaces the press: the release is measured from y = 100 and lies one unit past the needed
  // distance.
  e->SetStartInput({0, 100, 0});
  e->PointerUp({0, 100 + h + 1.0f, 0});
  EXPECT_EQ(log, "complete ");
}

TEST_F(QuickTimeEventTest, InfosComeFromTheFirstTemplateOfEachKindAndSkipUnknownKinds) {
  platform::GameObject* parent = platform::GameObject::Create("controller");
  auto* tap = Make<TapQuickTimeEvent>();
  auto* up = Make<SwipeUpQuickTimeEvent>();
  auto* tap2 = Make<TapQuickTimeEvent>();
  std::vector<platform::Handle<QuickTimeEvent>> templates{tap, up, tap2};
  // The swipe down has no template and is left out, so three descriptions give two infos. Their
  // order follows this list, not the templates, which begin with a tap.
  const std::vector<QuickTimeEventDesc> descs{{QuickTimeEventType::SwipeUp, 1.0f, 2.0f},
                                              {QuickTimeEventType::SwipeDown, 1.0f, 1.0f},
                                              {QuickTimeEventType::Tap, 0.5f, 1.0f}};
  const auto infos = BuildQuickTimeEventInfos(templates, descs, &parent->GetTransform());
  // A fatal check, because the lines below index both entries.
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].quickTimeEvent.Get()->EventType(), QuickTimeEventType::SwipeUp);
  EXPECT_FLOAT_EQ(infos[0].delay, 1.0f);
  EXPECT_FLOAT_EQ(infos[0].duration, 2.0f);
  EXPECT_EQ(infos[1].quickTimeEvent.Get()->EventType(), QuickTimeEventType::Tap);
  EXPECT_NE(infos[1].quickTimeEvent.Get(), tap) << "an instance, not the template";
  EXPECT_EQ(infos[1].quickTimeEvent.Get()->GetTransform().Parent(), &parent->GetTransform());
}

TEST_F(QuickTimeEventTest, PresetsReadFromDesignData) {
  // The same key names both the outer list of presets and the list inside each preset. Type 5 is
  // Tap in QuickTimeEventType.
  const auto json = platform::Json::parse(R"({"quickTimeEventsPairsPresets": [
      {"quickTimeEventsPairsPresets": [{"quickTimeEvent": {"quickTimeEventType": 5,
        "delay": 0.5, "duration": 1}, "releaseInTimeEventDesc": {"generalDuration": 2,
        "correctTimeDelay": 0.5, "correctTimeDuration": 0.5, "minThreshold": 0.1}}]}]})");
  QuickTimeEventsPairs pairs;
  from_json(json, pairs);
  ASSERT_EQ(pairs.QuickTimeEventsPairsPresets().size(), 1u);
  const auto& desc = pairs.QuickTimeEventsPairsPresets()[0].quickTimeEventsPairsPresets.at(0);
  EXPECT_EQ(desc.quickTimeEvent.quickTimeEventType, QuickTimeEventType::Tap);
  EXPECT_FLOAT_EQ(desc.releaseInTimeEventDesc.generalDuration, 2.0f);
  platform::Json written;
  to_json(written, pairs);
  QuickTimeEventsPairs again;
  // Reads the written form into a new object, so the threshold can only come from what to_json
  // produced.
  from_json(written, again);
  EXPECT_FLOAT_EQ(again.QuickTimeEventsPairsPresets()[0]
                      .quickTimeEventsPairsPresets[0]
                      .releaseInTimeEventDesc.minThreshold,
                  0.1f);
}

}  // namespace
