/*
 * Checks the day record from both ends: through the DayProgressController calls and as the raw
 * text they leave in the stored settings. The cases cover the exact JSON, padding of skipped
 * positions, the different kinds of empty store, recovery from damaged text and the refusal of a
 * negative position. Each case writes its own data through SetLevelResultData or puts raw text
 * directly under the key.
 */
#include "game/day_progress_controller.h"

#include <gtest/gtest.h>

#include "foundation/storage/storage_test_fixture.h"
#include "foundation/storage/stored_settings.h"
#include "platform/log/log.h"

namespace {

using Entry = DayProgressController::LevelResultData;

class DayProgressControllerTest : public StorageTestFixture {
 protected:
  // Bypasses FromJson, so a mistake made alike in writing and reading cannot hide.
  static std::string Stored() {
    return StoredSettings::GetString(DayProgressController::DAY_PROGRESS_DATA_KEY, "");
  }
};

}  // namespace

TEST_F(DayProgressControllerTest, StoresTheDayWithTheExternalFieldNames) {
  // 0.75 and 0.5 are exact in binary, so this part checks names and order without depending on
  // float rounding.
  DayProgressController::SetLevelResultData(0, {CustomerReactionType::VeryHappy, 300, 0.75f});
  DayProgressController::SetLevelResultData(1, {CustomerReactionType::Happy, 150, 0.5f});
  EXPECT_EQ(
      Stored(),
      R"({"levelResultDatas":[{"customerReactionType":1,"coinsReward":300,"levelResult":0.75},)"
      R"({"customerReactionType":2,"coinsReward":150,"levelResult":0.5}]})");
  // Rewriting position 0 must replace that entry and leave the list at two entries.
  DayProgressController::SetLevelResultData(0, {CustomerReactionType::Sad, 10, 0.1f});
  const auto data = DayProgressController::GetDayProgressData();
  ASSERT_EQ(data.levelResultDatas.size(), 2u);
  EXPECT_EQ(data.levelResultDatas[0], (Entry{CustomerReactionType::Sad, 10, 0.1f}));
  // The closing brace in the searched text makes the number end right after 0.1; a widened
  // 0.10000000149011612 would not match.
  EXPECT_NE(Stored().find("\"levelResult\":0.1}"), std::string::npos);
}

TEST_F(DayProgressControllerTest, GapsArePaddedWithTheDefaultEntry) {
  const Entry entry{CustomerReactionType::VerySad, 20, 0.2f};
  DayProgressController::SetLevelResultData(2, entry);
  const auto data = DayProgressController::GetDayProgressData();
  ASSERT_EQ(data.levelResultDatas.size(), 3u);
  EXPECT_EQ(data.levelResultDatas[0], DayProgressController::DefaultLevelResultData);
  // Spells out the default's values, so a change to DefaultLevelResultData fails here even though
  // the comparison above would still pass.
  EXPECT_EQ(data.levelResultDatas[1], (Entry{CustomerReactionType::VeryHappy, 0, 0.0f}));
  EXPECT_EQ(data.levelResultDatas[2], entry);
  EXPECT_EQ(DayProgressController::GetLastLevelResultData(), entry);
}

TEST_F(DayProgressControllerTest, EmptyAndClearedStoresGiveAnEmptyList) {
  EXPECT_TRUE(DayProgressController::GetDayProgressData().levelResultDatas.empty());
  EXPECT_FALSE(DayProgressController::GetLastLevelResultData());
  // LoadDayProgressData reports the missing record that GetDayProgressData hides behind an empty
  // list.
  EXPECT_FALSE(DayProgressController::LoadDayProgressData());
  DayProgressController::SetLevelResultData(0, {CustomerReactionType::Happy, 1, 1.0f});
  DayProgressController::ClearData();
  EXPECT_EQ(Stored(), "");
  EXPECT_TRUE(DayProgressController::GetDayProgressData().levelResultDatas.empty());
  // A record without the list field must read as empty too.
  StoredSettings::SetString(DayProgressController::DAY_PROGRESS_DATA_KEY, "{}");
  EXPECT_TRUE(DayProgressController::GetDayProgressData().levelResultDatas.empty());
}

TEST_F(DayProgressControllerTest, UnreadableStoreReadsEmptyAndIsOverwrittenByTheNextSave) {
  // The text breaks off inside a key, so parsing itself fails.
  StoredSettings::SetString(DayProgressController::DAY_PROGRESS_DATA_KEY, "{\"levelResultDat");
  platform::LogCapture log;
  EXPECT_TRUE(DayProgressController::GetDayProgressData().levelResultDatas.empty());
  EXPECT_GE(log.Count(platform::LogLevel::kWarning, "cannot be read"), 1);
  DayProgressController::SetLevelResultData(0, {CustomerReactionType::Happy, 5, 0.5f});
  ASSERT_EQ(DayProgressController::GetDayProgressData().levelResultDatas.size(), 1u);
}

TEST_F(DayProgressControllerTest, NegativePositionIsRefusedAndKeepsTheDay) {
  DayProgressController::SetLevelResultData(0, {CustomerReactionType::Happy, 5, 0.5f});
  // Comparing the whole text shows that the refused call wrote nothing at all.
  const std::string before = Stored();
  platform::LogCapture log;
  DayProgressController::SetLevelResultData(-1, {CustomerReactionType::Sad, 1, 0.1f});
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 1);
}
