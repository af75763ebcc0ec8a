/*
 * Checks the storage through its real file: what survives a restart, what a damaged file gives,
 * and what reaches the log. A restart is imitated with ResetInstance(), which forces the next
 * instance() to read the file again.
 */
#include "publisher_kit/storage.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "publisher_kit/kit_test_support.h"

namespace {

class StorageTest : public KitFilesFixture {};

TEST_F(StorageTest, FlagsSurviveARestartButPeriodCountsDoNot) {
  Storage& storage = Storage::instance();
  storage.set_idfv("install-1");
  storage.set_rateAppPopupWasShowed(true);
  // Larger than a 32-bit int can hold, so the map's value type has to be int64_t.
  storage.adsGroupPeriodEnds()["g"] = 1'700'000'000'000;  // 64-bit seconds
  storage.adsGroupPeriodImpressions()["g"] = 3;
  ASSERT_TRUE(storage.save());
  EXPECT_FALSE(_folder.Exists(std::string(Storage::FILE_NAME) + ".tmp"));

  // `storage` refers to a destroyed object from here on, hence the new reference below.
  Storage::ResetInstance();
  Storage& reloaded = Storage::instance();
  EXPECT_EQ(reloaded.idfv(), "install-1");
  EXPECT_TRUE(reloaded.rateAppPopupWasShowed());
  EXPECT_FALSE(reloaded.isPremium());
  EXPECT_TRUE(reloaded.adsGroupPeriodEnds().empty());
  EXPECT_TRUE(reloaded.adsGroupPeriodImpressions().empty());
}

TEST_F(StorageTest, DamagedFileStartsFromDefaultsWithAWarning) {
  // The text breaks off inside `true`, so it cannot be parsed as an object.
  _folder.WriteFile(Storage::FILE_NAME, "{\"rateAppPopupWasShowed\": tr");
  // The capture has to exist before the first instance() call, because loading and its warning
  // happen there.
  platform::LogCapture capture;
  EXPECT_FALSE(Storage::instance().rateAppPopupWasShowed());
  EXPECT_EQ(capture.Count(platform::LogLevel::kWarning, "Novari storage init exception: "), 1);
}

TEST_F(StorageTest, LogLinesLeaveOutTheDeviceIdentifier) {
  Storage::instance().set_idfv("secret-install-id");
  platform::LogCapture capture;
  Storage::instance().save();
  Storage::ResetInstance();
  Storage::instance();
  EXPECT_TRUE(capture.Contains("Saving Novari storage config "));
  EXPECT_TRUE(capture.Contains("Loaded Novari storage config "));
  EXPECT_FALSE(capture.Contains("secret-install-id"));
  // Shows that the identifier really was saved, so its absence from the log is not just an empty
  // field.
  EXPECT_NE(_folder.ReadFile(Storage::FILE_NAME).find("secret-install-id"), std::string::npos);
}

}  // namespace
