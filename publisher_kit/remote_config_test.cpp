/*
 * Checks parsing and message lookup on literal JSON texts, without files or a network. The cases
 * show that damage inside an object costs just the affected field or element, while a text that is
 * no object yields no configuration.
 */
#include "publisher_kit/remote_config.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

// Wrong types sit next to good values in the same objects: "ten" leaves skip_after_start at 0,
// while its neighbour skip_period_limit still becomes 3.
TEST(RemoteConfigTest, BadFieldKeepsItsDefaultAndTheRestApplies) {
  platform::LogCapture capture;
  std::optional<RemoteConfig> config = RemoteConfig::Parse(R"({
    "ads_places": [{"place": "a", "group": "g", "status": "skip"}, 7],
    "ads_groups": [{"group": "g", "skip_after_start": "ten", "skip_period_limit": 3}],
    "ads_settings": {"banner_disabled": 1, "ping_events": "imp_d1_1"},
    "runtime": {"debug": 1, "status": "x"},
    "game_settings": {"needShowDebugGUI": 1, "rateUsPopupLevel": "7", "useShadows": 0,
                      "shopInfoSerializedString": null, "recipesSetsSerializedString": "{}",
                      "unknownKey": 5},
    "unexpected": [1, 2]
  })");
  ASSERT_TRUE(config);
  ASSERT_EQ(config->ads_places.size(), 1u);
  EXPECT_EQ(config->findAdsPlace("a")->group, "g");
  EXPECT_EQ(config->findAdsGroup("g")->skip_after_start, 0);
  EXPECT_EQ(config->findAdsGroup("g")->skip_period_limit, 3);
  EXPECT_EQ(config->findAdsGroup("h"), nullptr);
  EXPECT_EQ(config->ads_settings.banner_disabled, 1);
  EXPECT_EQ(config->ads_settings.ping_events, "imp_d1_1");
  EXPECT_EQ(config->runtime.debug, 1);
  // The default here is 1, so this tells a kept default from a field reset to zero.
  EXPECT_EQ(config->runtime.status, 1);
  const NovariGameConfig& game = config->game_settings;
  EXPECT_EQ(game.needShowDebugGUI, 1);
  // The string "7" is not converted to a number; the default of 5 stays and one warning is logged.
  EXPECT_EQ(game.rateUsPopupLevel, 5);
  EXPECT_EQ(game.useShadows, 0);
  EXPECT_FALSE(game.shopInfoSerializedString);
  EXPECT_EQ(capture.Count(platform::LogLevel::kWarning, "\"rateUsPopupLevel\" is not"), 1);
  EXPECT_EQ(game.recipesSetsSerializedString.value_or(""), "{}");
}

TEST(RemoteConfigTest, TextThatIsNotAnObjectGivesNothing) {
  // The array and the quoted "{}" are valid JSON but not objects, so being parseable is not
  // enough.
  for (const char* text : {"", "[1]", "{\"a\":", "not json", "\"{}\""})
    EXPECT_FALSE(RemoteConfig::Parse(text)) << text;
}

TEST(RemoteConfigTest, MessagesForTheDeviceLanguageWithEnglishFallback) {
  std::optional<RemoteConfig> config = RemoteConfig::Parse(R"({"game_messages": [
    {"code": "hello", "text_en": "Hi {0}, {1}!", "text_de": "Hallo {0}, {1}!"},
    {"code": "bye", "text_en": "Bye"}]})");
  ASSERT_TRUE(config);
  config->init("de");
  // The second value looks like the first token, yet it is inserted after the {0} pass and stays
  // literal.
  EXPECT_EQ(config->getLocalizedMessage("hello", "Ann", "{0}"), "Hallo Ann, {0}!");
  // This entry has no German text, so init stored the English one.
  EXPECT_EQ(config->getLocalizedMessage("bye"), "Bye");
  EXPECT_FALSE(config->hasLocalizedMessage("missing"));
  EXPECT_EQ(config->getLocalizedMessage("missing"), "");
}

}  // namespace
