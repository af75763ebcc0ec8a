/*
 * Exercises index computation, remote days, key collection and JSON loading on small recipe tables
 * built in memory. The fixture gives each test its own manager, which owns the recipes while the
 * sets hold plain pointers to them, so many checks compare addresses rather than keys. Tests that
 * check messages create their LogCapture before the call that logs. The index tests use set sizes
 * small enough to work out day and position by hand.
 */
#include "game/recipe_manager.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

class RecipeManagerTest : public ::testing::Test {
 protected:
  // The returned pointer stays valid as the table grows, because the vector moves its unique_ptrs
  // and not the recipes they own.
  Recipe* AddRecipe(const std::string& key) {
    auto recipe = std::make_unique<Recipe>();
    recipe->recipeKey = key;
    recipe->recipeName = "recipe " + key;
    _manager.recipes.push_back(std::move(recipe));
    return _manager.recipes.back().get();
  }
  // Sets of the given sizes, filled with new recipes; returns the recipes in order.
  std::vector<Recipe*> AddSets(std::vector<std::unique_ptr<RecipeSet>>& sets,
                               const std::vector<int>& sizes) {
    std::vector<Recipe*> made;
    for (int size : sizes) {
      auto set = std::make_unique<RecipeSet>();
      for (int i = 0; i < size; ++i) {
        // The key is the table size plus one, so keys stay distinct across calls while AddSets
        // alone fills the table: sizes {2, 1} take 1 to 3, and a later {1} takes 4.
        Recipe* recipe = AddRecipe(std::to_string(_manager.recipes.size() + 1));
        set->recipes.push_back(recipe);
        made.push_back(recipe);
      }
      // A size of 0 still adds a set, which gives an empty day.
      sets.push_back(std::move(set));
    }
    return made;
  }

  RecipeManager _manager;
};

// One expected result; day and position both count from 0.
struct IndexCase {
  int index;
  int day;
  int position;
};

}  // namespace

TEST_F(RecipeManagerTest, RecipeOfIndexWithTwoCycleSets) {
  const std::vector<Recipe*> scripted = AddSets(_manager.recipeSets, {3, 2});
  const std::vector<Recipe*> cycle = AddSets(_manager.cycleRecipeSets, {3, 4});
  // Five scripted recipes in two days, then a cycle of C = 7 recipes in K = 2 sets. Index 18 is j
  // = 13: one full cycle leaves 6, which passes the set of 3 and lands at position 3, on day 2 + 1
  // x 2 + 1 = 5.
  const IndexCase cases[] = {
      {0, 0, 0},  {2, 0, 2},  {3, 1, 0},  {4, 1, 1},  {5, 2, 0},
      {7, 2, 2},  {8, 3, 0},  {11, 3, 3}, {12, 4, 0}, {14, 4, 2},
      {15, 5, 0}, {18, 5, 3}, {19, 6, 0}, {21, 6, 2}, {22, 7, 0},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    const RecipeManager::RecipeData data = _manager.CalculateRecipeData(c.index);
    EXPECT_EQ(data.day, c.day);
    EXPECT_EQ(data.recipeIndexInDay, c.position);
    // An assertion that stops the test, since the next check dereferences the set.
    ASSERT_NE(data.recipeSet, nullptr);
    EXPECT_EQ(data.recipeSet->GetRecipe(c.position), data.recipe);
    // Found from the flat lists without walking any sets, so it checks the day arithmetic
    // independently: index 12 gives cycle[7 % 7], the first cycle recipe again.
    const Recipe* expected = c.index < 5 ? scripted[static_cast<std::size_t>(c.index)]
                                         : cycle[static_cast<std::size_t>((c.index - 5) % 7)];
    EXPECT_EQ(data.recipe, expected);
  }
}

TEST_F(RecipeManagerTest, RecipeOfIndexWithOneCycleSet) {
  AddSets(_manager.recipeSets, {2});
  AddSets(_manager.cycleRecipeSets, {3});
  // With one cycle set, each pass of 3 recipes adds one day. Index 10 is j = 8: two passes leave
  // 2, so day 1 + 2 = 3, position 2.
  const IndexCase cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {4, 1, 2}, {5, 2, 0}, {10, 3, 2}};
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    // Day and position start at -1, which no case expects, so an output left unwritten fails.
    int day = -1;
    RecipeSet* set = nullptr;
    Recipe* recipe = nullptr;
    int position = -1;
    EXPECT_TRUE(_manager.CalculateRecipeData(c.index, day, set, recipe, position));
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(position, c.position);
  }
}

TEST_F(RecipeManagerTest, PositionInDayIsTheIndexNotTheFirstMatch) {
  Recipe* soup = AddRecipe("1");
  Recipe* pie = AddRecipe("2");
  auto day = std::make_unique<RecipeSet>();
  // With no scripted days, index 2 is the third place of this day. Soup stands there and at place
  // 0, so a search for the recipe would give 0.
  day->recipes = {soup, pie, soup};
  _manager.cycleRecipeSets.push_back(std::move(day));
  const RecipeManager::RecipeData third = _manager.CalculateRecipeData(2);
  EXPECT_EQ(third.recipe, soup);
  EXPECT_EQ(third.recipeIndexInDay, 2);
  EXPECT_EQ(third.recipeSet->IndexOf(soup), 0);
}

TEST_F(RecipeManagerTest, EmptySetsCountAsDaysAndAnEmptyCycleGivesNoRecipe) {
  // Index 1 passes the set of 1 and the empty set, which still uses up day 1, and lands on day 2.
  // Index 3 is the first one past the three scripted recipes.
  AddSets(_manager.recipeSets, {1, 0, 2});
  const RecipeManager::RecipeData second = _manager.CalculateRecipeData(1);
  EXPECT_EQ(second.day, 2);
  EXPECT_EQ(second.recipeIndexInDay, 0);

  platform::LogCapture log;
  RecipeSet* set = nullptr;
  Recipe* recipe = nullptr;
  int day = -1;
  EXPECT_FALSE(_manager.CalculateRecipeData(3, day, set, recipe));
  EXPECT_EQ(recipe, nullptr);
  EXPECT_EQ(set, nullptr);
  EXPECT_FALSE(_manager.CalculateRecipeData(-1, day, set, recipe));
  // The count covers both calls: index 3 also fails, but without this error.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "negative"), 1);
  EXPECT_FALSE(_manager.ValidateDesignData());
  EXPECT_TRUE(log.Contains("cycle days hold no recipe"));
}

TEST_F(RecipeManagerTest, RemoteDaysReplaceOnlyNonEmptyListsByExactKeys) {
  Recipe* five = AddRecipe("5");
  Recipe* seven = AddRecipe("7");
  _manager.recipeDaysSets.push_back(RecipeDaySet{{seven}});
  _manager.cycleRecipeDaysSets.push_back(RecipeDaySet{{seven}});

  // "05" would match recipe 5 if keys were compared as numbers. The first day keeps five and seven
  // in their order; the second loses its only key and stays as an empty day.
  const auto remote = RecipeManagerSerializable::Parse(
      R"({"recipeDaysSets":[],"cycleRecipeDaysSets":[{"recipeKeys":["5","05","9","7"]},)"
      R"({"recipeKeys":["05"]}]})");
  ASSERT_TRUE(remote);
  _manager.ApplyRemotes(&*remote);
  ASSERT_EQ(_manager.recipeDaysSets.size(), 1u);
  EXPECT_EQ(_manager.recipeDaysSets[0].recipes, std::vector<Recipe*>{seven});
  ASSERT_EQ(_manager.cycleRecipeDaysSets.size(), 2u);
  EXPECT_EQ(_manager.cycleRecipeDaysSets[0].recipes, (std::vector<Recipe*>{five, seven}));
  EXPECT_EQ(_manager.cycleRecipeDaysSets[1].RecipesCount(), 0);

  _manager.ApplyRemotes(nullptr);
  const auto missing =
      RecipeManagerSerializable::Parse(R"({"recipeDaysSets":[{"recipeKeys":["5"]}]})");
  ASSERT_TRUE(missing);
  // The cycle list is absent from this text and parses as empty, so the two cycle days set earlier
  // must survive both this call and the null one.
  _manager.ApplyRemotes(&*missing);
  EXPECT_EQ(_manager.recipeDaysSets[0].recipes, std::vector<Recipe*>{five});
  EXPECT_EQ(_manager.cycleRecipeDaysSets.size(), 2u);
}

TEST_F(RecipeManagerTest, RemoteTextThatIsNoRecordDoesNotParse) {
  platform::LogCapture log;
  EXPECT_FALSE(RecipeManagerSerializable::Parse("not json"));
  EXPECT_FALSE(RecipeManagerSerializable::Parse("[1,2]"));
  const auto odd =
      RecipeManagerSerializable::Parse(R"({"recipeDaysSets":[{"recipeKeys":[5,"6"]}]})");
  ASSERT_TRUE(odd);
  // The number 5 is dropped without losing its day or the key after it.
  EXPECT_EQ(odd->recipeDaysSets[0].recipeKeys, std::vector<std::string>{"6"});
}

TEST_F(RecipeManagerTest, MagicAndSerializeGiveTheRemoteKeyForm) {
  AddSets(_manager.recipeSets, {2, 1});
  AddSets(_manager.cycleRecipeSets, {1});
  // Must come before SerializeCostValues, which writes the day lists; they are empty until the
  // designed sets are copied into them.
  _manager.MagicButton();
  _manager.SerializeCostValues();
  EXPECT_EQ(_manager.serializedString,
            R"({"recipeDaysSets":[{"recipeKeys":["1","2"]},{"recipeKeys":["3"]}],)"
            R"("cycleRecipeDaysSets":[{"recipeKeys":["4"]}]})");

  // Once cleared, the lists can only be refilled from serializedString. The recipes stay in the
  // table, so the keys lead back to the same objects.
  _manager.recipeDaysSets.clear();
  _manager.cycleRecipeDaysSets.clear();
  EXPECT_TRUE(_manager.DeserializeCostValues());
  ASSERT_EQ(_manager.recipeDaysSets.size(), 2u);
  EXPECT_EQ(_manager.recipeDaysSets[1].recipes, _manager.recipeSets[1]->recipes);

  platform::LogCapture log;
  _manager.serializedString = "{broken";
  EXPECT_FALSE(_manager.DeserializeCostValues());
  EXPECT_EQ(_manager.recipeDaysSets.size(), 2u);
}

TEST_F(RecipeManagerTest, CollectReportsBadKeysAndGivesEmptyKeysNewIds) {
  std::vector<std::unique_ptr<Recipe>> loaded;
  // The second "12" is the duplicate. The empty keys sit at positions 1 and 4, where their new ids
  // are looked up below.
  for (const char* key : {"12", "", "abc", "12", ""}) {
    loaded.push_back(std::make_unique<Recipe>());
    loaded.back()->recipeKey = key;
  }
  platform::LogCapture log;
  EXPECT_FALSE(_manager.CollectAllRecipesButton(std::move(loaded)));
  EXPECT_TRUE(log.Contains("Cannot parse ID [abc]"));
  EXPECT_TRUE(log.Contains("Cannot parse ID [12]"));
  // An empty key is logged as bad even though it receives an id, once for each of the two.
  EXPECT_EQ(log.Count(platform::LogLevel::kError, "Cannot parse ID []"), 2);
  ASSERT_EQ(_manager.recipes.size(), 5u);
  for (int i : {1, 4}) {
    const std::string& key = _manager.recipes[static_cast<std::size_t>(i)]->recipeKey;
    ASSERT_FALSE(key.empty());
    const int id = std::stoi(key);
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 10000000);
    EXPECT_NE(id, 12);
  }
  EXPECT_NE(_manager.recipes[1]->recipeKey, _manager.recipes[4]->recipeKey);
}

TEST_F(RecipeManagerTest, CollectKeepsTheDaysPointingAtLiveRecipes) {
  AddSets(_manager.recipeSets, {2});
  std::vector<std::unique_ptr<Recipe>> loaded;
  loaded.push_back(std::make_unique<Recipe>());
  loaded.back()->recipeKey = "2";  // a new object for the second recipe
  // Taken before the move; handing over the unique_ptr does not change the recipe's address.
  Recipe* replacement = loaded.back().get();
  platform::LogCapture log;
  // True although recipe "1" is dropped from its day: only bad keys make the result false.
  EXPECT_TRUE(_manager.CollectAllRecipesButton(std::move(loaded)));
  // The first recipe is no longer collected; the second is the loaded object.
  EXPECT_EQ(_manager.recipeSets[0]->recipes, std::vector<Recipe*>{replacement});
  EXPECT_TRUE(log.Contains("no longer collected"));
}

TEST_F(RecipeManagerTest, DesignJsonReadsSetsByKeyAndRoundTrips) {
  const platform::Json json = platform::Json::parse(R"({
    "recipes": [{"recipeKey": "3", "recipeName": "Soup"}, {"recipeKey": "8", "recipeName": "Pie"}],
    "recipeSets": [{"recipes": ["3", "8", "3"]}],
    "cycleRecipeSets": [{"recipes": ["8", "99"]}],
    "serializedString": "x"
  })");
  platform::LogCapture log;
  _manager.ReadJson(json);
  EXPECT_TRUE(log.Contains("no recipe with key \"99\""));
  ASSERT_EQ(_manager.recipeSets.size(), 1u);
  EXPECT_EQ(_manager.recipeSets[0]->RecipesCount(), 3);
  EXPECT_EQ(_manager.cycleRecipeSets[0]->GetRecipe(0)->recipeName, "Pie");
  EXPECT_EQ(_manager.serializedString, "x");
  // Key "99" was skipped, but "8" remains, so the cycle is not empty.
  EXPECT_TRUE(_manager.ValidateDesignData());

  RecipeManager again;
  again.ReadJson(_manager.WriteJson());
  // Compared in written form, since the two managers own different Recipe objects.
  EXPECT_EQ(again.WriteJson(), _manager.WriteJson());
  // Three scripted recipes and a cycle of one: index 4 is j = 1, the second pass, so "8" again.
  // Had "99" kept a place, this index would fall on it.
  EXPECT_EQ(again.CalculateRecipeData(4).recipe->recipeKey, "8");
}
