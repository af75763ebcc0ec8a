/*
 * Builds each serving kind from JSON through RecipeStage::Create, checks its stage type and name,
 * and sends it through a write and a second read.
 */
#include "stages/serving/serving_recipe_stages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ServingRecipeStagesTest, DesignDataNamesEachKindAndItsStage) {
  // Create finds kinds by their registered names, so this has to come first.
  RegisterServingRecipeStages();
  struct Case {
    const char* json;
    LevelStageType type;
  };
  const Case cases[] = {
      {R"({"type": "PlateRecipeStage", "misconductPenalty": 0.2})", LevelStageType::PlateStage},
      {R"({"type": "PiePlateRecipeStage"})", LevelStageType::PiePlate},
      {R"({"type": "BowlRecipeStage"})", LevelStageType::Bowl},
      {R"({"type": "PutOnThePlate", "stageDuration": 4.5})", LevelStageType::PutOnPlate},
  };
  for (const Case& c : cases) {
    const platform::Json json = platform::Json::parse(c.json);
    std::unique_ptr<RecipeStage> stage = RecipeStage::Create(json, "test");
    ASSERT_NE(stage, nullptr) << c.json;
    EXPECT_EQ(stage->CurrentLevelStageType(), c.type) << c.json;
    EXPECT_EQ(stage->KindName(), json["type"].get<std::string>());
    // Writing back gives the same stage again.
    std::unique_ptr<RecipeStage> again = RecipeStage::Create(stage->ToJson(), "test");
    ASSERT_NE(again, nullptr);
    // Comparing the JSON covers the base class's fields too.
    EXPECT_EQ(again->ToJson(), stage->ToJson());
  }
  std::unique_ptr<RecipeStage> put =
      RecipeStage::Create(platform::Json::parse(cases[3].json), "test");
  // Checked directly because the round trip cannot notice a field that is never read: it would
  // write the same default both times.
  EXPECT_FLOAT_EQ(static_cast<PutOnThePlate&>(*put).stageDuration, 4.5f);
  std::unique_ptr<RecipeStage> plate =
      RecipeStage::Create(platform::Json::parse(cases[0].json), "test");
  EXPECT_FLOAT_EQ(plate->MisconductPenalty(), 0.2f);
}

}  // namespace
