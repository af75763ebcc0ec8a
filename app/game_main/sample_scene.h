// The game's scenes and start-up templates, built in code: the loading scene (the loading screen
// and its bar) and "SampleScene" (the managers, the UI root with the cooking screen's joystick
// and a day result screen, the camera rig, the input router, the customer rig and the
// restaurant).
//
// RegisterGameContent() once per engine, after content::RegisterDefaultContent(), before the
// first scene loads: it sets the cooking screen's joystick, registers the UI and manager
// templates and both scene builders.
#pragma once

namespace game_main {

inline constexpr const char* LOADING_SCENE = "LoadingScene";
inline constexpr const char* GAME_SCENE = "SampleScene";
inline constexpr const char* GAME_MANAGER_TEMPLATE = "GameManager";
inline constexpr const char* STATISTICS_MANAGER_TEMPLATE = "StatisticsManager";

void RegisterGameContent();

// The scene builders on their own (RegisterGameContent calls them).
void BuildLoadingScene();
void BuildSampleScene();

}  // namespace game_main
