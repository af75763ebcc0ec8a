// Tests: the process-wide settings store in a fresh temporary folder for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"

class StorageTestFixture : public ::testing::Test {
 protected:
  StorageTestFixture() { platform::Settings::UseFolder(_folder.Path()); }
  ~StorageTestFixture() override { platform::Settings::ResetForTests(); }

  // Forgets the values in memory and loads them from the file again.
  void ReloadStore() { platform::Settings::UseFolder(_folder.Path()); }

 private:
  platform::TestFolder _folder;
};
