/*
 * Checks that the lock follows its set of holders and reports only its flips, and that null never
 * becomes a holder.
 */
#include "game/input_lock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/events/test_reset.h"

namespace {

class InputLockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetForTests(); }
  void TearDown() override { platform::ResetForTests(); }
};

TEST_F(InputLockTest, LockedWhileAnyHolderHoldsAndReportsOnlyFlips) {
  // Only the addresses of these two matter; their values are never used.
  int a = 0;
  int b = 0;
  std::vector<bool> flips;
  InputLock::OnLockChanged().Add([&](bool locked) { flips.push_back(locked); });

  InputLock::InputDisable(&a);
  InputLock::InputDisable(&a);  // holding twice counts once
  InputLock::InputDisable(&b);
  EXPECT_EQ(InputLock::HolderCount(), 2u);
  // One release frees a despite its two holds, yet b keeps the lock on.
  InputLock::InputEnable(&a);
  EXPECT_TRUE(InputLock::IsLocked());
  EXPECT_FALSE(InputLock::IsHeldBy(&a));
  InputLock::InputEnable(&a);  // not held: nothing
  InputLock::InputEnable(&b);
  EXPECT_FALSE(InputLock::IsLocked());
  // Six calls produce just two events.
  EXPECT_EQ(flips, (std::vector<bool>{true, false}));
}

TEST_F(InputLockTest, NullHolderIsRefused) {
  InputLock::InputDisable(nullptr);
  EXPECT_FALSE(InputLock::IsLocked());
}

}  // namespace
