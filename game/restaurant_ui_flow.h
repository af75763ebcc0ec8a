// What the screens see of the restaurant loop (ui/ui_game_services.h): the restaurant's
// current level and its stages as UI views, the counters, the day and the rating table.
//
// The restaurant owns one flow and registers it while it lives. A level's view lives as long as
// the level is current or the one before it, so a screen still holding the last level's view
// between two notifications reads it safely (a view of a destroyed level reads as empty).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/scene/handle.h"
#include "shop/content_room.h"
#include "ui/ui_game_services.h"

class Level;
class LevelStage;
class Restaurant;

class RestaurantUIFlow final : public IUIGameFlow, public IContentRecipeDays {
 public:
  explicit RestaurantUIFlow(Restaurant& restaurant);
  ~RestaurantUIFlow() override;

  platform::Subscription SubscribeCurrentLevel(std::function<void(IUILevel*)> observer) override;
  IUILevel* CurrentLevel() override;
  void StartCooking() override;
  void CreateNextLevel() override;
  int CurrentLevelNumber() override;
  int CoinsCount() override;
  std::optional<UIDayInfo> CurrentDay() override;
  std::optional<UILevelResult> DayLevelResult(int position) override;
  std::vector<UIResultThreshold> ResultInfos() override;
  ContentRoom* CreateContentRoom() override;

  // IContentRecipeDays: the recipe days of RecipeManager.
  int CurrentRecipeIndex() override;
  bool DayOf(int index, int& dayNumber, const void*& recipeSet) override;

  // The view of that level (made on first use); null for none.
  IUILevel* ViewOf(Level* level);

 private:
  class LevelView;

  Restaurant& _restaurant;
  std::unique_ptr<LevelView> _currentView;
  std::unique_ptr<LevelView> _previousView;
};
