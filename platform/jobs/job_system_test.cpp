#include "platform/jobs/job_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/log/log.h"

namespace platform {
namespace {

class JobSystemTest : public testing::Test {
 protected:
  void TearDown() override { JobSystem::SetSerial(false); }
};

TEST_F(JobSystemTest, EveryIndexRunsExactlyOnce) {
  struct Case {
    int begin, end, batch;
    bool serial;
  };
  const Case cases[] = {{0, 10000, 64, false}, {5, 6, 64, false},  {-50, 333, 1, false},
                        {0, 1000, 0, false},   {0, 5000, 7, true}, {0, 0, 4, false},
                        {10, 3, 4, false}};
  for (const Case& c : cases) {
    JobSystem::SetSerial(c.serial);
    const int count = std::max(0, c.end - c.begin);
    std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
    EXPECT_TRUE(JobSystem::ParallelFor(c.begin, c.end, c.batch, [&](int i) {
      hits[static_cast<size_t>(i - c.begin)].fetch_add(1);
    }));
    for (int i = 0; i < count; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << i;
  }
}

// Runs `calls` back-to-back calls of `count` indices; every index of a call must have run when
// it returns, and none of its jobs may run after. Returns the jobs that ran late.
int CallsBackToBack(int calls, int count, int batch) {
  std::atomic<int> current{-1};
  std::atomic<int> strays{0};
  for (int call = 0; call < calls; ++call) {
    current = call;
    std::atomic<int> ran{0};
    EXPECT_TRUE(JobSystem::ParallelFor(0, count, batch, [&](int) {
      if (current.load() != call) strays.fetch_add(1);
      ran.fetch_add(1);
    }));
    if (ran.load() != count) {
      ADD_FAILURE() << "call " << call << " returned after " << ran.load() << " of " << count;
      break;
    }
  }
  return strays.load();
}

// Workers that wake late find no batch to join; none of a call's jobs runs after it returned.
TEST_F(JobSystemTest, BackToBackCallsFinishEveryIndexBeforeReturning) {
  EXPECT_EQ(CallsBackToBack(2000, 32, 1), 0);
}

// Inside a burst the workers spin between calls instead of sleeping; every call still finishes
// all its indices before returning, none runs late, and after the burst the pool serves calls
// as before. A burst in serial mode opens nothing.
TEST_F(JobSystemTest, CallsInAndAfterABurstFinishEveryIndex) {
  {
    JobSystem::Burst burst(JobSystem::WorkerCount());
    EXPECT_EQ(CallsBackToBack(1000, 48, 2), 0);
    burst.End();
    burst.End();
  }
  for (const bool serial : {false, true}) {
    JobSystem::SetSerial(serial);
    JobSystem::Burst burst(3);
    EXPECT_EQ(CallsBackToBack(1, 1000, 8), 0);
  }
}

TEST_F(JobSystemTest, ThrowingJobIsLoggedAndOthersStillRun) {
  LogCapture capture;
  std::atomic<int> ran{0};
  const bool ok = JobSystem::ParallelFor(0, 1000, 16, [&](int i) {
    if (i == 500) throw std::runtime_error("boom");
    ran.fetch_add(1);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(ran.load(), 999);
  EXPECT_EQ(capture.Count(LogLevel::kError, "boom"), 1);
}

TEST_F(JobSystemTest, NestedCallRunsInline) {
  std::atomic<int> total{0};
  EXPECT_TRUE(JobSystem::ParallelFor(
      0, 64, 4, [&](int) { JobSystem::ParallelFor(0, 100, 8, [&](int) { total.fetch_add(1); }); }));
  EXPECT_EQ(total.load(), 6400);
  EXPECT_GE(JobSystem::WorkerCount(), 1);
}

}  // namespace
}  // namespace platform
