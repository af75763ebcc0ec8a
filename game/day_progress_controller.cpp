/*
 * Keeps the day's customer results as one JSON text in the stored settings and rebuilds the list
 * from it on every call. Reads run from LoadDayProgressData through FromJson to
 * GetDayProgressData, which turns an absent or unreadable record into an empty list. Writes run
 * through ToJson and SaveDayProgressData. SetLevelResultData joins the two paths: it reads the
 * whole record, changes one entry and writes everything back.
 */
#include "game/day_progress_controller.h"

#include <algorithm>

#include "foundation/storage/stored_settings.h"
#include "game/model/json_float.h"
#include "platform/log/log.h"
#include "platform/math/saturating.h"
#include "platform/storage/json.h"

namespace {

constexpr const char* CONTEXT = "DayProgressController";

}  // namespace

std::string DayProgressController::ToJson(const DayProgressData& data) {
  // ordered_json keeps the insertion order of the fields; the plain json type would sort the keys
  // and put coinsReward first.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LevelResultData& entry : data.levelResultDatas) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["customerReactionType"] = static_cast<int>(entry.customerReactionType);
    item["coinsReward"] = entry.coinsReward;
    // The helper keeps the float's short decimal form, so 0.1f is written as 0.1; widening it
    // directly to double would write 0.10000000149011612.
    item["levelResult"] = game_json::Float(entry.levelResult).get<double>();
    list.push_back(std::move(item));
  }
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["levelResultDatas"] = std::move(list);
  // An indent of -1 gives compact text without line breaks.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<DayProgressController::DayProgressData> DayProgressController::FromJson(
    const std::string& text) {
  const std::optional<platform::Json> json = platform::ParseJson(text, CONTEXT);
  if (!json) return std::nullopt;
  // Valid JSON such as [] or 5 parses but holds no record, so it ends like text that does not
  // parse.
  if (!json->is_object()) {
    platform::LogWarning(CONTEXT, ": the stored day progress is not a record");
    return std::nullopt;
  }
  DayProgressData data;
  platform::Json list;
  // An object without a usable list, such as {}, still counts as a record: it gives empty data,
  // not nullopt.
  if (!platform::ReadField(*json, "levelResultDatas", list, platform::Json::array(), CONTEXT) ||
      !list.is_array()) {
    return data;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string context = std::string(CONTEXT) + "[" + std::to_string(i) + "]";
    LevelResultData entry;
    if (list[i].is_object()) {
      // The fallback reaction here is None, while an entry that is not an object becomes the
      // default entry, whose reaction is VeryHappy.
      platform::ReadField(list[i], "customerReactionType", entry.customerReactionType,
                          CustomerReactionType::None, context);
      platform::ReadField(list[i], "coinsReward", entry.coinsReward, 0, context);
      platform::ReadField(list[i], "levelResult", entry.levelResult, 0.0f, context);
    } else {
      // Keeps the positions of the later entries.
      platform::LogWarning(context, ": not an entry; read as the default entry");
      entry = DefaultLevelResultData;
    }
    data.levelResultDatas.push_back(entry);
  }
  return data;
}

std::optional<DayProgressController::DayProgressData> DayProgressController::LoadDayProgressData() {
  const std::string text = StoredSettings::GetString(DAY_PROGRESS_DATA_KEY, "");
  // Empty text means never stored or cleared, both normal, so it returns without the warning
  // below.
  if (text.empty()) return std::nullopt;
  std::optional<DayProgressData> data = FromJson(text);
  if (!data)
    platform::LogWarning(CONTEXT,
                         ": the stored day progress cannot be read; starting an empty day record");
  return data;
}

void DayProgressController::SaveDayProgressData(const DayProgressData* data) {
  StoredSettings::SetString(DAY_PROGRESS_DATA_KEY, data ? ToJson(*data) : std::string(), false);
}

DayProgressController::DayProgressData DayProgressController::GetDayProgressData() {
  std::optional<DayProgressData> data = LoadDayProgressData();
  return data ? std::move(*data) : DayProgressData();
}

void DayProgressController::SetLevelResultData(int levelResultIndex, const LevelResultData& entry) {
  // Tested before the cast to std::size_t, which would turn -1 into a huge index.
  if (levelResultIndex < 0) {
    platform::LogError(CONTEXT, ": no day position ", levelResultIndex, "; the entry is dropped");
    return;
  }
  DayProgressData data = GetDayProgressData();
  const std::size_t index = static_cast<std::size_t>(levelResultIndex);
  // Only grows the list: index 2 on an empty list resizes it to 3, leaving defaults at 0 and 1
  // once position 2 is overwritten.
  if (data.levelResultDatas.size() < index + 1)
    data.levelResultDatas.resize(index + 1, DefaultLevelResultData);
  data.levelResultDatas[index] = entry;
  SaveDayProgressData(&data);
}

std::optional<DayProgressController::LevelResultData>
DayProgressController::GetLastLevelResultData() {
  DayProgressData data = GetDayProgressData();
  if (data.levelResultDatas.empty()) return std::nullopt;
  return data.levelResultDatas.back();
}

void DayProgressController::ClearData() { SaveDayProgressData(nullptr); }

int DayProgressController::DayCoins() {
  int coins = 0;
  // Binding the loop to a member of the returned temporary keeps the whole temporary alive until
  // the loop ends.
  for (const LevelResultData& entry : GetDayProgressData().levelResultDatas) {
    // A negative reward counts as 0, so rewards of 300, -50 and 150 give 450.
    coins = platform::SaturatingAdd(coins, std::max(0, entry.coinsReward));
  }
  return coins;
}
