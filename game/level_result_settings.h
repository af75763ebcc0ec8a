// The rating table: which customer reaction and coin multiplier a level result (0..1) earns,
// and the random fault added to a result before it is rated.
//
// GetResultInfo looks the rows up sorted by ascending maxLevelResult (equal thresholds keep
// their list order): the first row whose threshold is at least the result. A result above every
// threshold gets the highest row; an empty table gives {None, x1} with an error. Design data
// (the resource "LevelResultSettings"):
//   {"resultInfos":[{"maxLevelResult":0.5,"customerReactionType":3,"coinsRewardMultiplier":0.5}],
//    "levelResultFault":{"min":-0.05,"max":0.05}}
#pragma once

#include <vector>

#include "foundation/singleton/singleton_data_asset.h"
#include "foundation/util/min_max.h"
#include "game/model/game_types.h"

class LevelResultSettings : public SingletonDataAsset<LevelResultSettings> {
 public:
  struct ResultInfo {
    float maxLevelResult = 0.0f;
    CustomerReactionType customerReactionType = CustomerReactionType::None;
    float coinsRewardMultiplier = 1.0f;
  };

  std::vector<ResultInfo> resultInfos;
  MinMaxFloat levelResultFault;

  // The rows sorted by ascending maxLevelResult, ties in list order.
  std::vector<ResultInfo> SortedResultInfos() const;
  ResultInfo GetResultInfo(float levelResult) const;

  bool FromJson(const nlohmann::json& json) override;
};
