/*
 * Checks which component steps run, in what order and how often, as objects are created,
 * activated, disabled and ticked. Probes append "label.Step" strings to the fixture's log, and a
 * test compares the whole log or counts one entry after running frames. Clearing the log partway
 * drops the setup steps, so the order of clear and RunFrames matters. Errors are checked through a
 * LogCapture instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/test_probe.h"

namespace platform {
namespace {

using testing::Faulty;
using testing::Probe;
using Log = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
 protected:
  Log log;
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectCreatesAtOnceAndFirstFrameComesNextFrame) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>(&log, "a");
  EXPECT_EQ(log, (Log{"a.OnCreate", "a.OnActivate"}));
  log.clear();
  RunFrames(2);
  // 1/60 s frames against 0.02 s steps: the first step falls in the second frame.
  EXPECT_EQ(log, (Log{"a.OnFirstFrame", "a.Tick", "a.LateTick", "a.PhysicsTick", "a.Tick",
                      "a.LateTick"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
  GameObject* parent = GameObject::Create("P");
  // The child keeps its own active flag set but is inactive in the hierarchy, which is enough to
  // hold back its creation.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", &parent->GetTransform());
  auto* probe = child->AddComponent<Probe>(&log, "c");
  RunFrames(1);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(probe->IsCreated());
  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"c.OnCreate", "c.OnActivate"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Creation happens once in a lifetime, while two activations and one deactivation match the on,
  // off, on sequence.
  EXPECT_EQ(Probe::Count(log, "c.OnCreate"), 1);
  EXPECT_EQ(Probe::Count(log, "c.OnDeactivate"), 1);
  EXPECT_EQ(Probe::Count(log, "c.OnActivate"), 2);
}

TEST_F(LifecycleTest, EnabledIsSeparateFromActive) {
  GameObject* go = GameObject::Create("A");
  // Disabled before it is attached: AddComponent runs OnActivate at once for an enabled component,
  // so disabling it afterwards would be too late.
  auto disabled = std::make_unique<Probe>(&log, "a");
  disabled->SetEnabled(false);
  Probe* probe = static_cast<Probe*>(go->AddComponent(std::move(disabled)));
  EXPECT_EQ(log, (Log{"a.OnCreate"}));  // creation runs for a disabled component
  RunFrames(1);
  // OnFirstFrame waits for the component to be enabled, not just created.
  EXPECT_EQ(log.size(), 1u);
  probe->SetEnabled(true);
  // Frame time adds up while the probe is disabled: two frames make 0.0333 s, so the first 0.02 s
  // physics step falls in this one.
  RunFrames(1);
  EXPECT_EQ(log, (Log{"a.OnCreate", "a.OnActivate", "a.OnFirstFrame", "a.PhysicsTick", "a.Tick",
                      "a.LateTick"}));
  log.clear();
  go->SetActive(false);
  RunFrames(1);
  EXPECT_EQ(log, (Log{"a.OnDeactivate"}));
  EXPECT_FALSE(probe->IsActiveAndEnabled());
  // Deactivating the object leaves the component's own flag alone, so it can resume when the
  // object is activated again.
  EXPECT_TRUE(probe->Enabled());
}

TEST_F(LifecycleTest, TicksRunInCreationOrder) {
  GameObject* b = GameObject::Create("B");
  GameObject* a = GameObject::Create("A");
  b->AddComponent<Probe>(&log, "first");
  a->AddComponent<Probe>(&log, "second");
  // Interleaved on purpose: walking object by object would give first, third, second, so the
  // expected order can only come from component creation.
  b->AddComponent<Probe>(&log, "third");
  // Uses up the OnFirstFrame steps, leaving only ticks for the frame under test.
  RunFrames(1);
  log.clear();
  RunFrames(1, 0.0f);  // a 0 s frame ticks too, with no physics step
  EXPECT_EQ(log, (Log{"first.Tick", "second.Tick", "third.Tick", "first.LateTick",
                      "second.LateTick", "third.LateTick"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringTickFirstTicksNextFrame) {
  GameObject* go = GameObject::Create("A");
  auto* spawner = go->AddComponent<Probe>(&log, "spawner");
  RunFrames(1);
  // The new component joins while the frame is running its Ticks; it is created at once but must
  // be left out of this pass.
  spawner->onTick = [&] {
    go->AddComponent<Probe>(&log, "late");
    spawner->onTick = nullptr;
  };
  log.clear();
  RunFrames(1, 0.0f);
  EXPECT_EQ(Probe::Count(log, "late.Tick"), 0);
  EXPECT_EQ(Probe::Count(log, "late.OnCreate"), 1);
  log.clear();
  RunFrames(1, 0.0f);
  // The newcomer's OnFirstFrame runs ahead of every Tick, even that of the older spawner.
  EXPECT_EQ(log, (Log{"late.OnFirstFrame", "spawner.Tick", "late.Tick", "spawner.LateTick",
                      "late.LateTick"}));
}

TEST_F(LifecycleTest, ExceptionInAStepIsLoggedWithTypeNameAndFrameGoesOn) {
  LogCapture capture;
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Faulty>();
  // Added after the faulty component, so it ticks later in each frame and would miss out if an
  // exception ended the pass.
  go->AddComponent<Probe>(&log, "after");
  RunFrames(2);
  EXPECT_EQ(capture.Count(LogLevel::kError, "Faulty.OnCreate threw: create failed"), 1);
  // One per frame: neither the failed OnCreate nor the first failed Tick stops later ticks.
  EXPECT_EQ(capture.Count(LogLevel::kError, "Faulty.Tick threw: tick failed"), 2);
  EXPECT_EQ(Probe::Count(log, "after.Tick"), 2);
}

TEST_F(LifecycleTest, SendMessageReachesEveryLiveComponentEnabledOrNot) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>(&log, "a");
  go->AddComponent<Probe>(&log, "b")->SetEnabled(false);
  log.clear();
  go->SendMessage("OnAfterPop");
  EXPECT_EQ(log, (Log{"a.Msg:OnAfterPop", "b.Msg:OnAfterPop"}));
}

TEST_F(LifecycleTest, PauseAndQuitAreBroadcastOnce) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>(&log, "a");
  log.clear();
  GetEngine().SetAppPaused(true);
  // Repeating the current state sends nothing, so three calls give two pause messages.
  GetEngine().SetAppPaused(true);
  GetEngine().SetAppPaused(false);
  GetEngine().Quit();
  GetEngine().Quit();
  EXPECT_EQ(log, (Log{"a.OnAppPause(1)", "a.OnAppPause(0)", "a.OnAppQuit"}));
  EXPECT_TRUE(GetEngine().IsQuitRequested());
}

// Overrides no steps, so its step mask must be empty.
class Plain : public Component {
  PLATFORM_COMPONENT(Plain)
};

TEST_F(LifecycleTest, NameTraitAndStepMask) {
  EXPECT_EQ(TypeName<Probe>(), "Probe");
  EXPECT_EQ(TypeName<Plain>(), "Plain");
  // Qualifiers go inside template arguments too: "a::b::" before Outer, "c::" before Inner and the
  // anonymous namespace before X.
  EXPECT_EQ(detail::StripNamespaces("a::b::Outer<c::Inner, (anonymous namespace)::X>"),
            "Outer<Inner, X>");
  Plain plain;
  Probe probe;
  EXPECT_EQ(plain.Steps(), STEP_NONE);
  EXPECT_EQ(probe.Steps(), STEP_ALL);
  EXPECT_EQ(static_cast<Component&>(probe).TypeName(), "Probe");
}

TEST_F(LifecycleTest, FindAndLookups) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->GetTransform());
  GameObject* hidden = GameObject::Create("Hidden", &child->GetTransform());
  hidden->SetActive(false);
  auto* probe = hidden->AddComponent<Probe>(&log, "h");
  EXPECT_EQ(GameObject::Find("Child"), child);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), probe);
  // The search starts at the inactive object itself, so without the flag its own probe would be
  // skipped.
  EXPECT_EQ(hidden->GetComponentInParent<Probe>(true), probe);
  EXPECT_EQ(GameObject::FindFirstObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(GameObject::FindFirstObjectOfType<Probe>(true), probe);
  EXPECT_EQ(hidden->GetComponent<Component>(), probe);
  // The exact look-up compares typeid, so a base class matches nothing, while the dynamic_cast
  // look-up above accepts it.
  EXPECT_EQ(hidden->GetComponentExact<Component>(), nullptr);
  EXPECT_EQ(hidden->GetComponentExact<Probe>(), probe);
  child->AddComponent<Probe>(&log, "c");
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(hidden->GetComponentsInParent<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, BadLayerIsRefused) {
  LogCapture capture;
  GameObject* go = GameObject::Create("A");
  go->SetLayer(31);
  go->SetLayer(32);
  go->SetLayer(-1);
  // 31 is the highest valid layer; 32 and -1 each log an error and leave it in place.
  EXPECT_EQ(go->Layer(), 31);
  EXPECT_EQ(capture.Count(LogLevel::kError, "Layer"), 2);
}

}  // namespace
}  // namespace platform
