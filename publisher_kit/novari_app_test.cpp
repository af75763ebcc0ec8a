/*
 * Checks how the keys travel from the settings resource to NovariApp, and what is logged on the
 * way. Each test registers an embedded settings text, and one also writes a file to the data
 * folder. The log capture opens before the first key is read, so that the load messages land in
 * it.
 */
#include "publisher_kit/novari_app.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "publisher_kit/kit_test_support.h"

namespace {

// The three secret values contain SECRET in capitals while the field names are lower case, so one
// case-sensitive search finds a leaked value and ignores a logged name.
constexpr const char* SETTINGS = R"({"Version": 1, "Error": "", "Platform": "android",
  "Configuration": [
    {"Name": "facebook_app_id", "Data": "1234"},
    {"Name": "facebook_app_name", "Data": "Kitchen"},
    {"Name": "gameanalytics_key", "Data": "gakey"},
    {"Name": "gameanalytics_secret", "Data": "GASECRETVALUE"},
    {"Name": "app_key_android", "Data": "abcdefg"},
    {"Name": "app_key_ios", "Data": "hijklmn"},
    {"Name": "app_secret_android", "Data": "SECRETANDROID0123456789abcdefghij"},
    {"Name": "app_secret_ios", "Data": "SECRETIOS0123456789abcdefghijklmn"},
    {"Name": "attribution_api_key", "Data": "ATTRIBUTIONKEY0123456789ABCDEFGH"}]})";

class NovariAppTest : public KitEngineFixture {};

TEST_F(NovariAppTest, KeysComeFromTheSettingsResourceAndSecretsStayOutOfTheLog) {
  platform::Resources::RegisterEmbedded(NovariRemoteSettings::RESOURCE_NAME, SETTINGS);
  platform::LogCapture capture;
  NovariApp::init();
  RunUntil([] { return Novari::isInitialized(); }, 600);
  EXPECT_EQ(NovariApp::APP_KEY_ANDROID(), "abcdefg");
  EXPECT_EQ(NovariApp::APP_SECRET_IOS(), "SECRETIOS0123456789abcdefghijklmn");
  // A fresh record shows that the constructor itself supplies the key.
  EXPECT_EQ(NovariConfig().attributionApiKey, "ATTRIBUTIONKEY0123456789ABCDEFGH");
  EXPECT_EQ(NovariRemoteSettings::Instance().gameAnalyticsGameKey, "gakey");
  EXPECT_TRUE(capture.Contains("Success load settings from embedded."));
  EXPECT_TRUE(capture.Contains("Config key is novari_abcdefg_1.0"));
  for (const platform::LogEntry& entry : capture.Entries()) {
    EXPECT_EQ(entry.message.find("SECRET"), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("ATTRIBUTIONKEY"), std::string::npos) << entry.message;
  }
}

TEST_F(NovariAppTest, SettingsFileInTheDataFolderComesFirst) {
  platform::Resources::RegisterEmbedded(NovariRemoteSettings::RESOURCE_NAME, SETTINGS);
  // This file holds one of the nine settings, hence the message about missing data expected below;
  // zzzzzzz instead of abcdefg shows which source won.
  _folder.WriteFile(NovariRemoteSettings::RESOURCE_NAME,
                    R"({"Configuration": [{"Name": "app_key_android", "Data": "zzzzzzz"}]})");
  platform::LogCapture capture;
  EXPECT_EQ(NovariApp::APP_KEY_ANDROID(), "zzzzzzz");
  EXPECT_TRUE(capture.Contains("Success load settings from path."));
  EXPECT_TRUE(capture.Contains("doesn't contain configuration data"));
}

TEST_F(NovariAppTest, ErrorRecordCopiesNothing) {
  platform::Resources::RegisterEmbedded(
      NovariRemoteSettings::RESOURCE_NAME,
      R"({"Error": "missing", "Configuration": [{"Name": "app_key_android", "Data": "abcdefg"}]})");
  platform::LogCapture capture;
  // The record does hold abcdefg, so an empty key shows that the non-empty Error stopped the copy.
  EXPECT_EQ(NovariApp::APP_KEY_ANDROID(), "");
  EXPECT_TRUE(capture.Contains("novari_settings file is missed!"));
}

}  // namespace
