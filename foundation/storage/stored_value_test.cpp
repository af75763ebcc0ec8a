/*
 * Runs stored values of several types against the settings store and checks both sides: what the
 * object reports and what the store holds under its key. SetValue is the centre of it: a differing
 * value goes to the store and then to the subscribers, an equal one to neither. Tests reuse keys
 * such as coins_count and expect them to be absent at first, so each needs to begin with an empty
 * store.
 */
#include "foundation/storage/stored_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/storage/storage_test_fixture.h"
#include "foundation/storage/stored_json_value.h"
#include "platform/log/log.h"
#include "platform/storage/json.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

// Has no equality operator, so the base IsCurrent would treat any record as new. The
// unchanged-record check further down therefore depends on StoredJsonValue comparing in its own
// way.
struct DayProgress {
  std::vector<int> results;
  int coins = 0;
};

void to_json(platform::Json& json, const DayProgress& value) {
  platform::WriteField(json, "results", value.results);
  platform::WriteField(json, "coins", value.coins);
}

// Field names must match those in to_json, or a written record would not read back.
void from_json(const platform::Json& json, DayProgress& value) {
  platform::ReadField(json, "results", value.results, std::vector<int>{});
  platform::ReadField(json, "coins", value.coins, 0);
}

class StoredValueTest : public StorageTestFixture {};

TEST_F(StoredValueTest, ReadsAtConstructionWritesNothingUntilChanged) {
  StoredIntValue coins("coins_count", 10);
  EXPECT_EQ(coins.Value(), 10);
  EXPECT_FALSE(StoredSettings::HasKey("coins_count"));
  // Written past the object: coins is not told, and only a value constructed afterwards picks up
  // the 25.
  StoredSettings::SetInt("coins_count", 25);
  StoredIntValue again("coins_count", 10);
  EXPECT_EQ(again.Value(), 25);
}

TEST_F(StoredValueTest, WritesAndNotifiesOnlyOnChange) {
  StoredIntValue level("current_level_number", 0);
  std::vector<int> seen;
  platform::ScopedSubscription sub = level.Subscribe([&](const int& v) { seen.push_back(v); });
  EXPECT_EQ(seen, std::vector<int>({0}));  // the current value at once

  // Equal to the current 0, so SetValue returns before its storage step and the key stays absent.
  level.SetValue(0);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(StoredSettings::HasKey("current_level_number"));

  level.SetValue(3);
  EXPECT_EQ(seen, std::vector<int>({0, 3}));
  EXPECT_EQ(StoredSettings::GetInt("current_level_number"), 3);
}

TEST_F(StoredValueTest, TwoValuesOnOneKeyShareTheEntryNotSubscribers) {
  StoredIntValue first("coins_count", 0);
  int firstNotes = 0;
  platform::ScopedSubscription sub = first.Subscribe([&](const int&) { ++firstNotes; });
  first.SetValue(40);
  StoredIntValue second("coins_count", 0);
  EXPECT_EQ(second.Value(), 40);
  // The store now holds 50 while first still holds its own 40. Because SetValue compares with the
  // held value and not with the store, first.SetValue(40) would write nothing at this point.
  second.SetValue(50);
  EXPECT_EQ(firstNotes, 2);  // initial value and its own change only
  EXPECT_EQ(first.Value(), 40);
  EXPECT_EQ(StoredSettings::GetInt("coins_count"), 50);
}

// Each new value differs from the default given, since an equal one would not be written. Bool and
// enum are read back as ints to pin their stored form; the date is checked by a round trip through
// a second object.
TEST_F(StoredValueTest, EveryKindWritesItsEncoding) {
  StoredBoolValue rate("isRateUs", false);
  rate.SetValue(true);
  EXPECT_EQ(StoredSettings::GetInt("isRateUs"), 1);

  StoredFloatValue volume("volume", 0.5f);
  volume.SetValue(0.25f);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("volume"), 0.25f);

  StoredStringValue name("name", "");
  name.SetValue("chef");
  EXPECT_EQ(StoredSettings::GetString("name"), "chef");

  const DateTime when = DateTime::FromUnixSeconds(1'600'000'000);
  StoredDateTimeValue last("last_visit", DateTime{});
  last.SetValue(when);
  EXPECT_EQ(StoredDateTimeValue("last_visit", DateTime{}).Value(), when);

  enum class Mode { A = 0, B = 1 };
  StoredEnumValue<Mode> mode("mode", Mode::A);
  mode.SetValue(Mode::B);
  EXPECT_EQ(StoredSettings::GetInt("mode"), 1);
}

TEST_F(StoredValueTest, JsonRecordRoundTripsAndEditedCopyIsWritten) {
  StoredJsonValue<DayProgress> progress("day_progress_data", DayProgress{});
  EXPECT_TRUE(progress.Value().results.empty());
  int notes = 0;
  platform::ScopedSubscription sub = progress.Subscribe([&](const DayProgress&) { ++notes; });

  // Value() gives a const reference, so a record is changed by editing a copy and handing it to
  // SetValue, which is what triggers the write and the notice.
  DayProgress edited = progress.Value();
  edited.results.push_back(2);
  edited.coins = 30;
  progress.SetValue(edited);
  EXPECT_EQ(notes, 2);
  EXPECT_EQ(StoredSettings::GetString("day_progress_data"), progress.Serialize());

  progress.SetValue(edited);  // same text: nothing
  EXPECT_EQ(notes, 2);

  StoredJsonValue<DayProgress> reread("day_progress_data", DayProgress{});
  EXPECT_EQ(reread.Value().results, std::vector<int>({2}));
  EXPECT_EQ(reread.Value().coins, 30);
}

TEST_F(StoredValueTest, EmptyOrDamagedJsonGivesACopyOfTheDefault) {
  DayProgress fallback;
  fallback.coins = 5;
  // The key has not been written yet, so the fallback's 5 comes back.
  EXPECT_EQ(StoredJsonValue<DayProgress>::Deserialize("day_progress_data", fallback).coins, 5);

  // The text breaks off inside the array, after a readable coins of 9. The expected 5 shows that a
  // half-read record is dropped whole in favour of the fallback.
  StoredSettings::SetString("day_progress_data", "{\"coins\": 9, \"results\": [1,");
  LogCapture log;
  StoredJsonValue<DayProgress> damaged("day_progress_data", fallback);
  EXPECT_EQ(damaged.Value().coins, 5);
  EXPECT_GE(log.Count(LogLevel::kWarning, "day_progress_data"), 1);

  // Well-formed but without results: the record is accepted and coins is 9, not the fallback's 5.
  StoredSettings::SetString("day_progress_data", "{\"coins\": 9}");
  EXPECT_EQ(StoredJsonValue<DayProgress>("day_progress_data", fallback).Value().coins, 9);
}

}  // namespace
