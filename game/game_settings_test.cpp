/*
 * Checks the rate-us level first without design data and then with an embedded text that sets it
 * to 7.
 */
#include "game/game_settings.h"

#include <gtest/gtest.h>

#include "platform/events/test_reset.h"
#include "platform/resources/resources.h"
#include "platform/storage/test_folder.h"

TEST(GameSettingsTest, ReadsTheRateUsLevelOrFallsBackToFive) {
  platform::TestFolder noAssets;  // only the embedded text counts
  platform::ResetForTests();
  platform::Resources::SetAssetsFolder(noAssets.Path());
  EXPECT_EQ(GameSettings::Instance()->rateUsPopupLevel, 5);
  // Drops the instance loaded above; otherwise Instance() would keep returning the one holding 5.
  platform::ResetForTests();
  platform::Resources::SetAssetsFolder(noAssets.Path());
  platform::Resources::RegisterEmbedded("GameSettings", R"({"rateUsPopupLevel": 7})");
  EXPECT_EQ(GameSettings::Instance()->rateUsPopupLevel, 7);
  platform::ResetForTests();
  platform::Resources::ResetForTests();
}
