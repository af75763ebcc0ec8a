/*
 * Checks scene replacement, asynchronous activation and the order of creation steps. The fixture
 * registers a scene "Game" with two probes that write to one log, so the order of lines in it
 * shows the order of steps across objects. Tests then load that scene by the deferred, immediate
 * or asynchronous path and inspect the log, the lookups and the clock.
 */
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/test_probe.h"
#include "platform/time/time.h"

namespace platform {
namespace {

using testing::Probe;
using Log = std::vector<std::string>;

class SceneManagerTest : public EngineFixture {
 protected:
  SceneManagerTest() {
    SceneManager::Register("Game", [this](Scene& scene) {
      // The size is compared rather than expected to be zero, because the log may already hold
      // lines from objects of the scene being replaced.
      const std::size_t before = log.size();
      GameObject* a = scene.CreateObject("A");
      a->AddComponent<Probe>(&log, "a");
      GameObject* b = GameObject::Create("B");  // lands in the scene being built
      b->AddComponent<Probe>(&log, "b");
      EXPECT_EQ(log.size(), before);  // nothing runs while building
    });
  }
  Log log;
};

TEST_F(SceneManagerTest, LoadedSceneCreatesEverythingBeforeAnyFirstFrame) {
  SceneManager::LoadScene("Game");
  // The load happens in this frame's last phase, after the point for first-frame steps, so those
  // appear only in the next frame.
  RunFrames(1);
  EXPECT_EQ(log, (Log{"a.OnCreate", "a.OnActivate", "b.OnCreate", "b.OnActivate"}));
  RunFrames(1);
  EXPECT_EQ(log[4], "a.OnFirstFrame");
  EXPECT_EQ(log[5], "b.OnFirstFrame");
  EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Game");
}

TEST_F(SceneManagerTest, SingleModeReplacesSceneButPersistentRootSurvives) {
  GameObject* old = GameObject::Create("Old");
  old->AddComponent<Probe>(&log, "old");
  GameObject* root = GameObject::Create("AutoSingletons");
  DontDestroyOnLoad(root);
  GameObject* manager = GameObject::Create("PoolManager", &root->GetTransform());
  manager->AddComponent<Probe>(&log, "manager");
  Handle<GameObject> hOld = old;
  // Dropping the creation lines makes index 0 the first teardown step of the old object.
  log.clear();

  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Game"));
  EXPECT_FALSE(hOld);
  EXPECT_EQ(log[0], "old.OnDeactivate");
  EXPECT_EQ(log[1], "old.OnRemove");
  EXPECT_EQ(GameObject::Find("AutoSingletons"), root);
  EXPECT_EQ(GameObject::Find("PoolManager"), manager);
  // A second load shows that persistence is not used up by the first; the child manager survives
  // through its root.
  SceneManager::LoadSceneImmediate("Game");
  EXPECT_EQ(GameObject::Find("AutoSingletons"), root);
  EXPECT_EQ(Probe::Count(log, "manager.OnRemove"), 0);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  // Running frames first makes the time since start nonzero, so the later zero proves that the
  // scene clock restarted.
  RunFrames(10);
  auto op = SceneManager::LoadSceneAsync("Game");
  op->SetAllowActivation(false);
  int completed = 0;
  op->OnCompleted.Add([&] { ++completed; });
  EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
  RunFrames(3);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(SceneManager::IsLoading());

  op->SetAllowActivation(true);
  RunFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Probe::Count(log, "a.OnCreate"), 1);
  EXPECT_NEAR(Time::TimeSinceSceneLoad(), 0.0, 1e-9);
  // Six default frames add up to 0.1 s, which is 1/60 s each.
  RunFrames(6);
  EXPECT_NEAR(Time::TimeSinceSceneLoad(), 0.1, 1e-4);
  RunFrames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneManagerTest, UnknownSceneFailsClearly) {
  LogCapture capture;
  auto op = SceneManager::LoadSceneAsync("Missing");
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->HasFailed());
  EXPECT_FALSE(SceneManager::LoadSceneImmediate("Missing"));
  SceneManager::LoadScene("Missing");
  // One error per call: all three report the unknown name at once, with no frame run in between.
  EXPECT_EQ(capture.Count(LogLevel::kError, "Scene 'Missing' is not registered"), 3);
}

TEST_F(SceneManagerTest, OnSceneLoadedIsRaisedWithTheNewScene) {
  std::string loaded;
  SceneManager::OnSceneLoaded.Add([&](Scene& s) { loaded = s.Name(); });
  SceneManager::LoadSceneImmediate("Game");
  EXPECT_EQ(loaded, "Game");
}

}  // namespace
}  // namespace platform
