/*
 * Checks how the fridge lays out its cells, which containers it creates and in what order, what
 * target mass it derives from a recipe, and how opening and closing switch the containers on and
 * off. The tests register templates and recipe steps first and call BuildLevel last. Container
 * templates have to be added before AddFridgeTemplate, which copies the list gathered so far into
 * the fridge.
 */
#include "stages/fridge/fridge.h"

#include <gtest/gtest.h>

#include <string>

#include "stages/fridge/fridge_test_level.h"

namespace fridge_test {
namespace {

using Data = FridgeRecipeStage::FridgeContainerData;

class FridgeGridTest : public FridgeLevelTest {};

// Expected values are cell centres. The 3 x 2 area has 1 x 1 cells, so x is -1.5 + 0.5 + the X
// index and z is 1 - 0.5 - the Z index. Cell (2, 1) therefore lies at (1, 0, -0.5).
TEST_F(FridgeGridTest, CellPositionsSpanTheAreaFromMinusXAndPlusZ) {
  AddFridgeTemplate();
  AddScalesStageTemplate();
  AddFridgeStep({});
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  const ::Fridge* fridge = FridgeStage()->Fridge();
  struct Case {
    int x, z;
    Vector3 expected;
  };
  const Case cases[] = {
      {0, 0, {-1.0f, 0.0f, 0.5f}},  // the -X edge, the +Z edge
      {2, 1, {1.0f, 0.0f, -0.5f}},
      {1, 0, {0.0f, 0.0f, 0.5f}},
      {0, 1, {-1.0f, 0.0f, -0.5f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Vector3::ApproxEqual(fridge->GetContainerLocalPosition(c.x, c.z), c.expected))
        << c.x << "," << c.z;
  }
}

using T = FridgeContainerType;

// A recipe layout and the container types it should give, listed in the order of AllContainers.
struct GridCase {
  const char* why;
  std::vector<Data> datas;
  std::vector<T> expectedTypes;
};

class FridgeGridTableTest : public FridgeLevelTest,
                            public ::testing::WithParamInterface<GridCase> {};

// Compares whole lists, so the order counts as well as the number: recipe containers keep the
// recipe's order and fillers follow.
TEST_P(FridgeGridTableTest, RecipeContainersFirstThenOneFillerPerFreeCell) {
  const GridCase& c = GetParam();
  AddContainerTemplate({T::Tomato_1x1, IngredientType::Tomato});
  AddContainerTemplate({T::Banana_2x1, IngredientType::Banana, 2, 1});
  // The filler has an empty mass list, so it holds no ingredients.
  AddContainerTemplate({T::Empty_1x1, IngredientType::None, 1, 1, {}});
  AddFridgeTemplate();
  AddScalesStageTemplate();
  AddFridgeStep(c.datas);
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  std::vector<T> types;
  for (FridgeContainer* container : Containers()) types.push_back(container->Type());
  EXPECT_EQ(types, c.expectedTypes) << c.why;
}

// The grid has 6 cells. A banana covers 2 and leaves 4 fillers, 5 containers in all. Two tomatoes
// sharing a cell cover just 1, so 5 fillers join them and the total is 7.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FridgeGridTableTest,
    ::testing::Values(
        GridCase{"no recipe containers: six fillers", {}, std::vector<T>(6, T::Empty_1x1)},
        GridCase{"a 2 x 1 banana covers two cells",
                 {{T::Banana_2x1, 0, 0}},
                 {T::Banana_2x1, T::Empty_1x1, T::Empty_1x1, T::Empty_1x1, T::Empty_1x1}},
        GridCase{"two containers on one cell overlap; the cell gets no filler",
                 {{T::Tomato_1x1, 1, 1}, {T::Tomato_1x1, 1, 1}},
                 {T::Tomato_1x1, T::Tomato_1x1, T::Empty_1x1, T::Empty_1x1, T::Empty_1x1,
                  T::Empty_1x1, T::Empty_1x1}},
        GridCase{"a type without a template is skipped",
                 {{T::Fish_1x2, 0, 0}},
                 std::vector<T>(6, T::Empty_1x1)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(FridgeGridTest, FillersTakeTheFreeCellsInOrderAndTheBananaItsFirstCell) {
  AddContainerTemplate({T::Banana_2x1, IngredientType::Banana, 2, 1});
  AddContainerTemplate({T::Empty_1x1, IngredientType::None, 1, 1, {}});
  AddFridgeTemplate();
  AddScalesStageTemplate();
  // Starts at X index 1, so the banana covers cells (1, 0) and (2, 0) and the free cells are not
  // simply the last ones.
  AddFridgeStep({{T::Banana_2x1, 1, 0}});
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  const std::vector<FridgeContainer*> all = Containers();
  // Stops the test on a wrong count, since the loop below reads up to index 4.
  ASSERT_EQ(all.size(), 5u);
  const ::Fridge* fridge = FridgeStage()->Fridge();
  EXPECT_TRUE(Vector3::ApproxEqual(all[0]->GetTransform().LocalPosition(),
                                   fridge->GetContainerLocalPosition(1, 0)));
  // Free cells in x-major order: (0,0), (0,1), (1,1), (2,1); (1,0) and (2,0) are the banana's.
  const int expected[][2] = {{0, 0}, {0, 1}, {1, 1}, {2, 1}};
  // Index 0 is the banana, so filler i sits at i + 1.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(
        Vector3::ApproxEqual(all[i + 1]->GetTransform().LocalPosition(),
                             fridge->GetContainerLocalPosition(expected[i][0], expected[i][1])))
        << i;
  }
  // The grid lives under containersRoot, which is off until the fridge opens.
  EXPECT_EQ(all[0]->GetTransform().Parent(), fridge->containersRoot.Get());
}

// A fridge layout, the recipe's judgements and its extra mass, with the target mass they should
// give.
struct MassCase {
  const char* why;
  std::vector<Data> datas;
  std::vector<RecipeIngredientInfo> judged;
  float additional;
  float expected;
};

class TargetMassTest : public FridgeLevelTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(TargetMassTest, SumsEveryContainerOfACorrectKindPlusTheExtra) {
  const MassCase& c = GetParam();
  // Each tomato container weighs 1 + 2 = 3, so two of them and an extra of 0.5 make the 6.5
  // expected below.
  AddContainerTemplate({T::Tomato_1x1, IngredientType::Tomato, 1, 1, {1.0f, 2.0f}});
  AddContainerTemplate({T::Orange_1x1, IngredientType::Orange, 1, 1, {4.0f}});
  AddFridgeTemplate(T::None);
  AddScalesStageTemplate();
  AddFridgeStep(c.datas);
  AddRecipeStage<ScriptedRecipeStage>();
  // A kind adds mass only when it is listed here as correct. A container whose kind is listed as
  // false, or not at all, is left out of the sum.
  recipe.ingredientInfos = c.judged;
  recipe.additionalRequiredMass = c.additional;
  BuildLevel();
  EXPECT_FLOAT_EQ(FridgeStage()->CalculateMinTargetMass(&recipe), c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Recipes, TargetMassTest,
                         ::testing::Values(MassCase{"one correct container",
                                                    {{T::Tomato_1x1, 0, 0}},
                                                    {{IngredientType::Tomato, true}},
                                                    0.0f,
                                                    3.0f},
                                           MassCase{"two containers of one correct kind both count",
                                                    {{T::Tomato_1x1, 0, 0}, {T::Tomato_1x1, 1, 0}},
                                                    {{IngredientType::Tomato, true}},
                                                    0.5f,
                                                    6.5f},
                                           MassCase{"forbidden and unlisted kinds add nothing",
                                                    {{T::Tomato_1x1, 0, 0}, {T::Orange_1x1, 1, 0}},
                                                    {{IngredientType::Tomato, false}},
                                                    0.0f,
                                                    0.0f},
                                           MassCase{
                                               "no correct kind in the fridge: the extra alone",
                                               {{T::Orange_1x1, 0, 0}},
                                               {{IngredientType::Banana, true}},
                                               1.5f,
                                               1.5f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The recipe asks for 1 + 5 = 6 but the fridge holds a single tomato of mass 1. The spawner's
// target is lowered to 1, because a target of 6 could not be met and the mass factor would stay
// below 1.
TEST_F(FridgeGridTest, AFridgeHoldingLessThanItsTargetIsReportedAndAsksOnlyForWhatItHolds) {
  AddContainerTemplate({T::Tomato_1x1, IngredientType::Tomato, 1, 1, {1.0f}});
  AddFridgeTemplate(T::None);
  AddScalesStageTemplate();
  AddFridgeStep({{T::Tomato_1x1, 0, 0}});
  AddRecipeStage<ScriptedRecipeStage>();
  Judge(IngredientType::Tomato, true);
  recipe.additionalRequiredMass = 5.0f;  // more than any fridge of this recipe holds
  BuildLevel();
  EXPECT_FLOAT_EQ(FridgeStage()->CalculateMinTargetMass(&recipe), 6.0f);
  // Read from the spawner, which holds the lowered value, while CalculateMinTargetMass still
  // returns the full 6.
  EXPECT_FLOAT_EQ(Spawner()->MinTargetMass(), 1.0f);
}

TEST_F(FridgeGridTest, OpenShowsTheContainersAndCloseHidesThemAtItsEnd) {
  AddFridgeTemplate();
  AddScalesStageTemplate();
  AddFridgeStep({});
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  ::Fridge* fridge = FridgeStage()->Fridge();
  GameObject& root = fridge->containersRoot.Get()->GetGameObject();
  // Counters and not flags, so a callback that ran twice would fail the test too.
  int opened = 0, closed = 0;
  fridge->Open([&] { ++opened; });
  EXPECT_TRUE(root.ActiveSelf());
  EXPECT_EQ(opened, 1);  // no timeline: at once
  fridge->Close([&] { ++closed; });
  // Checked without running a frame: with no closing timeline, the end of the close falls inside
  // the call itself.
  EXPECT_FALSE(root.ActiveSelf());
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace fridge_test
