// Tests of the game's managers: a running engine and a fresh settings store for each test.
#pragma once

#include "platform/scene/engine_fixture.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"

class ManagerTestFixture : public platform::EngineFixture {
 protected:
  ManagerTestFixture() { platform::Settings::UseFolder(_folder.Path()); }
  ~ManagerTestFixture() override { platform::Settings::ResetForTests(); }

  // Forgets the values in memory and loads what was saved to disk.
  void ReloadStore() { platform::Settings::UseFolder(_folder.Path()); }

 private:
  platform::TestFolder _folder;
};
