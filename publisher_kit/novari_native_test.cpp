#include <gtest/gtest.h>

#include "publisher_kit/kit_test_support.h"

namespace {

// The kit on the desktop stand-ins, as the game runs it.
class DesktopNativeTest : public platform::EngineFixture {
 protected:
  KitFolder _folder;
};

TEST_F(DesktopNativeTest, KitStartsAndRecordsEventsWithoutIdentifiers) {
  NovariConfig config;
  config.appKey = "desktop";
  Novari::init(config);
  ASSERT_TRUE(RunUntil([] { return Novari::isInitialized(); }, 600));
  EXPECT_FALSE(Novari::runtimeInfo().appVersion.empty());
  EXPECT_EQ(Novari::runtimeInfo().idfa, "");
  Novari::trackLevelStarted(1);
  const std::string events = _folder.ReadFile("novari_events.jsonl");
  EXPECT_NE(events.find("\"app_start\""), std::string::npos);
  EXPECT_NE(events.find("\"level_started\""), std::string::npos);
  const std::string idfv = Novari::runtimeInfo().idfv;
  ASSERT_FALSE(idfv.empty());
  EXPECT_EQ(events.find(idfv), std::string::npos);
  EXPECT_TRUE(_folder.Exists(ImpressionLogManager::FILE_NAME));
  EXPECT_TRUE(_folder.Exists(Storage::FILE_NAME));
}

}  // namespace
