/*
 * Checks the shipped data and templates as a whole: that they load without warnings, agree with
 * the data folder and with each other, and survive being registered twice. Every test starts from
 * the fixture, which has already registered the content once. The tests read it through the game's
 * shared manager instances, so they check the relations the game depends on, such as a recipe's
 * ingredient having a template, a price for each locked knife and a rating for each result.
 */
#include "app/content/default_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/content/content_test_fixture.h"
#include "app/content/embedded_data.h"
#include "app/content/ingredient_templates.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "game/customer_settings.h"
#include "game/game_settings.h"
#include "game/level_manager.h"
#include "game/level_result_settings.h"
#include "game/recipe_manager.h"
#include "game/resource_manager.h"
#include "platform/log/log.h"
#include "platform/scene/template_registry.h"
#include "publisher_kit/novari_remote_settings.h"
#include "shop/coins_shop_item.h"
#include "shop/knife_shop_item.h"
#include "shop/shop_manager.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class DefaultContentTest : public ContentFixture {
 protected:
  // Passes only if every captured entry is at info level, so a single warning fails the test. The
  // label tells which step produced the message.
  static void ExpectClean(const LogCapture& log, const std::string& what) {
    for (const auto& entry : log.Entries()) {
      EXPECT_EQ(entry.level, LogLevel::kInfo) << what << ": " << entry.message;
    }
  }
};

TEST_F(DefaultContentTest, EveryDataAssetLoadsFromItsEmbeddedCopyWithoutComplaint) {
  // The capture has to be in place before the first manager is touched, or messages logged while
  // loading would be missed.
  LogCapture log;
  ASSERT_TRUE(ShopManager::DoesInstanceExist());
  EXPECT_TRUE(ShopManager::Instance()->ValidateDesignData());
  ASSERT_TRUE(RecipeManager::DoesInstanceExist());
  EXPECT_TRUE(RecipeManager::Instance()->ValidateDesignData());
  ASSERT_TRUE(ResourceManager::DoesInstanceExist());
  ASSERT_TRUE(GameSettings::DoesInstanceExist());
  ASSERT_TRUE(LevelManager::DoesInstanceExist());
  ASSERT_TRUE(LevelResultSettings::DoesInstanceExist());
  // The results are not used: the calls make sure each asset is really fetched while the log is
  // being captured.
  ResourceManager::Instance();
  GameSettings::Instance();
  LevelManager::Instance();
  LevelResultSettings::Instance();
  ExpectClean(log, "data assets");
}

// Guards against editing a data file without rebuilding the embedded copy.
TEST_F(DefaultContentTest, EmbeddedCopiesMatchTheDataFolder) {
  const std::string dataFolder = std::string(KITCHEN_CONTENT_DATA_DIR);
  const auto files = content::EmbeddedDataFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    // Opened in binary mode so that the comparison is byte for byte, with no translation of line
    // endings.
    std::ifstream in(dataFolder + "/" + file.name + ".json", std::ios::binary);
    ASSERT_TRUE(in) << file.name;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), file.text) << file.name << " is stale: rebuild";
  }
  const std::vector<std::string> list = content::EmbeddedDataNames();
  const std::set<std::string> names(list.begin(), list.end());
  // The loop above looks only at files that are embedded, so one that was left out would go
  // unnoticed; this list catches it.
  for (const char* required : {"ShopManager", "RecipeManager", "ResourceManager", "GameSettings",
                               "LevelManager", "LevelResultSettings", "novari_settings"}) {
    EXPECT_TRUE(names.count(required)) << required;
  }
}

TEST_F(DefaultContentTest, ShopHasAnEquippedDefaultKnifePricesAndACoinPack) {
  ShopManager* shop = ShopManager::Instance();
  ShopItemBase* item = nullptr;
  // The item comes back through the last argument. The assertion stops the test before an unset
  // pointer is used.
  ASSERT_TRUE(shop->TryGetCurrentOrDefaultShopItem("", ItemType::Knife, item));
  auto* knife = dynamic_cast<KnifeShopItem*>(item);
  ASSERT_NE(knife, nullptr);
  EXPECT_TRUE(knife->IsDefault());
  EXPECT_TRUE(knife->IsOpen());
  EXPECT_FALSE(knife->ItemTemplate().empty());
  EXPECT_FALSE(knife->HandTemplate().empty());

  std::vector<ShopItemBase*> closed;
  // Collects the knives that are not open yet; these are the ones that need a price.
  ASSERT_TRUE(shop->TryGetAll(ItemType::Knife, false, closed));
  EXPECT_GE(closed.size(), 1u);
  // The two flags gather over all closed knives. Each knife needs some price, but it is enough
  // that one costs coins and one, possibly another, costs a rewarded video.
  bool coinPrice = false;
  bool advertPrice = false;
  for (ShopItemBase* other : closed) {
    const auto it = shop->ShopItemsCostsSet().find(other);
    // An assertion, because the loop below dereferences the iterator.
    ASSERT_NE(it, shop->ShopItemsCostsSet().end()) << other->ContentKey() << " has no price";
    for (const CostValue* cost : it->second) {
      coinPrice = coinPrice || cost->CostType() == CostType::Coins;
      advertPrice = advertPrice || cost->CostType() == CostType::RewardedVideo;
    }
  }
  EXPECT_TRUE(coinPrice);
  EXPECT_TRUE(advertPrice);

  std::vector<ShopItemBase*> packs;
  ASSERT_TRUE(shop->TryGetAll(ItemType::Coins, packs));
  auto* pack = dynamic_cast<CoinsShopItem*>(packs.front());
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(pack->IsConsumable());
  EXPECT_GT(pack->CoinsCount(), 0);
}

TEST_F(DefaultContentTest, RecipesCoverScriptedDaysAndACycleWithKnownIngredients) {
  RecipeManager* recipes = RecipeManager::Instance();
  EXPECT_GE(recipes->recipeSets.size(), 1u);
  EXPECT_GE(recipes->CycleRecipesCount(), 1);
  // Twelve customers cross at least one day boundary.
  std::set<int> days;
  // Levels 0 to 11 are tried. The set keeps each day once, so two entries mean that the day really
  // changed on the way.
  for (int level = 0; level < 12; ++level) {
    const RecipeManager::RecipeData data = recipes->CalculateRecipeData(level);
    ASSERT_NE(data.recipe, nullptr) << level;
    days.insert(data.day);
  }
  EXPECT_GE(days.size(), 2u);
  // A level far beyond those twelve must still give a recipe, so that play does not run out of
  // orders.
  EXPECT_NE(recipes->CalculateRecipeData(1000).recipe, nullptr);

  ResourceManager* resources = ResourceManager::Instance();
  for (const auto& recipe : recipes->recipes) {
    SCOPED_TRACE(recipe->recipeKey);
    // Drinks and weighed dishes start at the fridge and cut nothing.
    const bool fromFridge =
        recipe->stages.front()->CurrentLevelStageType() == LevelStageType::Fridge;
    if (!fromFridge) {
      EXPECT_GT(recipe->CutCount(), 0);
    }
    EXPECT_GT(recipe->defaultCoinsReward, 0);
    for (const auto& info : recipe->ingredientsInfos) {
      // The spawner hands the recipe's cut tuning to the template's cuttable.
      const content::IngredientDesign* design = content::FindIngredientDesign(info.ingredientType);
      ASSERT_NE(design, nullptr) << static_cast<int>(info.ingredientType);
      // The cut tuning is kept twice, in the recipe data and in the ingredient's design. These
      // three checks fail when one is edited without the other.
      EXPECT_FLOAT_EQ(info.minPartSize, design->minSize);
      EXPECT_FLOAT_EQ(info.minMass, design->minMass);
      EXPECT_FLOAT_EQ(info.progressCutGrowCoefficient, design->progressCutGrowCoefficient);
      std::string sprite;
      // Only the success of the lookup is checked; the sprite's name is not.
      EXPECT_TRUE(resources->TryGetIngredientSprite(info.ingredientType, sprite));
      EXPECT_GE(info.count, 1);
      EXPECT_GT(info.minPartSize, 0.0f);
      EXPECT_GT(info.minMass, 0.0f);
    }
    // With two stages or more, the opening stage and the serving stage checked below are different
    // ones.
    ASSERT_GE(recipe->stages.size(), 2u);
    // A board step cuts the recipe's ingredients; other first steps (the counter, the dough)
    // bring their food otherwise.
    const auto* board = dynamic_cast<const CuttingBoardRecipeStage*>(recipe->stages.front().get());
    // The cast gives null for any other kind of first stage, and the board checks are then
    // skipped.
    if (board) {
      EXPECT_EQ(board->CutCount(), recipe->CutCount());
      // The lists must be equally long before they are compared, since the loop uses one index for
      // both.
      ASSERT_EQ(board->ingredientsInfos.size(), recipe->ingredientsInfos.size());
    }
    // The test of board comes first in the condition, so without a board stage its list is never
    // read.
    for (std::size_t i = 0; board && i < board->ingredientsInfos.size(); ++i) {
      EXPECT_EQ(board->ingredientsInfos[i].ingredientType,
                recipe->ingredientsInfos[i].ingredientType);
      EXPECT_FLOAT_EQ(board->ingredientsInfos[i].minPartSize,
                      recipe->ingredientsInfos[i].minPartSize);
    }
    // Whatever happens in between, a recipe has to end on one of the serving stages.
    const LevelStageType serving = recipe->stages.back()->CurrentLevelStageType();
    EXPECT_TRUE(serving == LevelStageType::PlateStage || serving == LevelStageType::PiePlate ||
                serving == LevelStageType::Bowl || serving == LevelStageType::Glass ||
                serving == LevelStageType::PutOnPlate)
        << static_cast<int>(serving);
    // The recipe names its customer settings by key, so a misspelt key shows up here and not when
    // the customer is to appear.
    EXPECT_NE(CustomerSettingsLibrary::Find(recipe->customerSettings), nullptr)
        << recipe->customerSettings;
  }
}

TEST_F(DefaultContentTest, RatingTableCoversTheWholeResultRange) {
  const LevelResultSettings* rating = LevelResultSettings::Instance();
  ASSERT_FALSE(rating->resultInfos.empty());
  // The entry sorted last must reach 1.0, or the best possible result would lie above every row of
  // the table.
  EXPECT_GE(rating->SortedResultInfos().back().maxLevelResult, 1.0f);
  // The two ends of the range are tried, and they must give the two extreme reactions.
  EXPECT_EQ(rating->GetResultInfo(1.0f).customerReactionType, CustomerReactionType::VeryHappy);
  EXPECT_EQ(rating->GetResultInfo(0.0f).customerReactionType, CustomerReactionType::VerySad);
  EXPECT_LE(rating->levelResultFault.min, rating->levelResultFault.max);
}

TEST_F(DefaultContentTest, EveryIngredientAndLevelTemplateNameIsRegistered) {
  // Asks only whether the name is known. The templates themselves are fetched below.
  for (const std::string& name : ResourceManager::Instance()->ingredients) {
    EXPECT_TRUE(platform::TemplateRegistry::IsRegistered(name)) << name;
  }
  // Every ingredient a recipe names has a template of its type.
  const std::vector<platform::GameObject*> templates = ResourceManager::Instance()->Ingredients();
  // Equal sizes show that every listed name produced a template and none was dropped.
  EXPECT_EQ(templates.size(), ResourceManager::Instance()->ingredients.size());
  for (const auto& recipe : RecipeManager::Instance()->recipes) {
    for (const auto& info : recipe->ingredientsInfos) {
      // Creates the ingredient by type, not by name, so a template that reports the wrong type is
      // found out as well.
      platform::GameObject* made =
          ResourceManager::Instance()->CreateIngredient(info.ingredientType, nullptr);
      EXPECT_NE(made, nullptr) << static_cast<int>(info.ingredientType);
    }
  }
}

TEST_F(DefaultContentTest, RegisteringTwiceGivesTheSameContentWithoutComplaint) {
  platform::LogCapture log;
  // The fixture's constructor made the first registration, so this is the second one, and only its
  // messages are captured.
  content::RegisterDefaultContent();
  for (const std::string& name : ResourceManager::Instance()->ingredients) {
    // Find is used instead of IsRegistered because the template must be obtainable again, not just
    // known by name.
    EXPECT_NE(platform::TemplateRegistry::Find(name), nullptr) << name;
  }
  for (const std::string& name : LevelManager::Instance()->levels) {
    EXPECT_NE(platform::TemplateRegistry::Find(name), nullptr) << name;
  }
  EXPECT_TRUE(ShopManager::Instance()->ValidateDesignData());
  ExpectClean(log, "second registration");
}

TEST_F(DefaultContentTest, KitSettingsHoldPlaceholderKeysOfTheExpectedForm) {
  NovariRemoteSettings settings;
  const auto text = platform::Resources::LoadText(NovariRemoteSettings::RESOURCE_NAME);
  // Asserted before the optional is dereferenced on the next line.
  ASSERT_TRUE(text.has_value());
  ASSERT_TRUE(settings.Load(*text));
  EXPECT_TRUE(settings.Error.empty());
  EXPECT_FALSE(settings.facebook_app_id.empty());
  EXPECT_FALSE(settings.facebook_app_name.empty());
  // The patterns must match the whole text, so the lengths are exact: 7 lower-case letters for an
  // app key and 32 characters for the others. An empty or shortened value fails.
  const std::regex appKey("[a-z]{7}");
  const std::regex attribution("[A-Z0-9]{32}");
  const std::regex secret("[A-Za-z0-9]{32}");
  EXPECT_TRUE(std::regex_match(settings.appKeyAndroid, appKey));
  EXPECT_TRUE(std::regex_match(settings.appKeyIos, appKey));
  EXPECT_TRUE(std::regex_match(settings.attributionApiKey, attribution));
  EXPECT_TRUE(std::regex_match(settings.appSecretAndroid, secret));
  EXPECT_TRUE(std::regex_match(settings.appSecretIos, secret));
  EXPECT_TRUE(std::regex_match(settings.gameAnalyticsGameSecret, secret));
  // No remote service: a headless run never goes to the network.
  EXPECT_TRUE(settings.configServiceUrl.empty());
}

}  // namespace
