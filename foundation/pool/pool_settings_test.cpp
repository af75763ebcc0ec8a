/*
 * Checks the defaults, clamping, copying and JSON conversion of the settings without needing a
 * pool or a clock. The JSON test also captures the log, to count the error for a rejected field.
 */
#include "foundation/pool/pool_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace {

TEST(PoolSettingsTest, DefaultsMatchTheDesignRecord) {
  PoolSettings settings;
  EXPECT_FALSE(settings.prewarm);
  EXPECT_TRUE(settings.autoCreate);
  EXPECT_TRUE(settings.autoEnableDisable);
  EXPECT_EQ(settings.MinItems(), 0);
  EXPECT_EQ(settings.Threshold(), 0);
  EXPECT_FLOAT_EQ(settings.Speed(), 1.0f);
  EXPECT_FALSE(settings.Debug());
}

TEST(PoolSettingsTest, SettersClampIntoTheBand) {
  PoolSettings settings;
  settings.SetMinItems(-4);
  EXPECT_EQ(settings.MinItems(), 0);
  // Raising minItems to 3 first moves the lower limit of threshold, so the request for 1 ends at
  // 3.
  settings.SetMinItems(3);
  settings.SetThreshold(1);
  EXPECT_EQ(settings.Threshold(), 3);
  settings.SetSpeed(-2.0f);
  EXPECT_FLOAT_EQ(settings.Speed(), 0.0f);
}

TEST(PoolSettingsTest, CopyKeepsEveryFieldIncludingAutoEnableDisable) {
  PoolSettings source;
  // Every value set here differs from its default, so a field left out of the copy would fail its
  // check.
  source.prewarm = true;
  source.autoCreate = false;
  source.autoEnableDisable = false;
  source.SetMinItems(2);
  source.SetThreshold(7);
  source.SetSpeed(0.25f);
  source.SetDebug(true);

  const PoolSettings copy(source);
  EXPECT_TRUE(copy.prewarm);
  EXPECT_FALSE(copy.autoCreate);
  EXPECT_FALSE(copy.autoEnableDisable);
  EXPECT_EQ(copy.MinItems(), 2);
  EXPECT_EQ(copy.Threshold(), 7);
  EXPECT_FLOAT_EQ(copy.Speed(), 0.25f);
  EXPECT_TRUE(copy.Debug());

  // Assignment has its own list of fields in the code, so the copy constructor's result proves
  // nothing about it.
  PoolSettings assigned;
  assigned = source;
  EXPECT_FALSE(assigned.autoEnableDisable);
  EXPECT_EQ(assigned.Threshold(), 7);
}

TEST(PoolSettingsTest, JsonRoundTripsAndBadFieldsKeepTheDefaults) {
  PoolSettings source;
  source.SetMinItems(2);
  source.SetThreshold(4);
  source.autoEnableDisable = false;
  const PoolSettings back = nlohmann::json(source).get<PoolSettings>();
  EXPECT_EQ(back.MinItems(), 2);
  EXPECT_EQ(back.Threshold(), 4);
  EXPECT_FALSE(back.autoEnableDisable);

  platform::LogCapture capture;
  // The text in minItems is rejected with one error and leaves 0. The -3 is a valid number, so it
  // is read without an error and then clamped to minItems.
  const auto bad = nlohmann::json::parse(R"({"minItems":"many","threshold":-3,"speed":1e30})")
                       .get<PoolSettings>();
  EXPECT_EQ(bad.MinItems(), 0);
  EXPECT_EQ(bad.Threshold(), 0);
  EXPECT_EQ(capture.Count(platform::LogLevel::kError, "minItems"), 1);
  const auto notObject = nlohmann::json::parse("[1,2]").get<PoolSettings>();
  EXPECT_TRUE(notObject.autoCreate);
}

}  // namespace
