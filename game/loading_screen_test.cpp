/*
 * Checks the loading screen in two ways. Some tests run frames and follow the whole path from the
 * kit's start, or its failure to start, to the game scene. The others call ApplyRemote directly
 * with a hand-made config and read the result from the settings, device, shop or recipe manager;
 * they run no frames, so the fixture's loading object plays no part in them.
 */
#include "game/loading_screen.h"

#include <gtest/gtest.h>

#include "foundation/debug/custom_gui.h"
#include "game/game_settings.h"
#include "game/recipe_manager.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "publisher_kit/kit_test_support.h"
#include "shop/shop_manager.h"
#include "shop/shop_test_data.h"

namespace {

// Registers a game scene holding a single GameRoot object and puts a LoadingScreen in the current
// scene. Its routine begins only when a test runs frames, so a test can still write the cached
// config and start the kit first.
class LoadingScreenTest : public KitEngineFixture {
 protected:
  LoadingScreenTest() {
    platform::SceneManager::Register(LoadingScreen::GAME_SCENE, [](platform::Scene&) {
      platform::GameObject::Create("GameRoot");
    });
    platform::GameObject::Create("Loading")->AddComponent<LoadingScreen>();
  }
  static bool InGameScene() {
    return platform::SceneManager::ActiveScene()->Name() == LoadingScreen::GAME_SCENE;
  }
};

// The settings come from the cached config: level 8 is stored as 7, and useShadows 0 disables the
// shadows. While the kit is still starting, the progress must stay at 0 and no load may begin.
TEST_F(LoadingScreenTest, WaitsForTheKitThenLoadsTheGameSceneInSingleMode) {
  WriteCachedConfig(R"({"game_settings": {"rateUsPopupLevel": 8, "useShadows": 0}})");
  Novari::init(TestConfig());
  RunFrames(3);
  EXPECT_FALSE(Novari::isInitialized());
  EXPECT_EQ(LoadingScreen::LoadProgress(), 0.0f);
  EXPECT_FALSE(platform::SceneManager::IsLoading());
  ASSERT_TRUE(RunUntil([] { return Novari::isInitialized(); }, 600));
  ASSERT_TRUE(RunUntil(&InGameScene, 60));
  // The loading object being gone is what shows that the load replaced the old scene instead of
  // adding to it.
  EXPECT_EQ(platform::GameObject::Find("Loading"), nullptr);
  EXPECT_NE(platform::GameObject::Find("GameRoot"), nullptr);
  EXPECT_NE(platform::GameObject::Find(Novari::OBJECT_NAME), nullptr);  // survives the load
  EXPECT_EQ(GameSettings::Instance()->rateUsPopupLevel, 7);
  EXPECT_EQ(platform::Device::Get().Shadows(), platform::ShadowQuality::Disable);
  EXPECT_GE(LoadingScreen::LoadProgress(), 0.9f);  // the last value seen before the scene left
  RunFor(10.0f);
  EXPECT_TRUE(Ads().IsBannerShowing());  // asked for by the loading screen, shown after 10 s
}

// Novari::init is not called, so only the time-out can end the wait. Half a second before it the
// game scene must not be active; the next 120 frames cover both the deadline and the load.
TEST_F(LoadingScreenTest, KitThatNeverStartsNoLongerHoldsTheGameBack) {
  platform::LogCapture capture;
  RunFor(LoadingScreen::KIT_TIMEOUT_SECONDS - 0.5f);
  EXPECT_FALSE(InGameScene());
  ASSERT_TRUE(RunUntil(&InGameScene, 120));
  EXPECT_TRUE(capture.Contains("did not start within"));
}

TEST_F(LoadingScreenTest, EachRemoteTextIsParsedOnItsOwn) {
  // Supplies the recipes that the remote keys are looked up in: 12, 7 and 5. Key 99 is not among
  // them.
  platform::Resources::RegisterEmbedded(
      "RecipeManager", R"({"recipes": [{"recipeKey": "12"}, {"recipeKey": "7"}, {"recipeKey": "5"}],
                           "cycleRecipeSets": [{"recipes": ["5"]}]})");
  // One config mixes the three outcomes: a broken shop text logs one error, an empty cost text is
  // skipped silently, and the recipe text after them is still applied.
  NovariGameConfig config;
  config.rateUsPopupLevel = 5;
  config.shopInfoSerializedString = "{broken";
  config.costValuesSerializedString = "";
  config.recipesSetsSerializedString =
      R"({"recipeDaysSets":[{"recipeKeys":["12","7"]},{"recipeKeys":["99"]}],)"
      R"("cycleRecipeDaysSets":[{"recipeKeys":["5"]}]})";
  platform::LogCapture capture;
  LoadingScreen::ApplyRemote(config);
  EXPECT_EQ(capture.Count(platform::LogLevel::kError, "shopInfoSerializedString"), 1);
  EXPECT_EQ(capture.Count(platform::LogLevel::kError, "costValuesSerializedString"), 0);
  EXPECT_EQ(GameSettings::Instance()->rateUsPopupLevel, 4);
  const RecipeManager& recipes = *RecipeManager::Instance();
  ASSERT_EQ(recipes.recipeDaysSets.size(), 2u);
  ASSERT_EQ(recipes.recipeDaysSets[0].recipes.size(), 2u);
  EXPECT_EQ(recipes.recipeDaysSets[0].recipes[1]->recipeKey, "7");
  // A day whose only key is unknown stays in the list as an empty set, so the days after it would
  // keep their positions.
  EXPECT_TRUE(recipes.recipeDaysSets[1].recipes.empty());
  ASSERT_EQ(recipes.cycleRecipeDaysSets.size(), 1u);
  ASSERT_TRUE(LoadingScreen::LastRemoteRecipeDays());
  EXPECT_EQ(LoadingScreen::LastRemoteRecipeDays()->recipeDaysSets.size(), 2u);

  // The second call changes only the recipe text. The manager keeps its two sets from the first
  // call, while the loading screen's own copy is emptied.
  config.recipesSetsSerializedString = "[not an object]";
  LoadingScreen::ApplyRemote(config);
  EXPECT_EQ(capture.Count(platform::LogLevel::kError, "recipesSetsSerializedString"), 1);
  EXPECT_EQ(recipes.recipeDaysSets.size(), 2u);  // kept
  EXPECT_FALSE(LoadingScreen::LastRemoteRecipeDays());
}

// The default remote level is 5, stored as 4. Shadows stay at All, but the overlay flag, set to
// true beforehand, is cleared, because it is written on every call.
TEST_F(LoadingScreenTest, DefaultSettingsChangeOnlyTheRateUsLevel) {
  platform::Device::Get().SetShadows(platform::ShadowQuality::All);
  CustomGUI::needShowDebugForced = true;
  LoadingScreen::ApplyRemote(NovariGameConfig{});
  EXPECT_EQ(GameSettings::Instance()->rateUsPopupLevel, 4);
  EXPECT_EQ(platform::Device::Get().Shadows(), platform::ShadowQuality::All);
  EXPECT_FALSE(CustomGUI::needShowDebugForced);
}

// The value 2 shows that both settings are compared with exactly 1: it turns the overlay off and
// the shadows off, just as 0 does.
TEST_F(LoadingScreenTest, DebugOverlayAndShadowsFollowTheRemoteSettings) {
  struct Case {
    int needShowDebugGUI;
    int useShadows;
    bool debugForced;
    platform::ShadowQuality shadows;
  } cases[] = {
      {1, 1, true, platform::ShadowQuality::All},
      {2, 0, false, platform::ShadowQuality::Disable},
      {0, 2, false, platform::ShadowQuality::Disable},
  };
  for (const Case& c : cases) {
    // Needed in each round, since ApplyRemote never turns shadows back on and a Disable from the
    // round before would remain.
    platform::Device::Get().SetShadows(platform::ShadowQuality::All);
    // Starts from the opposite of the expected value, so a match can only come from the call under
    // test.
    CustomGUI::needShowDebugForced = !c.debugForced;
    NovariGameConfig config;
    config.needShowDebugGUI = c.needShowDebugGUI;
    config.useShadows = c.useShadows;
    LoadingScreen::ApplyRemote(config);
    EXPECT_EQ(CustomGUI::needShowDebugForced, c.debugForced) << c.needShowDebugGUI;
    EXPECT_EQ(platform::Device::Get().Shadows(), c.shadows) << c.useShadows;
  }
}

TEST_F(LoadingScreenTest, RemoteShopLayoutReachesTheShop) {
  platform::Resources::RegisterEmbedded("ShopManager", TEST_SHOP_DATA);
  NovariGameConfig config;
  config.shopInfoSerializedString =
      R"({"data":[{"type":0,"costsGroups":[{"groupKey":"Only","buttonsGroupType":0,)"
      R"("costsKeys":["101"],"itemsKeys":["2"]}]}]})";
  LoadingScreen::ApplyRemote(config);
  // The layout is read back from the shop itself, so the check covers the hand-over and not just
  // the parsing.
  const ShopInfosSerializable layout = ShopManager::Instance()->ShopInfoToSerializable();
  ASSERT_EQ(layout.data.size(), 1u);
  ASSERT_EQ(layout.data[0].costsGroups.size(), 1u);
  EXPECT_EQ(layout.data[0].costsGroups[0].groupKey, "Only");
}

// All three texts are cut short or are not JSON, and they arrive through the kit's cached config
// instead of a direct call. The errors must not stop the routine between applying the settings and
// loading the scene.
TEST_F(LoadingScreenTest, BadRemoteTextStillLoadsTheGame) {
  WriteCachedConfig(R"({"game_settings": {"shopInfoSerializedString": "{",)"
                    R"( "costValuesSerializedString": "[", "recipesSetsSerializedString": "x"}})");
  Novari::init(TestConfig());
  ASSERT_TRUE(RunUntil(&InGameScene, 600));
}

}  // namespace
