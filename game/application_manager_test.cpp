/*
 * Drives a real ApplicationManager through the engine's frames, pause and quit, and checks the
 * created managers, device settings, event order, saved settings, time scale and network state.
 * MakeManager returns it after OnCreate but before its first frame, so tests can still subscribe
 * to the start-up events or run frames as they need. The save tests reload the store to see what
 * was really written.
 */
#include "game/application_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/storage/stored_settings.h"
#include "game/manager_test_fixture.h"
#include "platform/time/time.h"

namespace {

class ApplicationManagerTest : public ManagerTestFixture {
 protected:
  // Fills the template list while the object is inactive, so that OnCreate, which reads the list
  // once, runs at activation with all templates present.
  ApplicationManager* MakeManager(const std::vector<platform::GameObject*>& templates = {}) {
    platform::GameObject* object = platform::GameObject::Create("ApplicationManager");
    // Away from the origin, so that keeping a template's world pose and keeping its local pose
    // give different results.
    object->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    object->SetActive(false);
    ApplicationManager* manager = object->AddComponent<ApplicationManager>();
    for (platform::GameObject* templ : templates) manager->managers.emplace_back(templ);
    object->SetActive(true);
    return manager;
  }
};

}  // namespace

TEST_F(ApplicationManagerTest, CreatesEachManagerTemplateOnceInOrderAtItsWorldPose) {
  auto audio = platform::GameObject::CreateTemplate("AudioManager");
  audio->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  auto popups = platform::GameObject::CreateTemplate("PopupManager");
  ApplicationManager* manager = MakeManager({audio.get(), popups.get()});
  EXPECT_TRUE(manager->managers.empty());
  ASSERT_EQ(manager->loadedManagers.size(), 2u);
  EXPECT_EQ(manager->loadedManagers[0]->Name(), "AudioManager");
  EXPECT_EQ(manager->loadedManagers[1]->Name(), "PopupManager");
  EXPECT_EQ(manager->loadedManagers[0]->GetTransform().Parent(), &manager->GetTransform());
  // The parent stands at x = 10, so the local x must have become -9 for the world position to
  // match.
  EXPECT_TRUE(platform::Vector3::ApproxEqual(manager->loadedManagers[0]->GetTransform().Position(),
                                             {1.0f, 2.0f, 3.0f}));
  RunFrames(2);
  // Further frames must not create the managers again.
  EXPECT_EQ(manager->GetTransform().ChildCount(), 2u);
}

TEST_F(ApplicationManagerTest, FixesPortraitAndSixtyFramesAndRaisesLoadedThenStart) {
  std::vector<std::string> events;
  ApplicationManager::OnGameLoaded.Add([&] { events.push_back("loaded"); });
  ApplicationManager::OnGameStart.Add([&] { events.push_back("start"); });
  MakeManager();
  const platform::IDevice& device = platform::Device::Get();
  EXPECT_EQ(device.TargetFrameRate(), 60);
  EXPECT_EQ(device.Orientation(), platform::ScreenOrientation::AutoRotation);
  EXPECT_TRUE(device.Autorotation().portrait);
  EXPECT_TRUE(device.Autorotation().portraitUpsideDown);
  EXPECT_FALSE(device.Autorotation().landscapeLeft);
  EXPECT_FALSE(device.Autorotation().landscapeRight);
  // Both events come from OnFirstFrame, so the list is still empty until this frame runs.
  RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "start"}));
}

TEST_F(ApplicationManagerTest, PausingSavesTheStoredSettingsResumingDoesNot) {
  MakeManager();
  std::vector<bool> pauses;
  ApplicationManager::OnGamePause.Add([&](bool paused) { pauses.push_back(paused); });
  StoredSettings::SetInt("coins_count", 70);
  GetEngine().SetAppPaused(true);
  // Set after the pause has saved, and resuming saves nothing, so 90 is lost on reload and 70
  // comes back.
  StoredSettings::SetInt("coins_count", 90);
  GetEngine().SetAppPaused(false);
  ReloadStore();
  EXPECT_EQ(StoredSettings::GetInt("coins_count"), 70);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(ApplicationManagerTest, QuitRaisesUnloadAndSaves) {
  MakeManager();
  int unloads = 0;
  ApplicationManager::OnGameUnload.Add([&] { ++unloads; });
  StoredSettings::SetInt("current_level_number", 4);
  GetEngine().Quit();
  // The counter shows that unload is raised exactly once; the reload below then proves the save.
  EXPECT_EQ(unloads, 1);
  ReloadStore();
  EXPECT_EQ(StoredSettings::GetInt("current_level_number"), 4);
}

TEST_F(ApplicationManagerTest, PauseHoldsTheTimeScaleAtZeroUntilResumed) {
  ApplicationManager* manager = MakeManager();
  RunFrames(1);
  // The one-second blend is still under way after three frames, so the pause has to replace a
  // running change rather than a finished one.
  manager->ChangeTimeScale(0.5f, 1.0f, std::nullopt, 0, true);
  RunFrames(3);
  manager->PauseApplication();
  EXPECT_TRUE(manager->IsApplicationPaused());
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.0f);
  // While paused the controller is not advanced: a new request waits.
  manager->ChangeTimeScale(0.5f, 0.0f, std::nullopt, 0, true);
  RunFrames(120);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.0f);
  // Resuming applies its own forced request for 1, which takes the place of the waiting request
  // for 0.5.
  manager->ResumeApplication();
  EXPECT_FALSE(manager->IsApplicationPaused());
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1.0f);
  // The blend that ran before the pause does not come back.
  RunFrames(120);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1.0f);
}

TEST_F(ApplicationManagerTest, TimeScaleChangesBlendOnUnscaledTime) {
  ApplicationManager* manager = MakeManager();
  RunFrames(1);
  manager->ChangeTimeScale(0.2f, 0.5f, std::nullopt, 0, true);
  RunFor(0.25f);
  // Halfway through a linear blend from 1 to 0.2 the scale is 1 - 0.8 * 0.5 = 0.6. The tolerance
  // leaves room for a frame: 1/60 s moves the scale by about 0.027.
  EXPECT_NEAR(platform::Time::TimeScale(), 0.6f, 0.04f);
  // Brings the total to 0.55 s, past the 0.5 s duration, so the target is reached exactly. On
  // scaled time the slowing clock would stretch the blend beyond this point.
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.2f);
}

TEST_F(ApplicationManagerTest, NetworkReachabilityIsReadOnceAtStart) {
  // Must be set before the manager is made, because OnCreate takes the value once.
  platform::Device::Get().SetReachability(platform::NetworkReachability::NotReachable);
  ApplicationManager* manager = MakeManager();
  EXPECT_FALSE(manager->IsNetworkAvailable());
  platform::Device::Get().SetReachability(
      platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The device is reachable by now, but the manager still answers from the value it stored at
  // creation.
  EXPECT_FALSE(manager->IsNetworkAvailable());
  ASSERT_NE(manager->ApplicationNetworkReachability(), nullptr);
}
