/*
 * Shows the running level, its stages, the counters, the day and the rating table to the screens
 * through small view objects. Subscriptions and direct calls both resolve a level through ViewOf,
 * so both hand out the same view for the same level, and a level view does likewise for its
 * stages. Views keep weak handles, so one whose target is gone answers with empty values. Commands
 * pass through to the restaurant, the level or the game manager.
 */
#include "game/restaurant_ui_flow.h"

#include "game/day_progress_controller.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/level_result_settings.h"
#include "game/level_stage.h"
#include "game/recipe_manager.h"
#include "game/recipe_set.h"
#include "game/restaurant.h"
#include "game/statistics_manager.h"
#include "platform/log/log.h"

namespace {

// Wraps one stage behind a weak handle. Each call fetches the stage afresh, because it can be
// destroyed while a screen still holds the view; the call then gives None, null, nullopt or an
// empty subscription, or does nothing.
class StageView final : public IUIStage {
 public:
  explicit StageView(LevelStage* stage) : _stage(stage) {}

  LevelStageType StageType() const override {
    LevelStage* stage = _stage.Get();
    return stage ? stage->StageType() : LevelStageType::None;
  }
  platform::Subscription SubscribeState(
      std::function<void(LevelBehaviourState)> observer) override {
    LevelStage* stage = _stage.Get();
    if (!stage || !observer) return {};
    return stage->CurrentState().Subscribe(
        [observer](const LevelBehaviourState& state) { observer(state); });
  }
  platform::Subscription SubscribeProgress(std::function<void(float)> observer) override {
    LevelStage* stage = _stage.Get();
    if (!stage || !observer) return {};
    return stage->StageProgress().Subscribe([observer](const float& p) { observer(p); });
  }
  platform::Component* StageComponent() const override { return _stage.Get(); }
  std::optional<CuttingBoardLevelStageState> CuttingBoardPhase() const override {
    LevelStage* stage = _stage.Get();
    return stage ? stage->CuttingBoardPhase() : std::nullopt;
  }
  void StartClearStage() override {
    if (LevelStage* stage = _stage.Get()) stage->StartClearStage();
  }

 private:
  platform::Handle<LevelStage> _stage;
};

}  // namespace

class RestaurantUIFlow::LevelView final : public IUILevel {
 public:
  explicit LevelView(Level* level) : _level(level) {}

  Level* Get() const { return _level.Get(); }
  const platform::Handle<Level>& Handle() const { return _level; }

  platform::Subscription SubscribeCurrentLevelStage(
      std::function<void(IUIStage*)> observer) override {
    Level* level = _level.Get();
    if (!observer) return {};
    if (!level) {
      // Without a level the observer is told null once, so a screen can show that there is no
      // stage; no later call follows.
      observer(nullptr);
      return {};
    }
    // The callback uses this view to wrap the stage, so the subscription must end before the view
    // does.
    return level->CurrentLevelStage().Subscribe(
        [this, observer](const platform::Handle<LevelStage>& stage) {
          observer(ViewOf(stage.Get()));
        });
  }
  platform::Subscription SubscribeState(std::function<void(LevelState)> observer) override {
    Level* level = _level.Get();
    if (!level || !observer) return {};
    return level->CurrentState().Subscribe(
        [observer](const Level::State& state) { observer(state); });
  }
  IUIStage* CurrentLevelStage() const override {
    Level* level = _level.Get();
    return level ? ViewOf(level->CurrentLevelStage().Value().Get()) : nullptr;
  }
  void StartNextStage() override {
    if (Level* level = _level.Get()) level->StartNextStage();
  }

 private:
  IUIStage* ViewOf(LevelStage* stage) const {
    if (!stage) return nullptr;
    auto& view = _stages[stage];
    // The map is keyed by address, and a new stage may be created where a destroyed one stood. An
    // entry whose stage is dead is therefore rebuilt, which also frees the view handed out earlier
    // for that address.
    if (!view || !view->StageComponent()) view = std::make_unique<StageView>(stage);
    return view.get();
  }

  platform::Handle<Level> _level;
  mutable std::map<const LevelStage*, std::unique_ptr<StageView>> _stages;
};

RestaurantUIFlow::RestaurantUIFlow(Restaurant& restaurant) : _restaurant(restaurant) {}

// Defined here because LevelView is complete only in this file, and the unique_ptr members need
// the full type to delete it.
RestaurantUIFlow::~RestaurantUIFlow() = default;

// Keeps two views. With A current, asking for B moves A to the previous slot; asking for C then
// destroys A's view, so pointers to it must be gone by then. Asking for A while B is current
// returns the previous view and leaves the slots alone.
IUILevel* RestaurantUIFlow::ViewOf(Level* level) {
  if (!level) return nullptr;
  if (_currentView && _currentView->Get() == level) return _currentView.get();
  if (_previousView && _previousView->Get() == level) return _previousView.get();
  _previousView = std::move(_currentView);
  _currentView = std::make_unique<LevelView>(level);
  return _currentView.get();
}

platform::Subscription RestaurantUIFlow::SubscribeCurrentLevel(
    std::function<void(IUILevel*)> observer) {
  if (!observer) return {};
  return _restaurant.CurrentLevel().Subscribe(
      [this, observer](const platform::Handle<Level>& level) { observer(ViewOf(level.Get())); });
}

IUILevel* RestaurantUIFlow::CurrentLevel() {
  return ViewOf(_restaurant.CurrentLevel().Value().Get());
}

void RestaurantUIFlow::StartCooking() { _restaurant.StartCooking(); }

void RestaurantUIFlow::CreateNextLevel() {
  if (GameManager* manager = GameManager::Instance()) {
    manager->CreateNextLevel();
  } else {
    platform::LogError("RestaurantUIFlow: no game manager; no next level");
  }
}

// A number of 0 or above in the restaurant wins: with 4 there and 5 already stored, the result is
// 4. Below 0 the stored number is used, or 0 without a statistics manager.
int RestaurantUIFlow::CurrentLevelNumber() {
  // The customer's level: the stored number moves on when the level is rated.
  if (_restaurant.LevelNumber() >= 0) return _restaurant.LevelNumber();
  StatisticsManager* statistics = StatisticsManager::Instance();
  return statistics ? statistics->CurrentLevelNumber().Value() : 0;
}

int RestaurantUIFlow::CoinsCount() {
  StatisticsManager* statistics = StatisticsManager::Instance();
  return statistics ? statistics->CoinsCount().Value() : 0;
}

std::optional<UIDayInfo> RestaurantUIFlow::CurrentDay() {
  const RecipeSet* set = _restaurant.CurrentRecipeSet();
  if (!set || _restaurant.CurrentRecipeIndexInDay() < 0) return std::nullopt;
  UIDayInfo info;
  info.dayIndex = _restaurant.CurrentDay();
  info.recipesCount = set->RecipesCount();
  info.recipePosition = _restaurant.CurrentRecipeIndexInDay();
  return info;
}

std::optional<UILevelResult> RestaurantUIFlow::DayLevelResult(int position) {
  const DayProgressController::DayProgressData data = DayProgressController::GetDayProgressData();
  if (position < 0 || position >= static_cast<int>(data.levelResultDatas.size())) {
    return std::nullopt;
  }
  const auto& entry = data.levelResultDatas[static_cast<std::size_t>(position)];
  return UILevelResult{entry.customerReactionType, entry.coinsReward, entry.levelResult};
}

std::vector<UIResultThreshold> RestaurantUIFlow::ResultInfos() {
  std::vector<UIResultThreshold> out;
  for (const auto& info : LevelResultSettings::Instance()->resultInfos) {
    out.push_back({info.maxLevelResult, info.customerReactionType, info.coinsRewardMultiplier});
  }
  return out;
}

ContentRoom* RestaurantUIFlow::CreateContentRoom() { return _restaurant.CreateContentRoom(); }

// The customer's level: the stored number has already moved on when the level was rated.
int RestaurantUIFlow::CurrentRecipeIndex() { return CurrentLevelNumber(); }

// The locals are needed because CalculateRecipeData fills typed pointers, while the caller gets
// the set as an untyped one. The recipe is dropped, and recipeSet is written even when nothing is
// found.
bool RestaurantUIFlow::DayOf(int index, int& dayNumber, const void*& recipeSet) {
  RecipeSet* set = nullptr;
  Recipe* recipe = nullptr;
  const bool found = RecipeManager::Instance()->CalculateRecipeData(index, dayNumber, set, recipe);
  recipeSet = set;
  return found;
}
