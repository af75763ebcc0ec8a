/*
 * Checks the recipe's scoring, coin rounding, lookups and JSON form on recipes built in the tests.
 * The scoring and coin tests run tables of cases through one recipe, while the JSON test registers
 * a stage kind, reads a document with a known, an unknown and an untyped stage, and writes it
 * back. Only that test touches shared state: the kind it registers stays in the table for the rest
 * of the process.
 */
#include "game/model/recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log/log.h"

namespace {

// The smallest useful stage kind: one field of its own, with the base called in both directions so
// that misconductPenalty is kept. It reports Grill so the test can tell it from an opaque stage,
// which reports None.
class SpicyRecipeStage : public RecipeStage {
 public:
  float heat = 2.0f;
  LevelStageType CurrentLevelStageType() const override { return LevelStageType::Grill; }
  std::string KindName() const override { return "SpicyRecipeStage"; }
  void ReadJson(const platform::Json& json) override {
    RecipeStage::ReadJson(json);
    platform::ReadField(json, "heat", heat, 2.0f);
  }
  void WriteJson(platform::Json& json) const override {
    RecipeStage::WriteJson(json);
    json["heat"] = heat;
  }
};

// Tomato is listed twice on purpose, and the three penalties differ so that a count multiplied by
// the wrong one changes the total.
Recipe SaladRecipe() {
  Recipe recipe;
  recipe.ingredientInfos = {{IngredientType::Tomato, true},
                            {IngredientType::Cucumber, true},
                            {IngredientType::Onion, false},
                            {IngredientType::Tomato, true}};
  recipe.incompatibleIngredientInfos = {{IngredientType::Fish}, {IngredientType::Banana}};
  recipe.correctIngredientMissPenalty = 0.1f;
  recipe.incorrectIngredientPenalty = 0.2f;
  recipe.incompatibleIngredientPenalty = 0.3f;
  return recipe;
}

}  // namespace

TEST(RecipeTest, IngredientChecksCountEveryInfoInOrder) {
  const Recipe recipe = SaladRecipe();
  struct Case {
    std::vector<IngredientType> used;
    int missed;
    int forbidden;
    int incompatible;
  };
  // With nothing used all three correct infos are missed. Tomato alone removes two of them and
  // leaves Cucumber, hence 1. In the last row no correct kind is used, Onion is forbidden, and
  // Fish and Banana are both incompatible.
  const Case cases[] = {
      {{}, 3, 0, 0},
      // Two correct infos of one type both count.
      {{IngredientType::Tomato}, 1, 0, 0},
      {{IngredientType::Tomato, IngredientType::Cucumber, IngredientType::Onion}, 0, 1, 0},
      {{IngredientType::Fish, IngredientType::Banana, IngredientType::Onion}, 3, 1, 2},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the method sets both outputs itself, also when a count is 0.
    int missed = -1;
    int forbidden = -1;
    recipe.CheckRecipeIngredients(c.used, missed, forbidden);
    EXPECT_EQ(missed, c.missed);
    EXPECT_EQ(forbidden, c.forbidden);
    EXPECT_EQ(recipe.GetIncompatibleIngredientsCount(c.used), c.incompatible);
    EXPECT_FLOAT_EQ(recipe.GetTotalPenalty(c.used),
                    0.1f * c.missed + 0.2f * c.forbidden + 0.3f * c.incompatible);
  }
}

TEST(RecipeTest, ResultCoinsAreTheCeilingOfTheMultipliedReward) {
  Recipe recipe;
  recipe.defaultCoinsReward = 300;
  // The second Sad entry would pay 270 coins; the expected 30 proves that the first one wins.
  recipe.coinsRewardInfos = {{CustomerReactionType::Sad, 0.1f}, {CustomerReactionType::Sad, 0.9f}};
  struct Case {
    CustomerReactionType tableReaction;
    float tableMultiplier;
    int coins;
  };
  // 0.5 x 300 is exactly 150, so rounding up adds nothing, while 0.333 x 300 is about 99.9 and
  // becomes 100. For Sad, the recipe's 0.1 takes the place of the table's 0.5.
  const Case cases[] = {
      {CustomerReactionType::Happy, 0.5f, 150},
      {CustomerReactionType::Happy, 0.333f, 100},
      {CustomerReactionType::VeryHappy, 1.0f, 300},
      // The recipe's first entry for the reaction replaces the table's multiplier.
      {CustomerReactionType::Sad, 0.5f, 30},
  };
  for (const Case& c : cases) {
    CustomerReactionType reaction = CustomerReactionType::None;
    int coins = -1;
    recipe.GetResult(c.tableReaction, c.tableMultiplier, reaction, coins);
    EXPECT_EQ(reaction, c.tableReaction);
    EXPECT_EQ(coins, c.coins);
  }
  // Remote values beyond int stop at its ends instead of an undefined cast.
  int coins = 0;
  CustomerReactionType reaction = CustomerReactionType::None;
  // 1e30 x 300 is still a finite float, so this reaches the clamp and not an infinity.
  recipe.GetResult(CustomerReactionType::Happy, 1e30f, reaction, coins);
  EXPECT_EQ(coins, std::numeric_limits<int>::max());
  recipe.GetResult(CustomerReactionType::Happy, -1e30f, reaction, coins);
  EXPECT_EQ(coins, std::numeric_limits<int>::min());
  // NaN compares false with both limits, so it needs its own answer, which is 0.
  recipe.GetResult(CustomerReactionType::Happy, std::nanf(""), reaction, coins);
  EXPECT_EQ(coins, 0);
}

TEST(RecipeTest, CutCountAndStageLookUp) {
  Recipe recipe;
  // 2 x 3 cuts for the carrots and 1 x 4 for the leek make 10.
  recipe.ingredientsInfos = {{IngredientType::Carrot, 2, 3}, {IngredientType::Leek, 1, 4}};
  EXPECT_EQ(recipe.CutCount(), 10);
  recipe.stages.push_back(std::make_unique<SpicyRecipeStage>());
  RecipeStage* stage = nullptr;
  EXPECT_TRUE(recipe.TryGetStage(0, stage));
  EXPECT_EQ(stage, recipe.stages[0].get());
  // The pointer still holds stage 0 from the lookup before, so the null check below shows that a
  // failed lookup clears it.
  EXPECT_FALSE(recipe.TryGetStage(1, stage));
  EXPECT_EQ(stage, nullptr);
  EXPECT_FALSE(recipe.TryGetStage(-1, stage));
}

TEST(RecipeTest, DesignJsonRoundTripsKnownAndUnknownStageKinds) {
  // Must come before ReadJson, or this stage would be read as an unknown kind too.
  RecipeStage::RegisterKind<SpicyRecipeStage>("SpicyRecipeStage");
  const platform::Json json = platform::Json::parse(R"({
    "recipeKey": "12", "recipeName": "Hot salad", "resultType": 3, "defaultCoinsReward": 250,
    "ingredientInfos": [{"type": 5, "isCorrect": true}],
    "ingredientsInfos": [{"ingredientType": 6, "count": 2, "cutCount": 3}],
    "coinsRewardInfos": [{"customerReactionType": 2, "coinsRewardMultiplier": 0.7}],
    "stages": [{"type": "SpicyRecipeStage", "misconductPenalty": 0.1, "heat": 5},
               {"type": "FutureRecipeStage", "misconductPenalty": 0.2, "depth": 3},
               {"misconductPenalty": 0.3}]
  })");
  // Created before the read so that it catches the message about the unknown kind.
  platform::LogCapture log;
  Recipe recipe;
  recipe.ReadJson(json);
  EXPECT_EQ(recipe.recipeKey, "12");
  EXPECT_EQ(recipe.resultType, RecipeResultType::Salad);
  EXPECT_EQ(recipe.defaultCoinsReward, 250);
  EXPECT_FLOAT_EQ(recipe.incorrectIngredientPenalty, 0.1f);  // default kept
  ASSERT_EQ(recipe.ingredientsInfos.size(), 1u);
  EXPECT_FLOAT_EQ(recipe.ingredientsInfos[0].minPartSize, 0.1f);
  ASSERT_EQ(recipe.stages.size(), 2u);  // the stage without a type is skipped
  EXPECT_EQ(recipe.stages[0]->CurrentLevelStageType(), LevelStageType::Grill);
  EXPECT_FLOAT_EQ(static_cast<SpicyRecipeStage&>(*recipe.stages[0]).heat, 5.0f);
  // A kind this program does not know builds no stage but keeps its data.
  EXPECT_EQ(recipe.stages[1]->CurrentLevelStageType(), LevelStageType::None);
  EXPECT_FLOAT_EQ(recipe.stages[1]->MisconductPenalty(), 0.2f);
  EXPECT_TRUE(log.Contains("FutureRecipeStage"));

  const platform::Json written = recipe.ToJson();
  EXPECT_EQ(written["stages"][1]["type"], "FutureRecipeStage");
  EXPECT_EQ(written["stages"][1]["depth"], 3);
  // Comparing the text shows that the float was not simply widened, which would print a long tail
  // of digits after 0.1.
  EXPECT_EQ(written["stages"][0]["misconductPenalty"].dump(), "0.1");
  // The written form is compared with a second write, not with the input: the input lacks the
  // defaulted fields and still has the stage without a type.
  Recipe again;
  again.ReadJson(written);
  EXPECT_EQ(again.ToJson(), written);
}
