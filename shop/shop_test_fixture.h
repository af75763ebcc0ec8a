// Fixture of the shop tests: a clean process (stored settings, class-wide
// events, services) before and after each test, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"

class ShopTest : public ::testing::Test {
 protected:
  ShopTest() { platform::ResetForTests(); }
  ~ShopTest() override { platform::ResetForTests(); }

  platform::LogCapture log;
};
