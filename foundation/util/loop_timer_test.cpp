/*
 * Drives the loop timer with hand-picked time steps, then checks the layer masks and the id
 * helpers. The timer tests need no shared setup, while the layer and id tests use a fixture that
 * clears process-wide state around each case.
 */
#include "foundation/util/loop_timer.h"

#include <gtest/gtest.h>

#include "foundation/util/game_layers.h"
#include "foundation/util/unique_id_creater.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/physics/layer_mask.h"

namespace {

TEST(LoopTimerTest, CountsWholeLoopsOnly) {
  LoopTimer timer(1.0f, true);
  int finished = 0;
  timer.OnFinished.Add([&](LoopTimer*) { ++finished; });
  timer.LoopUpdate(5.0f);  // not started: nothing
  EXPECT_EQ(finished, 0);
  timer.Start();
  timer.LoopUpdate(0.6f);
  timer.LoopUpdate(0.5f);  // 1.1 s
  EXPECT_EQ(finished, 1);
  timer.LoopUpdate(0.5f);  // 1.6 s: still one whole loop
  EXPECT_EQ(finished, 1);
  // The step from 1.6 s to 3.2 s crosses two loop ends, so a single update has to raise the event
  // twice.
  timer.LoopUpdate(1.6f);  // 3.2 s: two more
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(timer.LoopCount(), 3);
  // 3.2 s is 0.2 into the fourth loop, whereas CurrentT measures against one length and stays
  // clamped at 1. The tolerance covers the error of summing floats.
  EXPECT_NEAR(timer.LoopCurrentT(), 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(timer.CurrentT(), 1.0f);

  // Restarted after a stop: the loops count from 0 again.
  timer.Stop();
  // Start returns early on a running timer, so the Stop before it is what allows the reset. The
  // handler stays subscribed, which is why finished goes on to 4.
  timer.Start();
  timer.LoopUpdate(1.1f);
  EXPECT_EQ(finished, 4);
  EXPECT_EQ(timer.LoopCount(), 1);
}

TEST(LoopTimerTest, StatesAndGuards) {
  // The capture has to exist before Create logs its error.
  platform::LogCapture capture;
  EXPECT_EQ(LoopTimer::Create(-1.0f, false), nullptr);
  EXPECT_TRUE(capture.Contains("Create Timer ERROR : maxTime < 0!!!"));

  auto timer = LoopTimer::Create(0.0f, false);
  ASSERT_NE(timer, nullptr);
  // A timer that was never started already reports itself finished.
  EXPECT_TRUE(timer->IsFinished());
  int finished = 0;
  timer->OnFinished.Add([&](LoopTimer*) { ++finished; });
  timer->Start();
  timer->LoopUpdate(1.0f);  // a zero-length loop never counts
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(timer->CurrentT(), 0.0f);
  timer->SetMaxTime(-3.0f);
  EXPECT_EQ(timer->MaxTime(), 0.0f);
  timer->SetMaxTime(2.0f);
  timer->Pause();
  // The zero-length update still added its 1 s, so without the pause this would reach 11 s and
  // count five loops of 2 s.
  timer->LoopUpdate(10.0f);
  EXPECT_EQ(finished, 0);
  timer->Resume();
  timer->Stop();
  EXPECT_TRUE(timer->IsFinished());
  EXPECT_FALSE(timer->IsStarted());
  EXPECT_EQ(timer->CurrentTime(), 0.0f);
}

TEST(LoopTimerTest, TimeText) {
  // 3725.9 s is 1 hour, 2 minutes and 5.9 seconds, and each part is floored.
  EXPECT_EQ(LoopTimer::GetTimeHHMMSS(3725.9f), "01:02:05");
  EXPECT_EQ(LoopTimer::GetTimeHHMMSS(-4.0f), "00:00:00");
}

class LayersAndIdsTest : public ::testing::Test {
 protected:
  LayersAndIdsTest() { platform::ResetForTests(); }
  // Layer names and the cached indices are separate state. Both are cleared, or an index found in
  // one test could outlive its name in the next.
  ~LayersAndIdsTest() override {
    platform::LayerMask::ResetNames();
    platform::ResetForTests();
  }
};

// The names are set before any mask is asked for, as they would be by a loaded scene.
TEST_F(LayersAndIdsTest, MasksComeFromTheLayerTableAtFirstUse) {
  platform::LayerMask::SetLayerName(8, "CuttableForward");
  platform::LayerMask::SetLayerName(9, "PlateObjects");
  EXPECT_EQ(GameLayers::CuttableForwardLayer(), 1 << 8);
  EXPECT_EQ(GameLayers::PlateObjectsRealLayer(), 9);
  EXPECT_EQ(GameLayers::PlateObjectsLayer(), 1 << 9);
  EXPECT_EQ(GameLayers::IgnoreRaycast(), 1 << 2);  // a built-in name
  EXPECT_TRUE(GameLayers::CheckLayer(8, GameLayers::CuttableForwardLayer()));
  EXPECT_FALSE(GameLayers::CheckLayer(8, GameLayers::PlateObjectsLayer()));
  // A mask of -1 has every bit set, so only the negative-layer guard can make this false.
  EXPECT_FALSE(GameLayers::CheckLayer(-1, -1));
}

TEST_F(LayersAndIdsTest, UnknownLayerGivesMaskZeroAndOneError) {
  platform::LogCapture capture;
  EXPECT_EQ(GameLayers::WallLayer(), 0);
  EXPECT_EQ(GameLayers::WallLayer(), 0);
  EXPECT_EQ(GameLayers::FryingPlaneObjectsRealLayer(), -1);
  EXPECT_EQ(GameLayers::FryingPlaneObjectsLayer(), 0);
  // The count filters on the quoted name because the other unknown layer logs an error of its own.
  EXPECT_EQ(capture.Count(platform::LogLevel::kError, "\"Wall\""), 1);
  platform::LayerMask::SetLayerName(12, "Wall");  // named later: found then
  EXPECT_EQ(GameLayers::WallLayer(), 1 << 12);
}

TEST_F(LayersAndIdsTest, UniqueIdsNeverRepeat) {
  const int first = UniqueIDCreater::GetNewID();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 10000000);
  platform::LogCapture capture;
  EXPECT_FALSE(UniqueIDCreater::AddID(first));
  EXPECT_TRUE(capture.Contains("----[UniqueIDCreater] ID already [" + std::to_string(first) +
                               "] Exist!!!"));
  // The neighbouring id wraps to 0 at the upper bound. If it is already taken, AddID fails and
  // Contains must confirm it.
  EXPECT_TRUE(UniqueIDCreater::AddID(first + 1 == 10000000 ? 0 : first + 1) ||
              UniqueIDCreater::Contains(first + 1));
  // After clearing, the id refused above is accepted again.
  UniqueIDCreater::Clear();
  EXPECT_TRUE(UniqueIDCreater::AddID(first));

  IDRandomizer randomizer;
  randomizer.AddID(5);
  randomizer.AddID(5);
  EXPECT_EQ(randomizer.preparedIds.size(), 1u);
  const int free = randomizer.GetFreeID();
  EXPECT_NE(free, 5);
  EXPECT_EQ(randomizer.preparedIds.count(free), 0u);  // not recorded
  randomizer.RemoveID(5);
  EXPECT_TRUE(randomizer.preparedIds.empty());
}

}  // namespace
