// The loading scene's component: waits for the publisher kit, shows the banner, applies the
// remote game settings once and loads the game scene "SampleScene" in single mode.
//
// LoadProgress() is the game-scene load progress for the loading bar (0 while waiting for the
// kit). A kit that has not finished within KIT_TIMEOUT_SECONDS (unscaled) no longer holds the
// game back, unless it is still waiting for the remote configuration, whose request has its own
// time-out in wall time (a headless run steps frames faster than real time): then the settings
// in force (cached, embedded or defaults) are applied and loading goes on. Each remote JSON text is
// parsed on its own; a bad one is logged and skipped.
#pragma once

#include <optional>

#include "game/recipe_manager_serializable.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

struct NovariGameConfig;

class LoadingScreen : public platform::Component {
  PLATFORM_COMPONENT(LoadingScreen)

 public:
  static constexpr const char* GAME_SCENE = "SampleScene";
  static constexpr float KIT_TIMEOUT_SECONDS = 10.0f;

  static float LoadProgress() { return _loadProgress; }

  void OnFirstFrame() override;

  // Applies Novari::gameConfig() to the debug overlay, the game settings, the shadows, the
  // shop and the recipe days (each JSON text on its own).
  static void ApplyRemote();
  static void ApplyRemote(const NovariGameConfig& config);

  // The remote recipe days of the last ApplyRemote (already handed to RecipeManager).
  static const std::optional<RecipeManagerSerializable>& LastRemoteRecipeDays() {
    return _remoteRecipeDays;
  }

 private:
  platform::Routine WaitAndLoad();

  static inline float _loadProgress = 0.0f;
  static inline std::optional<RecipeManagerSerializable> _remoteRecipeDays;
};
