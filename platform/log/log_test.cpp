/*
 * Checks that captures record streamed messages with their level, and that nested captures both
 * receive lines logged while they are alive.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LogTest, CaptureSeesStreamedLinesByLevel) {
  LogCapture capture;
  LogWarning("No instance of ", "Foo", " found, value ", 3);
  LogError("bad");
  EXPECT_EQ(capture.Count(LogLevel::kWarning, "No instance of Foo found, value 3"), 1);
  EXPECT_EQ(capture.Count(LogLevel::kError), 1);
  EXPECT_EQ(capture.Count(LogLevel::kInfo), 0);
}

TEST(LogTest, NestedCapturesBothRecord) {
  LogCapture outer;
  {
    LogCapture inner;
    LogInfo("x");
    EXPECT_TRUE(inner.Contains("x"));
  }
  LogInfo("y");
  // The outer capture holds "x" and "y"; the inner one was gone before "y".
  EXPECT_EQ(outer.Entries().size(), 2u);
}

}  // namespace
}  // namespace platform
