/*
 * Checks the JSON form of the two recipe steps through RecipeStage::Create, the way in that picks
 * the class from the "type" string. Each test registers the kinds first, parses a literal step and
 * looks at the typed fields. The pan step is then written out and read a second time, while for
 * the grill step only the written event types are compared.
 */
#include "stages/pan/frying_pan_recipe_stage.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

// The first of the two quick-time presets has a single delay of 0 and must go; the second sums to
// 1 and must stay.
TEST(FryingPanRecipeStageTest, ReadsItsPresetsDropsZeroDelayPresetsAndWritesThemBack) {
  RegisterPanRecipeStages();
  const auto json = platform::Json::parse(R"({"type": "FryingPanRecipeStage",
      "misconductPenalty": 0.2, "useMultiReleaseInTimeEventPairs": true,
      "quickTimeEvents": {"quickTimeEventsPresets": [
        {"quickTimeEventDescs": [{"quickTimeEventType": 5, "delay": 0, "duration": 1}]},
        {"quickTimeEventDescs": [{"quickTimeEventType": 1, "delay": 1, "duration": 2}]}]},
      "multiReleaseInTimeEvents": {"multiReleaseInTimeEventsPresets": [
        {"generalDuration": 6, "events": [{"correctTimeDelay": 1, "correctTimeDuration": 1,
                                           "quickTimeEventType": [1]}]}]},
      "panControllerStrategy5TimerDescs": [{"generalDuration": 4, "correctConditionDuration": 2}]})");
  // Has to exist before Create, because the error about the dropped preset is logged while the
  // JSON is being read.
  platform::LogCapture log;
  auto stage = RecipeStage::Create(json, "test");
  ASSERT_NE(stage, nullptr);
  // A null result here would mean that the "type" string led to some other class.
  auto* pan = dynamic_cast<FryingPanRecipeStage*>(stage.get());
  ASSERT_NE(pan, nullptr);
  EXPECT_EQ(pan->CurrentLevelStageType(), LevelStageType::FryingPanStage);
  EXPECT_FLOAT_EQ(pan->MisconductPenalty(), 0.2f);
  EXPECT_TRUE(pan->UseMultiReleaseInTimeEventPairs());
  EXPECT_FALSE(pan->UseNewQTE());
  ASSERT_EQ(pan->QuickTimeEvents().QuickTimeEventsPresets().size(), 1u)
      << "the preset whose delays sum to 0 is dropped";
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 1);
  EXPECT_EQ(pan->MultiReleaseInTimeEvents().MultiReleaseInTimeEventsPresets().size(), 1u);
  ASSERT_EQ(pan->PanControllerStrategy5TimerDescs().size(), 1u);
  EXPECT_FLOAT_EQ(pan->PanControllerStrategy5TimerDescs()[0].generalDuration, 4.0f);

  // Feeds the written JSON straight back in, so ToJson must also write the kind. The dropped
  // preset is gone by now, and the one with sum 1 has to pass the filter again.
  auto again = RecipeStage::Create(pan->ToJson(), "again");
  auto* copy = dynamic_cast<FryingPanRecipeStage*>(again.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->QuickTimeEvents().QuickTimeEventsPresets().size(), 1u);
  EXPECT_FLOAT_EQ(copy->PanControllerStrategy5TimerDescs()[0].correctConditionDuration, 2.0f);
  EXPECT_EQ(copy->MultiReleaseInTimeEvents().MultiReleaseInTimeEventsPresets()[0].events.size(),
            1u);
}

TEST(FryingPanRecipeStageTest, GrillStepKeepsItsFields) {
  RegisterPanRecipeStages();
  auto stage = RecipeStage::Create(platform::Json::parse(R"({"type": "GrillRecipeStage",
      "quickTimeEventsDelay": 1.5, "quickTimeEventTypes": [5, 2]})"),
                                   "test");
  auto* grill = dynamic_cast<GrillRecipeStage*>(stage.get());
  ASSERT_NE(grill, nullptr);
  EXPECT_EQ(grill->CurrentLevelStageType(), LevelStageType::Grill);
  EXPECT_FLOAT_EQ(grill->QuickTimeEventsDelay(), 1.5f);
  EXPECT_EQ(grill->QuickTimeEventTypes().size(), 2u);
  // Compares the text, which pins both the order and the form: plain integers, not names.
  EXPECT_EQ(grill->ToJson()["quickTimeEventTypes"].dump(), "[5,2]");
}

}  // namespace
