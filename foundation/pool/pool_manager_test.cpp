/*
 * Exercises pools through the manager: creation by name and type, the round trip of an item,
 * upkeep over time, and recovery when templates, items or pools are destroyed. Each test gets a
 * new fixture with a "Coin" template and a pool clock that moves only when the test adds to
 * clock.now. Most timing tests call the pool's Update directly through Advance, while the
 * type-pool test runs engine frames so that the manager does the ticking.
 */
#include "foundation/pool/pool_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/pool/pool_test_clock.h"
#include "foundation/pool/poolable_lists.h"
#include "foundation/pool/template_pool.h"
#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace {

using platform::GameObject;

// Records the pool messages its object receives.
struct MessageLog : platform::Component {
  PLATFORM_COMPONENT(MessageLog)
 public:
  // The text is copied into an owned string because the view may not outlive the call.
  void OnMessage(std::string_view message) override { messages.emplace_back(message); }
  std::vector<std::string> messages;
};

class PoolManagerTest : public platform::EngineFixture {
 protected:
  PoolManagerTest() {
    _template = GameObject::CreateTemplate("Coin");
    _template->AddComponent<MessageLog>();
  }
  PoolManager& Manager() { return *PoolManager::Instance(); }
  // These are borrowed pointers; the fixture keeps ownership of the template.
  std::vector<GameObject*> Templates() { return {_template.get()}; }
  // Steps the pool clock in frames of `step` seconds, ticking the given pool.
  void Advance(TemplatePool& pool, double seconds, double step = 0.05) {
    // The small tolerance absorbs rounding in the repeated additions, so 0.5 s in steps of 0.05
    // gives ten updates and not an eleventh. Engine frames do not run here.
    for (double t = 0.0; t < seconds - 1e-9; t += step) {
      clock.now += step;
      pool.Update();
    }
  }

  ScopedPoolClock clock;
  std::unique_ptr<GameObject> _template;
};

// The second request names the same pool but offers another template. While the first template is
// alive the offer is ignored, and no second pool is added.
TEST_F(PoolManagerTest, RequestCreatesThePoolOnceAndKeepsItsFirstTemplates) {
  TemplatePool* pool = Manager().GetTemplatePool("Coin", Templates());
  ASSERT_NE(pool, nullptr);
  auto other = GameObject::CreateTemplate("Gem");
  EXPECT_EQ(Manager().GetTemplatePool("Coin", {other.get()}), pool);
  EXPECT_EQ(pool->Templates(), Templates());
  EXPECT_TRUE(Manager().HasTemplatePool("Coin"));
  EXPECT_EQ(Manager().Count(), 1);
  EXPECT_EQ(&pool->GetGameObject(), &Manager().GetGameObject());
}

// The pool starts empty, so the first Pop makes the item, and even a new item gets OnAfterPop. The
// return goes through the extension, which has to find the pool from the item alone.
TEST_F(PoolManagerTest, PopPushPopReturnsTheSameObjectWithItsMessagesInOrder) {
  GameObject* parent = GameObject::Create("Parent");
  TemplatePool* pool = Manager().GetTemplatePool("Coin", Templates());
  GameObject* item = pool->Pop(&parent->GetTransform());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "Coin");
  EXPECT_TRUE(item->ActiveSelf());
  EXPECT_EQ(item->GetTransform().Parent(), &parent->GetTransform());

  PoolExtension::ReturnToPoolOrDestroy(item);
  EXPECT_FALSE(item->ActiveSelf());
  EXPECT_EQ(item->GetTransform().Parent(), &pool->GetTransform());
  EXPECT_EQ(pool->Count(), 1);

  EXPECT_EQ(pool->Pop(&parent->GetTransform()), item);
  EXPECT_TRUE(item->ActiveSelf());
  EXPECT_EQ(item->GetComponent<MessageLog>()->messages,
            (std::vector<std::string>{"OnAfterPop", "OnBeforePush", "OnAfterPop"}));
}

TEST_F(PoolManagerTest, ItemPushedTwiceIsKeptOnceWithAWarning) {
  TemplatePool* pool = Manager().GetTemplatePool("Coin", Templates());
  GameObject* item = pool->Pop(nullptr);
  pool->Push(item);
  platform::LogCapture capture;
  pool->Push(item);
  EXPECT_EQ(pool->Count(), 1);
  EXPECT_EQ(capture.Count(platform::LogLevel::kWarning, "already in the pool"), 1);
}

TEST_F(PoolManagerTest, ReturnToPoolOrDestroyDestroysObjectsWithoutALivePool) {
  GameObject* plain = GameObject::Create("Plain");
  PoolExtension::ReturnToPoolOrDestroy(plain);
  EXPECT_TRUE(plain->IsDestroyed());

  // The item is out when its pool is deleted, so it survives the pool and has nowhere to go back
  // to; returning it must destroy it.
  TemplatePool* pool = Manager().GetTemplatePool("Coin", Templates());
  GameObject* orphan = pool->Pop(nullptr);
  Manager().DeletePool(pool);
  EXPECT_FALSE(Manager().HasTemplatePool("Coin"));
  PoolExtension::ReturnToPoolOrDestroy(orphan);
  EXPECT_TRUE(orphan->IsDestroyed());
}

TEST_F(PoolManagerTest, MaintenanceHoldsTheBandOneItemPerInterval) {
  PoolSettings settings;
  settings.SetMinItems(3);
  settings.SetThreshold(5);
  settings.SetSpeed(0.5f);
  TemplatePool* pool = Manager().CreateTemplatePool("Band", settings, Templates());
  // The random start offset is at most one 0.5 s interval, so after 1.0 s at least one interval
  // has passed. Whether one or two items were added depends on the offset, which is why the next
  // check is relative to first.
  Advance(*pool, 1.0);  // past the staggered start
  const int first = pool->Count();
  EXPECT_GE(first, 1);
  Advance(*pool, 0.5);
  EXPECT_EQ(pool->Count(), std::min(3, first + 1));
  Advance(*pool, 2.0);
  EXPECT_EQ(pool->Count(), 3);

  std::vector<GameObject*> out;
  // Three of these come from the idle items and five are created on demand. Pushing all eight back
  // exceeds the threshold of 5, because Push itself does not trim.
  for (int i = 0; i < 8; ++i) out.push_back(pool->Pop(nullptr));
  for (GameObject* item : out) pool->Push(item);
  EXPECT_EQ(pool->Count(), 8);
  Advance(*pool, 0.5);
  EXPECT_EQ(pool->Count(), 7);
  // Ten intervals pass but only two items are dropped: trimming stops at the threshold of 5 and
  // does not go down to the minimum of 3.
  Advance(*pool, 5.0);
  EXPECT_EQ(pool->Count(), 5);
}

// With speed 0 no interval ever elapses, so the pool stays empty below its minimum of 2. Reset
// does not depend on the clock and fills it at once.
TEST_F(PoolManagerTest, SpeedZeroAndNoTemplatesChangeNothingByThemselves) {
  PoolSettings settings;
  settings.SetMinItems(2);
  settings.SetThreshold(2);
  settings.SetSpeed(0.0f);
  TemplatePool* still = Manager().CreateTemplatePool("Still", settings, Templates());
  Advance(*still, 5.0);
  EXPECT_EQ(still->Count(), 0);
  still->Reset();
  EXPECT_EQ(still->Count(), 2);

  TemplatePool* empty = Manager().CreateTemplatePool("Empty", settings, {});
  empty->Reset();  // must end: nothing to fill with
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(empty->Pop(nullptr), nullptr);
}

// The pool survives the loss of its template but can make nothing until a later request brings a
// live one. It keeps the name "Effect" while its new items are copies of "Coin".
TEST_F(PoolManagerTest, DestroyedTemplateIsReplacedByTheNextRequest) {
  GameObject* sceneTemplate = GameObject::Create("Effect");
  TemplatePool* pool = Manager().GetTemplatePool("Effect", {sceneTemplate});
  platform::Destroy(sceneTemplate);
  RunFrames(1);
  platform::LogCapture capture;
  EXPECT_EQ(pool->Pop(nullptr), nullptr);
  EXPECT_EQ(Manager().GetTemplatePool("Effect", Templates()), pool);
  EXPECT_GE(capture.Count(platform::LogLevel::kError), 1);
  GameObject* item = pool->Pop(nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "Coin");
}

TEST_F(PoolManagerTest, IdleItemDestroyedElsewhereIsDropped) {
  TemplatePool* pool = Manager().GetTemplatePool("Coin", Templates());
  GameObject* item = pool->Pop(nullptr);
  pool->Push(item);
  // The pool is not told of this destruction, so the next Pop has to notice the dead idle item and
  // make another.
  platform::Destroy(item);
  GameObject* fresh = pool->Pop(nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, item);
}

// "X" and "X1" are both taken, so the next free name is "X2". The prefix "X" covers both pools,
// and deleting by it must leave "Y" alone.
TEST_F(PoolManagerTest, UniqueIdentifiersAndPrefixSearch) {
  Manager().CreateTemplatePool("X", std::nullopt, Templates());
  Manager().CreateTemplatePool("X1", std::nullopt, Templates());
  EXPECT_EQ(Manager().GetUniqueIdentifier("X"), "X2");
  EXPECT_EQ(Manager().GetUniqueIdentifier("Y"), "Y");
  Manager().CreateTemplatePool("Y", std::nullopt, Templates());
  EXPECT_EQ(Manager().FindPools("X").size(), 2u);
  Manager().DeletePools("X");
  EXPECT_TRUE(Manager().FindPools("X").empty());
  EXPECT_TRUE(Manager().HasTemplatePool("Y"));
}

// With the switch off, an unknown name or type yields null instead of a new pool.
TEST_F(PoolManagerTest, AutoCreateOffGivesNone) {
  Manager().autoCreatePools = false;
  EXPECT_EQ(Manager().GetTemplatePool("Coin", Templates()), nullptr);
  EXPECT_EQ(Manager().GetTypePool<PoolableIntList>(), nullptr);
}

TEST_F(PoolManagerTest, TypePoolsAreOnePerTypeAndTickedByTheManager) {
  Pool<PoolableIntList>* pool = Manager().GetTypePool<PoolableIntList>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(Manager().GetTypePool<PoolableIntList>(), pool);
  EXPECT_EQ(pool->Identifier(), "PoolableIntList");
  // The two pool types are unrelated classes, so their pointers can be compared only as IPool.
  EXPECT_NE(static_cast<IPool*>(Manager().GetTypePool<PoolableBoolList>()),
            static_cast<IPool*>(pool));
  EXPECT_EQ(Manager().Count(), 2);

  auto list = pool->Pop();
  EXPECT_EQ(list->CurrentPool(), pool);
  ReturnToPool(std::move(list));
  EXPECT_EQ(pool->Count(), 1);
  // 200 frames of 0.02 s make 4 s on the pool clock, enough under the default settings for upkeep
  // to trim the one idle list. The test never calls Update itself, so the drop to 0 shows that the
  // manager's Tick reached the pool.
  for (int i = 0; i < 200; ++i) {  // the manager ticks its type pools every frame
    clock.now += 0.02;
    RunFrames(1);
  }
  EXPECT_EQ(pool->Count(), 0);
}

TEST_F(PoolManagerTest, ManagerMadeOnFirstUseLivesUnderTheAutoRoot) {
  PoolManager* manager = PoolManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->GetTransform().Parent(), nullptr);
  EXPECT_EQ(manager->GetTransform().Parent()->GetGameObject().Name(), "AutoSingletons");
}

}  // namespace
