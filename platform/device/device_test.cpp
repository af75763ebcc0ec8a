/*
 * Checks the simulated phone through the IDevice interface that game code uses, and the mapping
 * from locale text to language name. The device is shared by the whole process, so the fixture
 * installs a fresh one around each of its tests. A test changes settings or triggers side effects,
 * then reads them back through getters, counters or captured log lines. The language test needs no
 * fixture, since it builds its own device.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/desktop_device.h"
#include "platform/log/log.h"

namespace platform {
namespace {

class DeviceTest : public testing::Test {
 protected:
  // Resetting on both sides keeps the tests independent of order: one test ends with a device that
  // has an advertising identifier, which must not reach later tests.
  void SetUp() override { Device::ResetForTests(); }
  void TearDown() override { Device::ResetForTests(); }
};

TEST_F(DeviceTest, DefaultsArePortraitPhone) {
  IDevice& device = Device::Get();
  EXPECT_EQ(device.ScreenWidth(), 1080);
  EXPECT_EQ(device.ScreenHeight(), 1920);
  EXPECT_EQ(device.Orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(device.TargetFrameRate(), -1);
  EXPECT_EQ(device.Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(device.ApplicationIdentifier(), "com.example.kitchenchop");
  EXPECT_FALSE(device.ApplicationVersion().empty());
  EXPECT_FALSE(device.DeviceModel().empty());
  EXPECT_FALSE(device.OperatingSystem().empty());
  EXPECT_EQ(device.DeviceUniqueIdentifier().size(), 16u);
  // Two separate calls must agree, which rules out an identifier made up anew per call.
  EXPECT_EQ(device.DeviceUniqueIdentifier(), device.DeviceUniqueIdentifier());
}

TEST_F(DeviceTest, SettingsAreKept) {
  IDevice& device = Device::Get();
  device.SetOrientation(ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(device.ScreenWidth(), 1920);
  EXPECT_EQ(device.ScreenHeight(), 1080);
  device.SetOrientation(ScreenOrientation::AutoRotation);
  device.SetAutorotation({true, true, false, false});
  EXPECT_FALSE(device.Autorotation().landscapeLeft);
  device.SetTargetFrameRate(60);
  EXPECT_EQ(device.TargetFrameRate(), 60);
  // Follows a valid 60 on purpose: zero must replace it with -1, not leave the old rate in place.
  device.SetTargetFrameRate(0);
  EXPECT_EQ(device.TargetFrameRate(), -1);
  device.SetShadows(ShadowQuality::Disable);
  EXPECT_EQ(device.Shadows(), ShadowQuality::Disable);
  device.SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(device.Reachability(), NetworkReachability::NotReachable);
  // Starts just before the bad size, so the count of one belongs to that call.
  LogCapture capture;
  device.SetScreenSize(0, 100);
  EXPECT_EQ(capture.Count(LogLevel::kError), 1);
  EXPECT_EQ(device.ScreenWidth(), 1080);  // auto-rotation stays portrait here
  // Orientation is still AutoRotation from above, so the longer side, 1280, is read as the height.
  device.SetScreenSize(720, 1280);
  EXPECT_EQ(device.ScreenHeight(), 1280);
}

TEST_F(DeviceTest, SideEffectsAreRecordedNotPerformed) {
  IDevice& device = Device::Get();
  LogCapture capture;
  device.OpenURL("market://details?id=" + device.ApplicationIdentifier());
  // An empty URL must add nothing, which leaves the list at one entry. The size check is an ASSERT
  // because the next line indexes the list.
  device.OpenURL("");
  ASSERT_EQ(device.OpenedUrls().size(), 1u);
  EXPECT_EQ(device.OpenedUrls()[0], "market://details?id=com.example.kitchenchop");
  EXPECT_TRUE(capture.Contains("market://details?id=com.example.kitchenchop"));
  device.HapticLightTap();
  device.HapticLightTap();
  device.HapticErrorPattern();
  device.CollectGarbage();
  EXPECT_EQ(device.HapticLightTapCount(), 2);
  EXPECT_EQ(device.HapticErrorPatternCount(), 1);
  EXPECT_EQ(device.GarbageCollectionCount(), 1);
  Device::ResetForTests();
  // Fetched again through Get() because `device` refers to the instance that the reset replaced.
  EXPECT_EQ(Device::Get().HapticLightTapCount(), 0);
  EXPECT_TRUE(Device::Get().OpenedUrls().empty());
}

TEST_F(DeviceTest, AdvertisingIdentifierCallsBackOnce) {
  int calls = 0;
  // Starts non-empty so that an empty identifier delivered by the callback differs from a callback
  // that never ran.
  std::string id = "x";
  EXPECT_FALSE(Device::Get().RequestAdvertisingIdentifier(
      [&](const std::string& identifier, bool, const std::string& error) {
        ++calls;
        id = identifier;
        EXPECT_FALSE(error.empty());
      }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(id, "");
  // Held as a DesktopDevice until configured, because SetAdvertisingIdentifier is not part of
  // IDevice; after the move into Device::Set the pointer is empty.
  auto desktop = std::make_unique<DesktopDevice>();
  desktop->SetAdvertisingIdentifier("ad-id");
  Device::Set(std::move(desktop));
  EXPECT_TRUE(Device::Get().RequestAdvertisingIdentifier(
      [&](const std::string& identifier, bool, const std::string&) { id = identifier; }));
  EXPECT_EQ(id, "ad-id");
}

TEST(LanguageTest, LocaleNames) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // Covers both separators ("de_DE", "pt-BR"), an encoding suffix, upper-case language letters
  // ("FR_fr") and the locale names that carry no language.
  const Case cases[] = {{"de_DE.UTF-8", "German"}, {"en_US", "English"}, {"C", "English"},
                        {"POSIX", "English"},      {"", "English"},      {"pt-BR", "Portuguese"},
                        {"xx_YY", "Unknown"},      {"FR_fr", "French"}};
  for (const Case& c : cases) EXPECT_EQ(LanguageNameFromLocale(c.locale), c.name) << c.locale;
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  // LC_ALL overrides the other locale variables, so the result does not depend on how the host is
  // configured.
  EXPECT_EQ(DesktopDevice().SystemLanguage(), "Japanese");
  ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace platform
