// Fixture of the shop tests: a clean process (stored settings in a fresh folder,
// class-wide events, services) before and after each test, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"

class ShopTest : public ::testing::Test {
 protected:
  ShopTest() {
    platform::ResetForTests();
    platform::Settings::UseFolder(folder.Path());
  }
  ~ShopTest() override {
    platform::ResetForTests();
    platform::Settings::ResetForTests();
    platform::Resources::ResetForTests();
  }

  // The value in the settings file on disk, not in the store in memory.
  int SavedInt(const std::string& key, int defaultValue) const {
    platform::SettingsStore disk(folder.Path());
    disk.Load();
    return disk.GetInt(key, defaultValue);
  }

  platform::TestFolder folder;
  platform::LogCapture log;
};
