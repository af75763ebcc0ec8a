/*
 * Exercises Pool<T> on a clock that moves only when a test moves it, so upkeep intervals can be
 * counted without waiting. The tests call Update themselves, directly or through Run, and judge
 * the pool by its item count, object addresses, recorded hook calls and captured log text. Pools
 * are built inside the test bodies, so they are gone before the fixture takes its clock away.
 */
#include "foundation/pool/pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/pool/pool_test_clock.h"
#include "foundation/pool/poolable_lists.h"
#include "platform/log/log.h"

namespace {

// Records the hook names in call order, so a test can check which hooks ran and in what sequence.
struct Counted : IPoolable {
  void OnBeforePush() override { calls.push_back("OnBeforePush"); }
  void OnAfterPop() override { calls.push_back("OnAfterPop"); }
  std::vector<std::string> calls;
};

PoolSettings Band(int minItems, int threshold, float speed) {
  PoolSettings settings;
  // minItems has to be set before threshold, whose setter clamps against it.
  settings.SetMinItems(minItems);
  settings.SetThreshold(threshold);
  settings.SetSpeed(speed);
  return settings;
}

class PoolTest : public ::testing::Test {
 protected:
  // Advances the clock in frames of `step` seconds until `seconds` have passed.
  template <class T>
  void Run(Pool<T>& pool, double seconds, double step = 0.05) {
    // Adding up 0.05 can land a hair below the target; the small margin prevents an extra frame
    // then. One second gives 20 frames, and the clock moves before each Update.
    for (double t = 0.0; t < seconds - 1e-9; t += step) {
      clock.now += step;
      pool.Update();
    }
  }
  ScopedPoolClock clock;
};

TEST_F(PoolTest, IdentifierIsTheTypeName) {
  Pool<PoolableIntList> pool;
  EXPECT_EQ(pool.Identifier(), "PoolableIntList");
  EXPECT_EQ(pool.Type(), typeid(PoolableIntList));
}

TEST_F(PoolTest, ReturnedListComesBackEmptyAsTheSameObjectWithItsCapacity) {
  Pool<PoolableIntList> pool;
  auto list = pool.Pop();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->CurrentPool(), &pool);
  // A thousand elements force the vector to grow, so an equal capacity later shows that the buffer
  // survived the return.
  for (int i = 0; i < 1000; ++i) list->push_back(i);
  PoolableIntList* raw = list.get();
  const size_t capacity = list->capacity();

  ReturnToPool(std::move(list));
  EXPECT_EQ(pool.Count(), 1);

  auto again = pool.Pop();
  EXPECT_EQ(again.get(), raw);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(again->capacity(), capacity);
  EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolTest, PopHandsOutOldestFirstAndCallsTheItemSteps) {
  Pool<Counted> pool;
  auto first = pool.Pop();
  auto second = pool.Pop();
  EXPECT_EQ(first->calls, (std::vector<std::string>{"OnAfterPop"}));
  // The address is noted before the move empties the pointer. This item is pushed first, which
  // makes it the oldest idle one.
  Counted* firstRaw = first.get();
  pool.Push(std::move(first));
  pool.Push(std::move(second));
  auto again = pool.Pop();
  EXPECT_EQ(again.get(), firstRaw);
  EXPECT_EQ(again->calls, (std::vector<std::string>{"OnAfterPop", "OnBeforePush", "OnAfterPop"}));
}

TEST_F(PoolTest, WithoutAutoCreateAnEmptyPoolGivesNone) {
  PoolSettings settings;
  settings.autoCreate = false;
  Pool<PoolableFloatList> pool(settings);
  EXPECT_EQ(pool.Pop(), nullptr);
}

TEST_F(PoolTest, SameObjectPushedTwiceIsKeptOnce) {
  Pool<PoolableIntList> pool;
  auto list = pool.Pop();
  PoolableIntList* raw = list.get();
  pool.Push(std::move(list));
  platform::LogCapture capture;
  // The pool already owns this object. If the second owner deleted it, the pool would be left with
  // a dangling item.
  pool.Push(std::unique_ptr<PoolableIntList>(raw));  // a caller that lost track of ownership
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(capture.Count(platform::LogLevel::kWarning, "already in the pool"), 1);
}

TEST_F(PoolTest, ListOutlivingItsPoolIsFreedOnReturn) {
  std::unique_ptr<PoolableVector3List> list;
  {
    // The inner block ends the pool's life while the list lives on outside it.
    Pool<PoolableVector3List> pool;
    list = pool.Pop();
  }
  EXPECT_EQ(list->CurrentPool(), nullptr);
  ReturnToPool(std::move(list));  // no crash, no leak (checked under the sanitizers)
  EXPECT_EQ(list, nullptr);
}

TEST_F(PoolTest, PrewarmFillsToMinItemsAtOnce) {
  PoolSettings settings = Band(3, 5, 1.0f);
  settings.prewarm = true;
  Pool<PoolableBoolList> pool(settings);
  EXPECT_EQ(pool.Count(), 3);
}

TEST_F(PoolTest, MaintenanceGrowsAndTrimsOneItemPerWholeInterval) {
  Pool<PoolableIntList> pool(Band(3, 5, 0.5f));
  // Staggered start: at most one interval plus one before the first item.
  Run(pool, 1.0);
  EXPECT_GE(pool.Count(), 1);
  // How far the pool has grown by now depends on the staggered start, so the next check is
  // relative: one more item, but no more than minItems.
  int before = pool.Count();
  Run(pool, 0.5);
  EXPECT_EQ(pool.Count(), std::min(3, before + 1));
  Run(pool, 2.0);
  EXPECT_EQ(pool.Count(), 3);

  std::vector<std::unique_ptr<PoolableIntList>> out;
  // All eight are taken out before any goes back; popping and pushing in turn would only circulate
  // the three idle ones. Afterwards 8 items stand against a threshold of 5, so trimming goes 7, 6,
  // 5 and stops.
  for (int i = 0; i < 8; ++i) out.push_back(pool.Pop());
  for (auto& item : out) pool.Push(std::move(item));
  EXPECT_EQ(pool.Count(), 8);
  Run(pool, 0.5);
  EXPECT_EQ(pool.Count(), 7);
  Run(pool, 0.5);
  EXPECT_EQ(pool.Count(), 6);
  Run(pool, 5.0);
  EXPECT_EQ(pool.Count(), 5);
}

TEST_F(PoolTest, DefaultSettingsDropAnIdleListWithinTwoSeconds) {
  Pool<PoolableIntList> pool;
  Run(pool, 0.3);
  // The default threshold is 0, so a single idle item is already one too many, and the default
  // speed of 1 allows about a second per step.
  pool.Push(pool.Pop());
  Run(pool, 0.1);
  EXPECT_EQ(pool.Count(), 1);
  Run(pool, 2.0);
  EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolTest, LongStallActsOnlyOnTheItemsOutsideTheBand) {
  Pool<PoolableIntList> pool(Band(4, 4, 0.5f));
  // At 0.5 s per item this jump is worth 2000 intervals, yet only the 4 missing items may be
  // added.
  clock.now += 1000.0;
  pool.Update();
  EXPECT_EQ(pool.Count(), 4);
}

TEST_F(PoolTest, SpeedZeroStopsMaintenance) {
  Pool<PoolableIntList> pool(Band(2, 2, 0.0f));
  Run(pool, 10.0);
  EXPECT_EQ(pool.Count(), 0);
  // Reset fills to minItems directly, so it works even while a speed of 0 holds maintenance still.
  pool.Reset();
  EXPECT_EQ(pool.Count(), 2);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolTest, DebugFlagLogsEveryStepInTheSharedFormat) {
  PoolSettings settings;
  settings.SetDebug(true);
  Pool<PoolableIntList> pool(settings);
  platform::LogCapture capture;
  auto list = pool.Pop();
  // Both lines report 0 items because a newly made item goes straight to the caller and never
  // joins the idle list.
  EXPECT_TRUE(capture.Contains("[PoolableIntList] (0 items) Auto create item"));
  EXPECT_TRUE(capture.Contains("[PoolableIntList] (0 items) Pop PoolableIntList"));
}

}  // namespace

namespace {

TEST_F(PoolTest, ClockRestartAtSceneLoadDoesNotStallMaintenance) {
  Pool<PoolableIntList> pool;
  clock.now = 500.0;  // a long first scene
  pool.Update();
  pool.Push(pool.Pop());
  // A pool that kept measuring from 500 would wait for the clock to pass that time again. The 2.5
  // s run must be enough to drop the idle item.
  clock.now = 0.0;  // the next scene finished loading: the pool clock starts again
  Run(pool, 2.5);
  EXPECT_EQ(pool.Count(), 0);
}

}  // namespace
