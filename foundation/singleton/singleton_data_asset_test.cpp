/*
 * Checks how a data asset is found, cached and replaced by defaults, using two small tables and a
 * temporary data folder. Each test prepares its resource before the first access, because the
 * loaded object stays in a static cache and a later registration would not be read. The created
 * counter tells a fresh load from a cached return.
 */
#include "foundation/singleton/singleton_data_asset.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine_fixture.h"
#include "platform/storage/test_folder.h"
#include "platform/storage/text_file.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class TuningTable : public SingletonDataAsset<TuningTable> {
 public:
  int speed = 5;
  float scale = 1.5f;
  int created = 0;

  bool FromJson(const nlohmann::json& json) override {
    // json.value throws on anything but an object, so an array is turned away here with a plain
    // false.
    if (!json.is_object()) return false;
    speed = json.value("speed", speed);
    scale = json.value("scale", scale);
    return true;
  }
  void OnInstanceCreated() override { ++created; }
};

class MissingTable : public SingletonDataAsset<MissingTable> {
 public:
  int value = 7;
  bool FromJson(const nlohmann::json&) override { return true; }
};

class SingletonDataAssetTest : public platform::EngineFixture {
 protected:
  // Members are built before this body runs, so the folder object is ready when its path is handed
  // over.
  SingletonDataAssetTest() { platform::Resources::SetAssetsFolder(_assets.Path()); }
  void WriteAsset(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::WriteTextFileAtomic(_assets.File(name + ".json"), text));
  }
  ~SingletonDataAssetTest() override { platform::Resources::ResetForTests(); }

 private:
  platform::TestFolder _assets;
};

TEST_F(SingletonDataAssetTest, LoadsByTypeNameAndCachesTheObject) {
  platform::Resources::RegisterEmbedded("TuningTable", R"({"speed": 9})");
  EXPECT_EQ(TuningTable::FileName(), "TuningTable");
  LogCapture log;
  TuningTable* table = TuningTable::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->speed, 9);
  EXPECT_FLOAT_EQ(table->scale, 1.5f);  // absent fields keep their defaults
  EXPECT_EQ(table->created, 1);
  EXPECT_EQ(TuningTable::Instance(), table);
  EXPECT_EQ(table->created, 1);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 0);
}

TEST_F(SingletonDataAssetTest, DataFolderFileWinsOverTheEmbeddedDefault) {
  platform::Resources::RegisterEmbedded("TuningTable", R"({"speed": 1})");
  WriteAsset("TuningTable", R"({"speed": 12, "scale": 0.5})");
  EXPECT_TRUE(TuningTable::DoesInstanceExist());
  EXPECT_EQ(TuningTable::Instance()->speed, 12);
  EXPECT_FLOAT_EQ(TuningTable::Instance()->scale, 0.5f);
  // Loaded through DoesInstanceExist: still created once.
  EXPECT_TRUE(TuningTable::DoesInstanceExist());
  EXPECT_EQ(TuningTable::Instance()->created, 1);
}

TEST_F(SingletonDataAssetTest, MissingAssetGivesDefaultsWithOneWarning) {
  LogCapture log;
  // This failed check caches no object, so the Instance call below still has to create the default
  // and warn.
  EXPECT_FALSE(MissingTable::DoesInstanceExist());
  EXPECT_EQ(log.Count(LogLevel::kWarning), 0);

  MissingTable* table = MissingTable::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->value, 7);
  EXPECT_EQ(MissingTable::Instance(), table);
  EXPECT_EQ(
      log.Count(LogLevel::kWarning, "No instance of MissingTable found, using default values"), 1);
  // True now although there is still no resource: the default object sits in the cache.
  EXPECT_TRUE(MissingTable::DoesInstanceExist());
}

TEST_F(SingletonDataAssetTest, AssetThatIsNotATableCountsAsMissing) {
  platform::Resources::RegisterEmbedded("TuningTable", R"([1, 2, 3])");
  LogCapture log;
  // The array parses as JSON but FromJson refuses it, so Load gives null and speed below is the
  // default 5.
  EXPECT_FALSE(TuningTable::DoesInstanceExist());
  TuningTable* table = TuningTable::Instance();
  EXPECT_EQ(table->speed, 5);
  EXPECT_EQ(log.Count(LogLevel::kWarning, "No instance of TuningTable found"), 1);
}

TEST_F(SingletonDataAssetTest, BrokenJsonCountsAsMissing) {
  // Parsing fails before FromJson is reached; LoadDataAssetJson returns false and Instance falls
  // back as for an absent resource.
  platform::Resources::RegisterEmbedded("TuningTable", "{ speed: ");
  LogCapture log;
  EXPECT_EQ(TuningTable::Instance()->speed, 5);
  EXPECT_EQ(log.Count(LogLevel::kWarning, "No instance of TuningTable found"), 1);
}

}  // namespace
