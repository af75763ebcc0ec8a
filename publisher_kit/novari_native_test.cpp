/*
 * Runs the desktop bridges against a KitFolder and inspects the files they leave there. One test
 * takes the whole kit through start-up, and the other drives the events bridge alone through
 * rotation and a failing write.
 */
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
  // Can be read straight after tracking, because the events bridge closes its file after each
  // record.
  const std::string events = _folder.ReadFile("novari_events.jsonl");
  EXPECT_NE(events.find("\"app_start\""), std::string::npos);
  EXPECT_NE(events.find("\"level_started\""), std::string::npos);
  const std::string idfv = Novari::runtimeInfo().idfv;
  // An empty idfv would be found at position 0 of the text, so the search below needs a real
  // value.
  ASSERT_FALSE(idfv.empty());
  EXPECT_EQ(events.find(idfv), std::string::npos);
  EXPECT_TRUE(_folder.Exists(ImpressionLogManager::FILE_NAME));
  EXPECT_TRUE(_folder.Exists(Storage::FILE_NAME));
}

}  // namespace

namespace {

TEST_F(DesktopNativeTest, TheAnalyticsFileIsRotatedAndAFailedWriteIsSaidOnce) {
  NovariNative native = NovariNative::CreateDesktop();
  const std::string text(200, 'x');
  // 12000 records with 200 characters of text each exceed 2,400,000 bytes, so the limit of
  // 1,048,576 is passed at least twice and an existing ".1" gets replaced.
  for (int i = 0; i < 12000; ++i) native.events->TrackEvent("e", "t", {{"text", text}});
  const std::string path = _folder.Path("novari_events.jsonl");
  // The extra 1024 bytes allow for the one record that may cross the limit.
  EXPECT_LE(std::filesystem::file_size(path), 1024u * 1024u + 1024u);
  EXPECT_TRUE(std::filesystem::exists(path + ".1")) << "one older file kept";
  // Invalid UTF-8 in an event is replaced, not thrown.
  EXPECT_NO_THROW(native.events->TrackEvent("e", "t", {{"text", "\xff\xfe"}}));

  std::filesystem::remove(path);
  std::filesystem::remove(path + ".1");
  std::filesystem::create_directories(path);  // the file's place is taken
  platform::LogCapture capture;
  for (int i = 0; i < 5; ++i) native.events->TrackEvent("e", "t", {});
  EXPECT_EQ(capture.Count(platform::LogLevel::kWarning, "analytics cannot be written"), 1);
}

}  // namespace
