// The results of the current day's customers, kept in the stored settings under
// "day_progress_data" as {"levelResultDatas":[{"customerReactionType":int,"coinsReward":int,
// "levelResult":float}]}; entry i belongs to the recipe at position i of the day.
//
// Class-wide only, nothing cached: every call reads the stored text again. Writes go into the
// stored settings without saving to disk. A stored text that does not parse reads as an empty
// record (with a warning) and is overwritten by the next save.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/model/game_types.h"

class DayProgressController {
 public:
  struct LevelResultData {
    CustomerReactionType customerReactionType = CustomerReactionType::None;
    int coinsReward = 0;
    float levelResult = 0.0f;

    friend bool operator==(const LevelResultData&, const LevelResultData&) = default;
  };
  struct DayProgressData {
    std::vector<LevelResultData> levelResultDatas;
  };

  static constexpr const char* DAY_PROGRESS_DATA_KEY = "day_progress_data";
  static constexpr int DefaultCoinsReward = 0;
  // Fills the gaps: a very happy customer with no coins.
  static inline const LevelResultData DefaultLevelResultData{CustomerReactionType::VeryHappy,
                                                             DefaultCoinsReward, 0.0f};

  // Never none: an empty or unreadable store gives an empty list.
  static DayProgressData GetDayProgressData();
  // Stores `entry` at `levelResultIndex`, padding the gaps with DefaultLevelResultData. A
  // negative index is refused (logged).
  static void SetLevelResultData(int levelResultIndex, const LevelResultData& entry);
  // The last entry; none when the list is empty.
  static std::optional<LevelResultData> GetLastLevelResultData();
  // Stores an empty value.
  static void ClearData();
  // The day's coins as the day result credits them: the sum of the entries' non-negative
  // rewards, saturating at the int maximum.
  static int DayCoins();

  // The stored record; none when the text is empty or does not parse.
  static std::optional<DayProgressData> LoadDayProgressData();
  // Writes the record's JSON; none writes an empty value.
  static void SaveDayProgressData(const DayProgressData* data);

  static std::string ToJson(const DayProgressData& data);
  // None when the text is not such a record.
  static std::optional<DayProgressData> FromJson(const std::string& text);
};
