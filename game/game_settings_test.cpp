#include "game/game_settings.h"

#include <gtest/gtest.h>

#include "platform/events/test_reset.h"
#include "platform/resources/resources.h"

TEST(GameSettingsTest, ReadsTheRateUsLevelOrFallsBackToFive) {
  platform::ResetForTests();
  EXPECT_EQ(GameSettings::Instance()->rateUsPopupLevel, 5);
  platform::ResetForTests();
  platform::Resources::RegisterEmbedded("GameSettings", R"({"rateUsPopupLevel": 7})");
  EXPECT_EQ(GameSettings::Instance()->rateUsPopupLevel, 7);
  platform::ResetForTests();
  platform::Resources::ResetForTests();
}
