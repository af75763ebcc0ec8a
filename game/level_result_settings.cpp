/*
 * Rates a level result against a table of thresholds and loads that table from design data.
 * Look-ups sort a copy on each call, so the stored rows keep their list order and changes to them
 * count at once. The look-up rates the value exactly as passed and does not apply the fault range
 * itself. Loading is lenient below the top level: a bad list or row is logged and dropped, and the
 * load still succeeds.
 */
#include "game/level_result_settings.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/storage/json.h"

namespace {

constexpr const char* CONTEXT = "LevelResultSettings";

// A field left out of the row takes the default given here, so a row without a multiplier pays x1.
void ReadResultInfo(const platform::Json& json, LevelResultSettings::ResultInfo& info,
                    const std::string& context) {
  using platform::ReadField;
  ReadField(json, "maxLevelResult", info.maxLevelResult, 0.0f, context);
  ReadField(json, "customerReactionType", info.customerReactionType, CustomerReactionType::None,
            context);
  ReadField(json, "coinsRewardMultiplier", info.coinsRewardMultiplier, 1.0f, context);
}

}  // namespace

std::vector<LevelResultSettings::ResultInfo> LevelResultSettings::SortedResultInfos() const {
  std::vector<ResultInfo> sorted = resultInfos;
  std::stable_sort(sorted.begin(), sorted.end(), [](const ResultInfo& a, const ResultInfo& b) {
    return a.maxLevelResult < b.maxLevelResult;
  });
  return sorted;
}

LevelResultSettings::ResultInfo LevelResultSettings::GetResultInfo(float levelResult) const {
  if (resultInfos.empty()) {
    platform::LogError("LevelResultSettings: the rating table is empty; no reaction, x1 coins");
    return ResultInfo{};
  }
  const std::vector<ResultInfo> sorted = SortedResultInfos();
  for (const ResultInfo& info : sorted) {
    // Thresholds are inclusive: with rows at 0.3, 0.6 and 0.8, a result of 0.3 gets the first row
    // and 0.31 the second.
    if (info.maxLevelResult >= levelResult) return info;
  }
  // Above every threshold (or NaN): the best row rather than no rating at all.
  return sorted.back();
}

bool LevelResultSettings::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) {
    platform::LogError("LevelResultSettings: the design data is not an object");
    return false;
  }
  // Done only after the object check, so a refused document leaves the previous table in place.
  resultInfos.clear();
  platform::Json list;
  if (platform::ReadField(json, "resultInfos", list, platform::Json::array(), CONTEXT)) {
    if (!list.is_array()) {
      platform::LogError("LevelResultSettings.resultInfos: expected an array");
    } else {
      for (std::size_t i = 0; i < list.size(); ++i) {
        // Names the row by its place in the design data, which differs from its place in
        // resultInfos once a row has been skipped.
        const std::string context =
            std::string(CONTEXT) + ".resultInfos[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
          platform::LogError(context, ": expected an object; row skipped");
          continue;
        }
        ResultInfo info;
        ReadResultInfo(list[i], info, context);
        resultInfos.push_back(info);
      }
    }
  }
  platform::Json fault;
  if (platform::ReadField(json, "levelResultFault", fault, platform::Json::object(), CONTEXT)) {
    const std::string context = std::string(CONTEXT) + ".levelResultFault";
    platform::ReadField(fault, "min", levelResultFault.min, 0.0f, context);
    platform::ReadField(fault, "max", levelResultFault.max, 0.0f, context);
  }
  return true;
}
