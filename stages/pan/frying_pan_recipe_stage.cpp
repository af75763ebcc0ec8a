/*
 * Converts the pan and grill recipe steps from and to JSON, and registers both kinds by name so
 * that RecipeStage can create them. Reading and writing each let the base class handle its fields
 * first and then use the same keys for their own, so a written step can be read back. Reading a
 * pan step also filters its strategy 1 presets.
 */
#include "stages/pan/frying_pan_recipe_stage.h"

#include "game/model/json_float.h"
#include "platform/log/log.h"

void FryingPanRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  platform::ReadField(json, "useQuickTimeEventsPairs", useQuickTimeEventsPairs, false, KIND_NAME);
  platform::ReadField(json, "useMultiReleaseInTimeEventPairs", useMultiReleaseInTimeEventPairs,
                      false, KIND_NAME);
  platform::ReadField(json, "useNewQTE", useNewQTE, false, KIND_NAME);
  // The leading :: is needed because the class has a member function of the same name, which hides
  // the type in here.
  platform::ReadField(json, "quickTimeEvents", quickTimeEvents, ::QuickTimeEvents{}, KIND_NAME);
  platform::ReadField(json, "quickTimeEventsPairs", quickTimeEventsPairs, ::QuickTimeEventsPairs{},
                      KIND_NAME);
  platform::ReadField(json, "multiReleaseInTimeEvents", multiReleaseInTimeEvents,
                      ::MultiReleaseInTimeEvents{}, KIND_NAME);
  platform::ReadField(json, "panControllerStrategy5TimerDescs", panControllerStrategy5TimerDescs,
                      std::vector<PanControllerStrategy5TimerDesc>{}, KIND_NAME);
  auto& presets = quickTimeEvents.quickTimeEventsPresets;
  // Judges each preset by its total delay, so single zero delays are fine: 0 and 1 sum to 1 and
  // stay, while a lone 0, an empty list or a negative sum is dropped. The presets that stay move
  // up, so their indices can differ from those in the JSON.
  std::erase_if(presets, [](const QuickTimeEventsPreset& preset) {
    float sum = 0.0f;
    for (const QuickTimeEventDesc& d : preset.quickTimeEventDescs) sum += d.delay;
    if (sum > 0.0f) return false;
    platform::LogError(KIND_NAME, ": a quick-time preset whose delays sum to 0 is dropped");
    return true;
  });
}

void FryingPanRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["useQuickTimeEventsPairs"] = useQuickTimeEventsPairs;
  json["useMultiReleaseInTimeEventPairs"] = useMultiReleaseInTimeEventPairs;
  json["useNewQTE"] = useNewQTE;
  platform::Json q;
  to_json(q, quickTimeEvents);
  json["quickTimeEvents"] = q;
  platform::Json pairs;
  to_json(pairs, quickTimeEventsPairs);
  json["quickTimeEventsPairs"] = pairs;
  platform::Json multi;
  to_json(multi, multiReleaseInTimeEvents);
  json["multiReleaseInTimeEvents"] = multi;
  // Made an array explicitly so that a step without descriptions still writes an empty list.
  platform::Json descs = platform::Json::array();
  for (const auto& d : panControllerStrategy5TimerDescs) {
    platform::Json one;
    to_json(one, d);
    descs.push_back(one);
  }
  json["panControllerStrategy5TimerDescs"] = descs;
}

void GrillRecipeStage::ReadJson(const platform::Json& json) {
  RecipeStage::ReadJson(json);
  platform::ReadField(json, "quickTimeEventsDelay", quickTimeEventsDelay, 0.0f, KIND_NAME);
  platform::ReadField(json, "quickTimeEventTypes", quickTimeEventTypes,
                      std::vector<QuickTimeEventType>{}, KIND_NAME);
}

void GrillRecipeStage::WriteJson(platform::Json& json) const {
  RecipeStage::WriteJson(json);
  json["quickTimeEventsDelay"] = game_json::Float(quickTimeEventsDelay);
  platform::Json types = platform::Json::array();
  // Event types are stored as their integer values, in order; a list read from [5, 2] is written
  // as [5,2].
  for (QuickTimeEventType t : quickTimeEventTypes) types.push_back(static_cast<int>(t));
  json["quickTimeEventTypes"] = types;
}

// Has to run before RecipeStage::Create is given JSON whose "type" is one of these two names.
void RegisterPanRecipeStages() {
  RecipeStage::RegisterKind<FryingPanRecipeStage>(FryingPanRecipeStage::KIND_NAME);
  RecipeStage::RegisterKind<GrillRecipeStage>(GrillRecipeStage::KIND_NAME);
}
