/*
 * Pins down when destruction takes effect by comparing logged step names with exact expected
 * sequences. Probe components write to a log held by the fixture, which several tests clear after
 * set-up so that only later steps remain. Live counts taken before and after show that the memory
 * is returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/test_probe.h"

namespace platform {
namespace {

using testing::Probe;
using Log = std::vector<std::string>;

class DestroyTest : public EngineFixture {
 protected:
  Log log;
};

TEST_F(DestroyTest, DestroyReadsNoneAtOnceAndRemovesAtEndOfFrame) {
  const std::size_t before = EngineObject::LiveCount();
  GameObject* go = GameObject::Create("A");
  GameObject* child = GameObject::Create("B", &go->GetTransform());
  auto* probe = child->AddComponent<Probe>(&log, "b");
  Handle<GameObject> hObject = go;
  Handle<Probe> hProbe = probe;
  // This frame gets creation and first-frame steps over with, so the cleared log starts from a
  // component in its normal ticking state.
  RunFrames(1);
  log.clear();

  Destroy(go);
  EXPECT_FALSE(hObject);
  EXPECT_TRUE(hProbe == nullptr);
  EXPECT_TRUE(go->IsDestroyed());
  EXPECT_TRUE(probe->IsDestroyed());  // memory still there until the end of the frame
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GameObject::Find("A"), nullptr);

  RunFrames(1);
  EXPECT_EQ(log, (Log{"b.OnDeactivate", "b.OnRemove"}));  // no Tick after Destroy
  EXPECT_EQ(EngineObject::LiveCount(), before);
}

// The killer was added first and so ticks first; the victim is already marked when the tick list
// reaches it. Its removal steps come after killer.LateTick because the queue is emptied after the
// late ticks. A zero delta still ticks.
TEST_F(DestroyTest, DestroyDuringTickSkipsLaterTicksThatFrame) {
  GameObject* go = GameObject::Create("A");
  auto* killer = go->AddComponent<Probe>(&log, "killer");
  auto* victim = go->AddComponent<Probe>(&log, "victim");
  RunFrames(1);
  killer->onTick = [&] { Destroy(victim); };
  log.clear();
  RunFrames(1, 0.0f);
  EXPECT_EQ(log, (Log{"killer.Tick", "killer.LateTick", "victim.OnDeactivate", "victim.OnRemove"}));
  EXPECT_EQ(go->ComponentCount(), 1u);
}

TEST_F(DestroyTest, DestroyImmediateRunsStepsNow) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>(&log, "a");
  log.clear();
  Handle<GameObject> h = go;
  DestroyImmediate(go);
  EXPECT_EQ(log, (Log{"a.OnDeactivate", "a.OnRemove"}));
  EXPECT_FALSE(h);
  EXPECT_EQ(GetEngine().SceneObjectCount(), 0u);
  // A further frame must not repeat the removal steps, so the log stays at two entries.
  RunFrames(1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(DestroyTest, NeverCreatedComponentsGetNoRemovalSteps) {
  GameObject* go = GameObject::Create("A");
  // Deactivating before AddComponent keeps OnCreate from running, and removal steps are owed only
  // to created components.
  go->SetActive(false);
  go->AddComponent<Probe>(&log, "a");
  Destroy(go);
  RunFrames(1);
  EXPECT_TRUE(log.empty());
}

// The child is queued before its parent, so it is freed on its own and has left the parent's list
// when the parent goes. The second Destroy of the parent returns early, as it is already marked.
TEST_F(DestroyTest, DestroyingPendingChildAndItsParentFreesOnce) {
  const std::size_t before = EngineObject::LiveCount();
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Probe>(&log, "c");
  Destroy(child);
  Destroy(parent);
  Destroy(parent);
  RunFrames(1);
  EXPECT_EQ(Probe::Count(log, "c.OnRemove"), 1);
  EXPECT_EQ(EngineObject::LiveCount(), before);
}

// Counts the calls it receives; with the default null event, OnCreate subscribes to nothing.
class Listener : public Component {
  PLATFORM_COMPONENT(Listener)

 public:
  explicit Listener(Event<>* ev = nullptr) : _ev(ev) {}
  void OnCreate() override {
    if (_ev) _ev->Subscribe(*this, [this] { ++calls; });
  }
  int calls = 0;

 private:
  Event<>* _ev;
};

TEST_F(DestroyTest, TrackedListenerDisconnectsWhenDestroyRequested) {
  Event<> ev;
  GameObject* go = GameObject::Create("A");
  auto* listener = go->AddComponent<Listener>(&ev);
  ev.Raise();
  EXPECT_EQ(listener->calls, 1);
  // Marking disposes the tracked subscription at once, while the listener's memory lasts until the
  // end of the frame, so its counter can still be read.
  Destroy(listener);
  ev.Raise();  // before the end of the frame
  EXPECT_EQ(listener->calls, 1);
  EXPECT_TRUE(ev.Empty());
}

TEST_F(DestroyTest, EngineTeardownDestroysPersistentObjectsWithSteps) {
  GameObject* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  keep->AddComponent<Probe>(&log, "keep");
  log.clear();
  // Tearing down the engine also empties the persistent scene, which a scene load leaves alone.
  DestroyEngine();
  EXPECT_EQ(log, (Log{"keep.OnDeactivate", "keep.OnRemove"}));
  EXPECT_EQ(GameObject::LiveCount(), 0u);
  EXPECT_EQ(Component::LiveCount(), 0u);
}

// Template objects skip the queue: the child leaves its parent's list inside Destroy itself, so no
// frame has to run.
TEST_F(DestroyTest, TemplateChildrenAreFreedAtOnceWithoutSteps) {
  auto templ = GameObject::CreateTemplate("T");
  GameObject* child = GameObject::Create("C", &templ->GetTransform());
  child->AddComponent<Probe>(&log, "c");
  Destroy(child);
  EXPECT_EQ(templ->GetTransform().ChildCount(), 0u);
  EXPECT_TRUE(log.empty());
}

TEST_F(DestroyTest, AddComponentOnDestroyedObjectIsRefused) {
  LogCapture capture;
  GameObject* go = GameObject::Create("A");
  // Only the mark is set here and the memory remains, so the refusal is tested on an object that
  // can still be called.
  Destroy(go);
  EXPECT_EQ(go->AddComponent<Probe>(&log, "x"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::kError, "destroyed object"), 1);
}

}  // namespace
}  // namespace platform
