// Test fixture of the default content: an engine, a fresh settings store, and the content
// registered with the assets folder pointed at an empty folder, so every data asset comes from
// its embedded copy.
#pragma once

#include <string>

#include "app/content/default_content.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine_fixture.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"

class ContentFixture : public platform::EngineFixture {
 protected:
  ContentFixture() {
    platform::Settings::UseFolder(_settingsFolder.Path());
    platform::Resources::ResetForTests();
    platform::Resources::SetAssetsFolder(_assetsFolder.Path());
    content::RegisterDefaultContent();
  }
  ~ContentFixture() override {
    platform::Resources::ResetForTests();
    platform::Settings::ResetForTests();
  }

 private:
  platform::TestFolder _settingsFolder;
  platform::TestFolder _assetsFolder;
};
