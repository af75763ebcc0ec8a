// The loading scene's component: waits for the publisher kit, shows the banner, applies the
// remote game settings once and loads the game scene "SampleScene" in single mode.
//
// LoadProgress() is the game-scene load progress for the loading bar (0 while waiting for the
// kit). A kit that has not finished within KIT_TIMEOUT_SECONDS (unscaled) no longer holds the
// game back: the settings in force (cached, embedded or defaults) are applied and loading goes
// on. Each remote JSON text is parsed on its own; a bad one is logged and skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

struct NovariGameConfig;

// The remote recipe days in key form:
// {"recipeDaysSets":[{"recipeKeys":["12","7"]}],"cycleRecipeDaysSets":[{"recipeKeys":["5"]}]}
struct RecipeManagerSerializable {
  struct RecipeDaySetSerializeData {
    std::vector<std::string> recipeKeys;
  };
  std::vector<RecipeDaySetSerializeData> recipeDaysSets;
  std::vector<RecipeDaySetSerializeData> cycleRecipeDaysSets;

  // nullopt when the text is not a JSON object; entries of the wrong form are skipped.
  static std::optional<RecipeManagerSerializable> Parse(const std::string& text);
};

class LoadingScreen : public platform::Component {
  PLATFORM_COMPONENT(LoadingScreen)

 public:
  static constexpr const char* GAME_SCENE = "SampleScene";
  static constexpr float KIT_TIMEOUT_SECONDS = 10.0f;

  static float LoadProgress() { return _loadProgress; }

  void OnFirstFrame() override;

  // Applies Novari::gameConfig() to the debug overlay, the game settings, the shadows, the
  // shop and the recipe days.
  static void ApplyRemote();
  static void ApplyRemote(const NovariGameConfig& config);

  // The recipe days of the last ApplyRemote, kept for the recipe manager, which takes them
  // over once it exists (it is not part of the game yet).
  static const std::optional<RecipeManagerSerializable>& RemoteRecipeDays() {
    return _remoteRecipeDays;
  }

 private:
  platform::Routine WaitAndLoad();

  static inline float _loadProgress = 0.0f;
  static inline std::optional<RecipeManagerSerializable> _remoteRecipeDays;
};
