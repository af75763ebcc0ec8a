/*
 * Builds a row of stages for a recipe and runs them one at a time. InitializeLevel must come
 * before StartLevel; after that, a StartNextStage call finishes the running stage and starts the
 * next from the finish callback. The level subscribes to the running stage's state, and
 * OnStageState turns its changes into the class-wide events and the level's own closing states.
 * Callbacks that may arrive late hold handles instead of pointers, so they do nothing once their
 * level or stage is gone.
 */
#include "game/level.h"

#include <utility>

#include "game/camera_controller.h"
#include "game/level_builder.h"
#include "game/level_stage.h"
#include "game/live_cuttables.h"
#include "game/player_controller.h"
#include "game/statistics_manager.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "shop/item_type.h"
#include "shop/shop_manager.h"

namespace {

struct StageEvents {
  platform::Event<LevelStage*> started;
  platform::Event<LevelStage*> finished;
};

// The events are built on first use, and the static flag's initialiser registers the test reset
// exactly once, however often this is called.
StageEvents& Events() {
  static StageEvents events;
  static const bool registered = [] {
    platform::RegisterTestReset([] {
      events.started.RemoveAll();
      events.finished.RemoveAll();
    });
    return true;
  }();
  (void)registered;
  return events;
}

// CollectCustomization walks this table in order, so the order here is the order of the items
// passed to Customize.
constexpr ItemType CUSTOMIZATION_TYPES[] = {ItemType::Knife, ItemType::FryingPan, ItemType::Blender,
                                            ItemType::Coins};

}  // namespace

platform::Event<LevelStage*>& Level::OnLevelStageStarted() { return Events().started; }
platform::Event<LevelStage*>& Level::OnLevelStageFinished() { return Events().finished; }

Level::Level(const Level& other)
    : platform::Component(other), stageTemplates(other.stageTemplates) {}

void Level::RemapReferences(const platform::CloneMap& map) { map.RemapInPlace(stageTemplates); }

::CameraController* Level::CameraController() const { return _cameraController.Get(); }
::PlayerController* Level::PlayerController() const { return _playerController.Get(); }

// Skips destroyed stages, so the result can be shorter than the stored row and its positions need
// not match recipe stage indexes; StageAt keeps the stored positions.
std::vector<LevelStage*> Level::CurrentLevelStages() const {
  std::vector<LevelStage*> out;
  for (const platform::Handle<LevelStage>& s : _currentLevelStages) {
    if (LevelStage* live = s.Get()) out.push_back(live);
  }
  return out;
}

void Level::SetLevelResult(float value) {
  _levelResult = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Null means either an index outside the row or a destroyed stage; StartNextStage treats both as
// having nothing left to start.
LevelStage* Level::StageAt(int index) const {
  if (index < 0 || index >= static_cast<int>(_currentLevelStages.size())) return nullptr;
  return _currentLevelStages[static_cast<std::size_t>(index)].Get();
}

void Level::InitializeLevel(Recipe* recipe, ::CameraController* cameraController,
                            ::PlayerController* playerController) {
  _cameraController = cameraController;
  _playerController = playerController;
  _currentRecipe = recipe;
  _currentRecipeStageIndex = 0;

  LevelBuilder builder(stageTemplates);
  _currentLevelStages.clear();
  for (LevelStage* stage : builder.Build(recipe, this, &GetTransform())) {
    _currentLevelStages.emplace_back(stage);
  }
  // An empty row is only logged: the state still becomes Initialized, and StartNextStage then
  // finds neither a candidate nor a running stage and does nothing.
  if (_currentLevelStages.empty()) {
    platform::LogError("Level '", GetGameObject().Name(),
                       "': the recipe has no stage this level can build");
  }

  const std::vector<ShopItemBase*> items = CollectCustomization();
  for (const platform::Handle<LevelStage>& s : _currentLevelStages) {
    LevelStage* stage = s.Get();
    if (!stage) continue;
    stage->SetPlayerController(playerController);
    stage->Customize(items);
  }
  // Set last, so an observer of Initialized finds the stages built, customised and given their
  // player controller.
  _currentState.SetValue(State::Initialized);
}

void Level::StartLevel() {
  if (_currentState.Value() == State::None) {
    platform::LogError("Level '", GetGameObject().Name(), "': started before it was initialised");
    return;
  }
  // GamePlay first: the restaurant sees a running level before the first stage reports.
  if (_currentState.Value() == State::Initialized) _currentState.SetValue(State::GamePlay);
  // Also reached when the level is already past Initialized, so a repeated StartLevel acts like a
  // plain StartNextStage.
  StartNextStage();
}

void Level::StartNextStage() {
  if (!_currentRecipe) return;
  LevelStage* running = _currentLevelStage.Value().Get();
  if (running) {
    const LevelBehaviourState state = running->CurrentState().Value();
    // Moving on while a start or a finish is under way would skip or repeat a stage.
    if (state == LevelBehaviourState::Starting || state == LevelBehaviourState::Finishing) return;
  }
  // The index names the stage to start next and moves on only when that stage reports its start.
  // With three stages it is 0 before the first call and 3 once the last has started; the next call
  // then finds no candidate and finishes the running stage with no successor.
  if (LevelStage* candidate = StageAt(_currentRecipeStageIndex)) {
    platform::Handle<Level> self(this);
    TryStartStage(candidate, [self](bool started) {
      if (Level* level = self.Get(); level && started) ++level->_currentRecipeStageIndex;
    });
    return;
  }
  if (running) running->FinishStage(nullptr, nullptr);
}

// Three cases: with nothing running the stage starts at once; an unfinished running stage is
// finished first and the start follows in its callback; a running stage that is already finished
// gives false, which leaves the recipe index where it is.
void Level::TryStartStage(LevelStage* stage, BoolCallback callback) {
  if (!stage) return;
  LevelStage* running = _currentLevelStage.Value().Get();
  if (!running) {
    StartStage(stage, std::move(callback));
    return;
  }
  if (!running->IsFinished()) {
    platform::Handle<Level> self(this);
    platform::Handle<LevelStage> next(stage);
    // The finish may complete much later, so both handles are checked again. The lambda is mutable
    // because it moves the stored callback out.
    running->FinishStage(stage, [self, next, callback = std::move(callback)]() mutable {
      Level* level = self.Get();
      LevelStage* live = next.Get();
      if (!level || !live) return;
      level->StartStage(live, std::move(callback));
    });
    return;
  }
  if (callback) callback(false);
}

void Level::StartStage(LevelStage* stage, BoolCallback callback) {
  if (stage->IsStarted()) {
    if (callback) callback(false);
    return;
  }
  // The index still points at the stage being started, since it is raised only after the start
  // completes, so index + 1 is its successor.
  LevelStage* next = StageAt(_currentRecipeStageIndex + 1);
  // Read before SetValue below replaces the running stage.
  LevelStage* prev = _currentLevelStage.Value().Get();

  // Published and watched before the start, so observers see every state of the new stage.
  _levelStageCompositeDisposable.DisposeAll();
  _currentLevelStage.SetValue(platform::Handle<LevelStage>(stage));
  platform::Handle<Level> self(this);
  platform::Handle<LevelStage> watched(stage);
  // The bag was emptied above, so only the new stage is watched and later state changes of the
  // previous one no longer reach OnStageState.
  _levelStageCompositeDisposable.Add(
      stage->CurrentState().Subscribe([self, watched](const LevelBehaviourState& state) {
        Level* level = self.Get();
        LevelStage* live = watched.Get();
        if (level && live) level->OnStageState(live, static_cast<int>(state));
      }));

  // Success is reported from the stage's own completion callback; until it comes, the recipe index
  // does not advance.
  stage->StartStage(prev, next, [callback = std::move(callback)] {
    if (callback) callback(true);
  });
}

void Level::OnStageState(LevelStage* stage, int state) {
  switch (static_cast<LevelBehaviourState>(state)) {
    case LevelBehaviourState::Started:
      OnLevelStageStarted().Raise(stage);
      break;
    case LevelBehaviourState::Finishing:
      if (!stage->NextStage() && !_lastStageFinishingRaised) {
        // Set before the state changes, so that an observer causing another report from inside the
        // change cannot raise LastStageFinishing twice.
        _lastStageFinishingRaised = true;
        _currentState.SetValue(State::LastStageFinishing);
      }
      break;
    case LevelBehaviourState::Finished: {
      // A listener of the finished event may remove this level, so the handle is tested before any
      // member is touched, and again before Finish because observers of LastStageFinishing can do
      // the same.
      platform::Handle<Level> self(this);
      OnLevelStageFinished().Raise(stage);
      if (!self.IsAlive() || stage->NextStage()) break;
      // The dish is rated exactly once, even if the stage skipped the Finishing report.
      if (!_lastStageFinishingRaised) {
        _lastStageFinishingRaised = true;
        _currentState.SetValue(State::LastStageFinishing);
      }
      if (self.IsAlive()) _currentState.SetValue(State::Finish);
      break;
    }
    default:
      break;
  }
}

std::vector<ShopItemBase*> Level::CollectCustomization() const {
  std::vector<ShopItemBase*> items;
  StatisticsManager* statistics = StatisticsManager::Instance();
  ShopManager* shop = ShopManager::Instance();
  for (ItemType type : CUSTOMIZATION_TYPES) {
    // Declared inside the loop so that one type's key cannot carry over to the next. The shop is
    // asked even when no equipped key was found.
    std::string key;
    if (statistics) statistics->CurrentShopEquippedItems().TryGetEquippedItem(type, key);
    ShopItemBase* item = nullptr;
    // A type without a usable item adds nothing, so the list can be shorter than the table and a
    // position in it does not identify a type.
    if (shop && shop->TryGetCurrentOrDefaultShopItem(key, type, item) && item) {
      items.push_back(item);
    }
  }
  return items;
}

namespace {
// The level that last filled the cuttables registry: the restaurant builds the next level before
// the old one goes at the end of the frame, and that removal must not empty the new registry.
platform::ObjectId& LatestLevelId() {
  static platform::ObjectId id;
  return id;
}
}  // namespace

void Level::OnCreate() {
  LatestLevelId() = Id();
  LiveCuttables::Initialize();
}

void Level::OnRemove() {
  // Ends the watch on the running stage, so its later state changes no longer call into this
  // level.
  _levelStageCompositeDisposable.DisposeAll();
  // If level A is created, then B, the id is B's: removing A leaves the registry alone, and
  // removing B clears it.
  if (LatestLevelId() == Id()) {
    LatestLevelId() = platform::ObjectId{};
    LiveCuttables::Clear();
  }
}
