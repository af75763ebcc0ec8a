// The recipe steps of the pan: FryingPanRecipeStage (which strategy, its presets and the
// penalty per failure) and GrillRecipeStage (fields nothing reads).
//
// Presets are checked when read: a strategy-1 preset whose delays sum to 0 has no defined
// progress and is dropped with an error. Call RegisterPanRecipeStages once at start-up.
#pragma once

#include <string>
#include <vector>

#include "game/model/recipe_stage.h"
#include "game/model/release_in_time_event.h"
#include "stages/pan/pan_controller_strategy5_timer.h"
#include "stages/qte/quick_time_events.h"

class FryingPanRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "FryingPanRecipeStage";

  bool useQuickTimeEventsPairs = false;
  bool useMultiReleaseInTimeEventPairs = false;
  bool useNewQTE = false;
  ::QuickTimeEvents quickTimeEvents;
  ::QuickTimeEventsPairs quickTimeEventsPairs;
  ::MultiReleaseInTimeEvents multiReleaseInTimeEvents;
  std::vector<PanControllerStrategy5TimerDesc> panControllerStrategy5TimerDescs;

  bool UseQuickTimeEventsPairs() const { return useQuickTimeEventsPairs; }
  bool UseMultiReleaseInTimeEventPairs() const { return useMultiReleaseInTimeEventPairs; }
  bool UseNewQTE() const { return useNewQTE; }
  const ::QuickTimeEvents& QuickTimeEvents() const { return quickTimeEvents; }
  const ::QuickTimeEventsPairs& QuickTimeEventsPairs() const { return quickTimeEventsPairs; }
  const ::MultiReleaseInTimeEvents& MultiReleaseInTimeEvents() const {
    return multiReleaseInTimeEvents;
  }
  const std::vector<PanControllerStrategy5TimerDesc>& PanControllerStrategy5TimerDescs() const {
    return panControllerStrategy5TimerDescs;
  }

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::FryingPanStage; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

class GrillRecipeStage : public RecipeStage {
 public:
  static constexpr const char* KIND_NAME = "GrillRecipeStage";

  float quickTimeEventsDelay = 0.0f;
  std::vector<QuickTimeEventType> quickTimeEventTypes;

  float QuickTimeEventsDelay() const { return quickTimeEventsDelay; }
  const std::vector<QuickTimeEventType>& QuickTimeEventTypes() const { return quickTimeEventTypes; }

  LevelStageType CurrentLevelStageType() const override { return LevelStageType::Grill; }
  std::string KindName() const override { return KIND_NAME; }
  void ReadJson(const platform::Json& json) override;
  void WriteJson(platform::Json& json) const override;
};

void RegisterPanRecipeStages();
