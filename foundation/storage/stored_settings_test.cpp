/*
 * Checks the encodings and defaults of StoredSettings against the shared settings store, which the
 * fixture points at a temporary folder. Several values are written as one type and read back as
 * another, so the stored form is checked as well as the round trip. Reloading the store separates
 * what reached the file from what was only in memory.
 */
#include "foundation/storage/stored_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/storage/storage_test_fixture.h"
#include "platform/log/log.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class StoredSettingsTest : public StorageTestFixture {};

TEST_F(StoredSettingsTest, BoolEncodingTreatsOnlyOneAsTrueAnd1010AsUnset) {
  EXPECT_TRUE(StoredSettings::GetBool("flag", true));
  StoredSettings::SetBool("flag", true, false);
  EXPECT_EQ(StoredSettings::GetInt("flag"), 1);
  EXPECT_TRUE(StoredSettings::GetBool("flag"));

  struct Case {
    int stored;
    bool defaultValue;
    bool expected;
  };
  // For 0, 1, 7 and -1 the default is the opposite of the expected result, so a wrongly used
  // default would show. For 1010 the expected result follows the default.
  const Case cases[] = {
      {0, true, false},     {1, false, true}, {1010, true, true},
      {1010, false, false}, {7, true, false}, {-1, true, false},
  };
  for (const Case& c : cases) {
    StoredSettings::SetInt("flag", c.stored, false);
    EXPECT_EQ(StoredSettings::GetBool("flag", c.defaultValue), c.expected) << c.stored;
  }
  StoredSettings::SetBool("flag", false, false);
  EXPECT_FALSE(StoredSettings::GetBool("flag", true));
}

TEST_F(StoredSettingsTest, AbsentKeysReadAsTheCallersDefaults) {
  EXPECT_EQ(StoredSettings::GetInt("none"), 0);
  EXPECT_EQ(StoredSettings::GetInt("none", 4), 4);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(StoredSettings::GetString("none"), "");
  EXPECT_EQ(StoredSettings::GetString("none", "x"), "x");
  EXPECT_FALSE(StoredSettings::HasKey("none"));
  StoredSettings::SetString("some", "v", false);
  EXPECT_TRUE(StoredSettings::HasKey("some"));
  StoredSettings::DeleteKey("some");
  EXPECT_FALSE(StoredSettings::HasKey("some"));
}

TEST_F(StoredSettingsTest, DatesRoundTripAndLocalOnesAreStoredNegative) {
  const DateTime utc = DateTime::FromUnixSeconds(1'700'000'000);
  StoredSettings::SetDate("utc", utc, false);
  EXPECT_EQ(StoredSettings::GetDate("utc", DateTime{}), utc);
  EXPECT_EQ(StoredSettings::GetString("utc"), std::to_string(utc.ToBinary()));

  const DateTime local = utc.ToLocalTime();
  StoredSettings::SetDate("local", local, false);
  // The kind in the top bits makes the packed number negative in every time zone, even where local
  // time equals UTC.
  EXPECT_EQ(StoredSettings::GetString("local").front(), '-');
  EXPECT_EQ(StoredSettings::GetDate("local", DateTime{}), local);
}

TEST_F(StoredSettingsTest, DamagedDateReadsAsDefaultWithWarning) {
  const DateTime fallback{42, DateTimeKind::Utc};
  EXPECT_EQ(StoredSettings::GetDate("missing", fallback), fallback);
  // "12x" has trailing text and the long run of nines exceeds 64 bits; the other three give no
  // number at all, since from_chars skips no leading spaces.
  for (const char* text : {"tomorrow", "12x", "99999999999999999999999", " 5", "-"}) {
    StoredSettings::SetString("bad", text, false);
    LogCapture log;
    EXPECT_EQ(StoredSettings::GetDate("bad", fallback), fallback) << text;
    EXPECT_EQ(log.Count(LogLevel::kWarning, "bad"), 1) << text;
  }
}

TEST_F(StoredSettingsTest, SaveWritesTheStoreAndReloadReadsIt) {
  StoredSettings::SetInt("coins_count", 120, true);
  StoredSettings::SetString("name", "chef", false);
  // The name was set without saving, so this call is what brings it to the file.
  StoredSettings::Save();
  ReloadStore();
  EXPECT_EQ(StoredSettings::GetInt("coins_count"), 120);
  EXPECT_EQ(StoredSettings::GetString("name"), "chef");
  StoredSettings::DeleteAll();
  // DeleteAll saves by itself, so the reload must find the key gone.
  ReloadStore();
  EXPECT_FALSE(StoredSettings::HasKey("coins_count"));
}

// The gap in the values shows that the stored number is the enumerator's value, not its position.
enum class Difficulty { Easy = 0, Hard = 2 };

TEST_F(StoredSettingsTest, EnumsAreStoredAsTheirInts) {
  EXPECT_EQ(StoredSettings::GetEnumValue("difficulty", Difficulty::Easy), Difficulty::Easy);
  StoredSettings::SetEnumValue("difficulty", Difficulty::Hard);
  EXPECT_EQ(StoredSettings::GetInt("difficulty"), 2);
  EXPECT_EQ(StoredSettings::GetEnumValue("difficulty", Difficulty::Easy), Difficulty::Hard);
}

}  // namespace
