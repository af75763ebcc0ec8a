/*
 * Runs the Animator through engine frames with a two-state controller: a looping Idle and a
 * one-shot Unload that carries one event. A sink component on the same object records what arrives
 * and when. The tests follow a trigger through transition, event and return, then check parameter
 * access, Play and cloning.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

// Found by the Animator through its AnimationEventReceiver base, so it has to sit on the same
// object.
class EventSink : public Component, public AnimationEventReceiver {
  PLATFORM_COMPONENT(EventSink)

 public:
  EventSink() = default;
  EventSink(const EventSink&) = default;
  void OnAnimationEvent(const AnimationEvent& e) override {
    received.push_back(e.stringParameter);
    // The clock has already advanced when events fire, so this is the time at the end of the step,
    // not the event's own time. owner must be set before the first event.
    times.push_back(owner->NormalizedTime());
  }
  std::vector<std::string> received;
  std::vector<float> times;
  Animator* owner = nullptr;
};

// The trigger and a state are both called Unload; they do not clash because parameters and states
// are looked up separately.
std::shared_ptr<AnimatorController> BlenderController() {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip unload{"Unload", 1.0f, false, {}};
  unload.events.push_back({0.6f, "OnStringEvent", "UnloadAnimationFinish"});
  c->AddParameter("Unload", AnimatorParameterType::kTrigger)
      .AddParameter("Speed", AnimatorParameterType::kFloat, 1.0f)
      .AddState("Idle", AnimationClip{"Idle", 1.0f, true, {}})
      .AddState("Unload", unload)
      .AddTransition({"Idle", "Unload", {{AnimatorConditionMode::kIf, "Unload"}}})
      .AddTransition({"Unload", "Idle", {}, true, 1.0f});
  return c;
}

class AnimatorTest : public EngineFixture {};

TEST_F(AnimatorTest, TriggerRunsClipAndFiresItsEventOnceAtItsTime) {
  GameObject* o = GameObject::Create("blender");
  auto* animator = o->AddComponent<Animator>();
  auto* sink = o->AddComponent<EventSink>();
  sink->owner = animator;
  animator->SetController(BlenderController());
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  // Idle has no events and its only transition waits for the trigger, so nothing may arrive.
  RunFrames(5, 0.1f);
  EXPECT_TRUE(sink->received.empty());

  animator->SetTrigger(Animator::StringToHash("Unload"));
  // This frame still advances Idle and then enters Unload at time 0, so Unload's clock starts with
  // the following frame.
  RunFrames(1, 0.1f);  // the transition is taken
  EXPECT_EQ(animator->CurrentStateName(), "Unload");
  EXPECT_FALSE(animator->GetBool("Unload"));  // consumed
  RunFrames(5, 0.1f);
  EXPECT_TRUE(sink->received.empty());  // 0.5 s in
  RunFrames(1, 0.1f);
  ASSERT_EQ(sink->received, std::vector<std::string>{"UnloadAnimationFinish"});
  EXPECT_NEAR(sink->times[0], 0.6f, 1e-4f);
  // Unload passes 1.0 s about four frames in and returns to Idle; the frames left over show that
  // the event does not repeat.
  RunFrames(10, 0.1f);
  EXPECT_EQ(sink->received.size(), 1u);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");  // back after the exit time
}

TEST_F(AnimatorTest, ParametersByNameAndHashAndUnknownNames) {
  LogCapture capture;
  GameObject* o = GameObject::Create("a");
  auto* animator = o->AddComponent<Animator>();
  animator->SetController(BlenderController());
  EXPECT_EQ(animator->GetFloat("Speed"), 1.0f);
  animator->SetFloat(Animator::StringToHash("Speed"), 2.5f);
  EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
  animator->SetBool("Missing", true);
  // Only the setter warns; reading an unknown parameter returns a default silently.
  EXPECT_EQ(capture.Count(LogLevel::kWarning, "no parameter"), 1);
  animator->Play("Unload", 0.5f);
  EXPECT_EQ(animator->CurrentStateName(), "Unload");
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6f);
  // A clone shares the controller and starts in its default state.
  GameObject* clone = Instantiate(*o);
  // The original is in Unload at this point, so Idle shows that playback state was not copied.
  EXPECT_EQ(clone->GetComponent<Animator>()->CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace platform
