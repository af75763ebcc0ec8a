/*
 * Checks the lifecycle that SingletonRegistry keeps for a singleton type: creation on first
 * access, counting of duplicates placed in a scene, refusal once the last instance is gone, and
 * reset. The tests act through Instance and InstanceIfExist, then compare the registry's public
 * statics and the captured log. Those statics outlive a test, so each test needs them back at
 * their starting state.
 */
#include "foundation/singleton/singleton_component.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

class AudioManager : public SingletonComponent<AudioManager> {
  PLATFORM_COMPONENT(AudioManager)
 public:
  int volume = 3;
};

class ScoreManager : public SingletonComponent<ScoreManager> {
  PLATFORM_COMPONENT(ScoreManager)
};

class SingletonComponentTest : public platform::EngineFixture {};

TEST_F(SingletonComponentTest, FirstAccessCreatesOneInstanceUnderAutoSingletons) {
  LogCapture log;
  EXPECT_EQ(AudioManager::InstanceIfExist(), nullptr);
  EXPECT_EQ(GameObject::Find("AudioManager"), nullptr);

  AudioManager* first = AudioManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject().Name(), "AudioManager");
  platform::Transform* parent = first->GetTransform().Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetGameObject().Name(), "AutoSingletons");
  EXPECT_EQ(parent->GetGameObject().GetScene(), platform::SceneManager::PersistentScene());
  EXPECT_EQ(log.Count(LogLevel::kInfo, "Create singleton : AudioManager"), 1);

  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_EQ(AudioManager::InstanceIfExist(), first);
  EXPECT_EQ(log.Count(LogLevel::kInfo, "Create singleton"), 1);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 0);
  EXPECT_EQ(SingletonRegistry<AudioManager>::globalInstanceCount, 1);

  // Every registry shares the one root.
  ScoreManager* other = ScoreManager::Instance();
  // This type's registry has its own cached handle, still empty, so the root is found by name
  // rather than through AudioManager's cache.
  EXPECT_EQ(other->GetTransform().Parent(), parent);
}

TEST_F(SingletonComponentTest, SceneInstanceRegistersAndSecondOneIsCountedOnly) {
  LogCapture log;
  AudioManager* placed = GameObject::Create("placed")->AddComponent<AudioManager>();
  AudioManager* extra = GameObject::Create("extra")->AddComponent<AudioManager>();
  // placed awoke at count 1 and was registered; extra raised the count to 2, and InternalAwake
  // returned before touching the handle.
  EXPECT_EQ(AudioManager::Instance(), placed);
  EXPECT_EQ(SingletonRegistry<AudioManager>::globalInstanceCount, 2);
  EXPECT_EQ(log.Count(LogLevel::kWarning, "More than one awake of SingletonComponent AudioManager"),
            1);

  // Removing the registered one leaves the other counted but unknown: a new auto instance
  // is made, warned about as a second awake, then registered.
  platform::Destroy(&placed->GetGameObject());
  // The removal has been counted by the end of this frame: 2 falls to 1, which is above 0, so the
  // type is not marked as destroyed for good.
  RunFrames(1);
  EXPECT_EQ(SingletonRegistry<AudioManager>::globalInstanceCount, 1);
  AudioManager* made = AudioManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, extra);
  EXPECT_EQ(SingletonRegistry<AudioManager>::globalInstanceCount, 2);
  EXPECT_EQ(log.Count(LogLevel::kWarning, "More than one awake"), 2);
  // InternalAwake saw count 2 and skipped registration; GetSingleton then stored the object that
  // Create returned.
  EXPECT_EQ(AudioManager::InstanceIfExist(), made);
}

TEST_F(SingletonComponentTest, DestroyedForGoodIsNeverRecreated) {
  AudioManager* instance = AudioManager::Instance();
  platform::Destroy(&instance->GetGameObject());
  RunFrames(1);
  EXPECT_TRUE(SingletonRegistry<AudioManager>::destroySingletonCalled);

  LogCapture log;
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  EXPECT_EQ(AudioManager::InstanceIfExist(), nullptr);
  EXPECT_EQ(GameObject::Find("AudioManager"), nullptr);
  // Two Instance calls give one warning because the first sets _reportedGone; the InstanceIfExist
  // call adds none.
  EXPECT_EQ(log.Count(LogLevel::kWarning, "destroyed for good"), 1);
  EXPECT_EQ(log.Count(LogLevel::kInfo, "Create singleton"), 0);
}

TEST_F(SingletonComponentTest, ExtraRemovalIsWarnedAndIgnored) {
  LogCapture log;
  // With the count already 0, InternalDestroy warns and returns before the decrement, so the count
  // cannot go negative and the destroyed flag stays clear.
  SingletonRegistry<ScoreManager>::InternalDestroy();
  EXPECT_EQ(
      log.Count(LogLevel::kWarning, "More than one destroy of SingletonComponent ScoreManager"), 1);
  EXPECT_EQ(SingletonRegistry<ScoreManager>::globalInstanceCount, 0);
  EXPECT_FALSE(SingletonRegistry<ScoreManager>::destroySingletonCalled);
  EXPECT_NE(ScoreManager::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, TestResetStartsEveryTypeAfresh) {
  AudioManager* instance = AudioManager::Instance();
  platform::Destroy(&instance->GetGameObject());
  RunFrames(1);
  ASSERT_TRUE(SingletonRegistry<AudioManager>::destroySingletonCalled);
  // The reset callback was registered no later than the Instance call above; it clears the count,
  // both flags and the handles, so creation is allowed again.
  platform::ResetForTests();
  EXPECT_FALSE(SingletonRegistry<AudioManager>::destroySingletonCalled);
  EXPECT_EQ(SingletonRegistry<AudioManager>::globalInstanceCount, 0);
  EXPECT_NE(AudioManager::Instance(), nullptr);
}

}  // namespace
