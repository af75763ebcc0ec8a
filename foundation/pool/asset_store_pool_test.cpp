/*
 * Tests the asset pool and the container against the real store, with a registered "Crate"
 * template standing for the asset. Frames are run by hand, so each test can check the state both
 * before and after the store's delayed callbacks. Two further tests at the end cover PoolTest and
 * ObjectCreator, which also involve template pools.
 */
#include "foundation/pool/asset_store_pool.h"

#include <gtest/gtest.h>

#include "foundation/pool/pool_manager.h"
#include "foundation/pool/pool_test_clock.h"
#include "foundation/pool/template_pool.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

namespace {

using platform::GameObject;

// Registers "Crate" before each test body, so the store's lookup by key succeeds.
class AssetStorePoolTest : public platform::EngineFixture {
 protected:
  AssetStorePoolTest() {
    platform::TemplateRegistry::Register("Crate",
                                         [] { return GameObject::CreateTemplate("Crate"); });
  }
  // The default of 0 minimum items lets a test start without prewarmed items, so its first Pop has
  // to go through the store.
  AssetStorePool* MakePool(int minItems = 0, int threshold = 0, float speed = 1.0f) {
    PoolSettings settings;
    settings.SetMinItems(minItems);
    settings.SetThreshold(threshold);
    settings.SetSpeed(speed);
    return PoolManager::Instance()->CreateAssetStorePool("Crates", settings, {"Crate"});
  }
  ScopedPoolClock clock;
};

TEST_F(AssetStorePoolTest, NewItemArrivesOnALaterFrameAndAnIdleOneAtOnce) {
  AssetStorePool* pool = MakePool();
  GameObject* parent = GameObject::Create("Parent");
  auto callback = pool->Pop(&parent->GetTransform());
  GameObject* received = nullptr;
  callback->AddListener([&](GameObject* item) { received = item; });
  EXPECT_EQ(received, nullptr);
  // Loading takes one deferred step and instantiation a second, so three frames leave one to
  // spare.
  RunFrames(3);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_TRUE(received->ActiveSelf());

  PoolExtension::ReturnToPoolOrDestroy(received);
  EXPECT_EQ(pool->Count(), 1);
  auto again = pool->Pop(nullptr);
  EXPECT_TRUE(again->IsDelivered());  // idle item: delivered before Pop returns
  GameObject* late = nullptr;
  again->AddListener([&](GameObject* item) { late = item; });  // still reaches the caller
  EXPECT_EQ(late, received);
}

TEST_F(AssetStorePoolTest, KeysLoadIsReleasedWithItsLastInstance) {
  AssetStorePool* pool = MakePool();
  auto first = pool->Pop(nullptr);
  // The first load has not reported back yet, but it is already recorded, so this Pop reuses it
  // and the count below stays at 1.
  auto second = pool->Pop(nullptr);
  RunFrames(3);
  ASSERT_NE(first->Item(), nullptr);
  ASSERT_NE(second->Item(), nullptr);
  EXPECT_EQ(AsyncAssetStore::ActiveLoadCount("Crate"), 1);  // one load per key
  platform::Destroy(first->Item());
  // Running a frame lets the removal step happen, which is where the notifier tells the tracker.
  RunFrames(1);
  EXPECT_EQ(AsyncAssetStore::ActiveLoadCount("Crate"), 1);
  // Capture starts after the first removal, so the message must come from the second one.
  platform::LogCapture capture;
  platform::Destroy(second->Item());
  RunFrames(1);
  EXPECT_EQ(AsyncAssetStore::ActiveLoadCount("Crate"), 0);
  EXPECT_TRUE(capture.Contains("Removed all Crate"));
}

TEST_F(AssetStorePoolTest, RefillCountsItemsOnTheirWay) {
  AssetStorePool* pool = MakePool(3, 3, 0.0f);
  pool->Reset();
  pool->Reset();  // the three requested are still loading: no more are asked for
  // Pending requests fill the gap to the minimum of 3, so the second Reset adds none; without that
  // the count would be 6.
  EXPECT_EQ(pool->PendingCount(), 3);
  RunFrames(3);
  EXPECT_EQ(pool->Count(), 3);
  EXPECT_EQ(pool->PendingCount(), 0);
}

TEST_F(AssetStorePoolTest, EmptyKeyListDeliversNone) {
  AssetStorePool* pool = PoolManager::Instance()->CreateAssetStorePool("None", std::nullopt, {});
  bool called = false;
  pool->Pop(nullptr)->AddListener([&](GameObject* item) {
    called = true;
    EXPECT_EQ(item, nullptr);
  });
  // No frames are run: without keys the pool raises null inside Pop, and the listener is called as
  // it is added.
  EXPECT_TRUE(called);
  EXPECT_EQ(PoolManager::Instance()->GetTemplatePool("None", {}), nullptr);  // wrong kind
}

TEST_F(AssetStorePoolTest, ContainerSpawnsAndReleasesByKey) {
  AssetStoreObjectContainer container({"Crate"});
  GameObject* spawned = nullptr;
  container.LoadAndSpawn("Crate", [&](GameObject* item) { spawned = item; });
  RunFrames(3);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(container.Tracker().SpawnedCount("Crate"), 1);
  // Follows the whole release chain: the removal raises Destroyed, the container passes it to its
  // tracker, and the emptied key gives up its load.
  platform::Destroy(spawned);
  RunFrames(1);
  EXPECT_EQ(container.Tracker().SpawnedCount("Crate"), 0);
  // Counts loads of every key, so this also shows that no other load was left behind.
  EXPECT_EQ(AsyncAssetStore::ActiveLoadCount(), 0);
}

}  // namespace

#include "foundation/pool/object_creator.h"
#include "foundation/pool/pool_test_component.h"

namespace {

TEST_F(AssetStorePoolTest, PoolTestScattersTwentyItemsAndGivesThemBack) {
  // The test component is given the bare pointer, so templ has to stay in scope while the frames
  // run.
  auto templ = GameObject::CreateTemplate("Ball");
  GameObject* holder = GameObject::Create("PoolTest");
  GameObject* left = GameObject::Create("Left");
  GameObject* right = GameObject::Create("Right");
  auto* test = holder->AddComponent<PoolTest>();
  test->templates = {templ.get()};
  test->assetKeys = {"Crate"};
  test->templateParent = &left->GetTransform();
  test->assetParent = &right->GetTransform();
  // Asset items need several frames to arrive, so both parents are checked after four.
  RunFrames(4);
  EXPECT_EQ(left->GetTransform().ChildCount(), 10u);
  EXPECT_EQ(right->GetTransform().ChildCount(), 10u);
  // After eleven more seconds neither parent may have a child left.
  RunFor(11.0f);
  EXPECT_EQ(left->GetTransform().ChildCount(), 0u);
  EXPECT_EQ(right->GetTransform().ChildCount(), 0u);
}

// Compares the two ways of creating: the first call must leave a pool named "Leaf" behind, while
// the second must give an object without the pool's component.
TEST_F(AssetStorePoolTest, ObjectCreatorUsesThePoolNamedAfterTheTemplate) {
  auto templ = GameObject::CreateTemplate("Leaf");
  GameObject* anchor = GameObject::Create("Anchor");
  GameObject* made = ObjectCreator::CreateObject(templ.get(), &anchor->GetTransform(), true, true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(PoolManager::Instance()->HasTemplatePool("Leaf"));
  EXPECT_EQ(made->GetTransform().Parent(), &anchor->GetTransform());
  EXPECT_EQ(made->GetTransform().LocalPosition(), platform::Vector3::Zero);
  GameObject* plain = ObjectCreator::CreateObject(templ.get(), nullptr, false, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetComponent<TemplatePoolableObject>(), nullptr);
}

}  // namespace
