/*
 * Runs the life cycle shared by the stages: start, finish and clear each wrap a hook supplied by
 * the derived class with state changes, and start and finish add events and a hold on the input
 * lock. A hook may call back at once or much later, so the completions keep a handle to the stage
 * and do nothing if it has been destroyed. Two flags enforce the order, and the finished flag is
 * never reset, which limits a stage to one run. Camera moves and the utensil hand-over also run
 * the caller's callback when they have nothing to move, so a chain of steps does not stall.
 */
#include "game/level_stage.h"

#include <memory>
#include <utility>

#include "game/camera_controller.h"
#include "game/input_lock.h"
#include "game/level.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "publisher_kit/novari_manager.h"

// Members not listed here, such as the flags, the cached level and the current state, take their
// default initialisers, so a copy of a running stage begins idle. A new design field must be added
// to this list, or clones will silently get its default.
LevelStage::LevelStage(const LevelStage& other)
    : platform::Component(other),
      ILevelStage(other),
      width(other.width),
      onStageEnter(other.onStageEnter),
      onStageExit(other.onStageExit),
      onStageEntered(other.onStageEntered),
      onStageExited(other.onStageExited),
      defaultCameraTransform(other.defaultCameraTransform),
      loadingCameraTransform(other.loadingCameraTransform),
      cameraTranslateSettings(other.cameraTranslateSettings),
      interstitialDelay(other.interstitialDelay),
      _tablewareContainer(other._tablewareContainer) {}

// The copied handles still refer to the template's objects; this redirects them to the clone's
// own. A new handle to something inside the template needs a line here as well.
void LevelStage::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(defaultCameraTransform);
  map.RemapInPlace(loadingCameraTransform);
  map.RemapInPlace(_tablewareContainer);
}

void LevelStage::SetTablewareContainer(ITablewareContainer* container) {
  _tablewareContainer = dynamic_cast<::TablewareContainer*>(container);
}

Level* LevelStage::CachedLevel() const { return _cachedLevel.Get(); }

PlayerController* LevelStage::CachedPlayerController() const {
  return _cachedPlayerController.Get();
}

// The base ignores the neighbours: PrevStage and NextStage stay null until StartStage sets them
// from its own arguments.
void LevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                            ILevelStage* prev, ILevelStage* next) {
  (void)recipeStage;
  (void)prev;
  (void)next;
  _cachedLevel = level;
  _cachedRecipe = recipe;
  // Only the utensil set by now receives the level; SetTablewareContainer does not pass it on
  // later.
  if (::TablewareContainer* container = _tablewareContainer.Get()) container->SetLevel(level);
}

void LevelStage::SetPlayerController(PlayerController* playerController) {
  _cachedPlayerController = playerController;
}

void LevelStage::Customize(const std::vector<ShopItemBase*>& items) { (void)items; }

void LevelStage::StartStage(ILevelStage* prevStage, ILevelStage* nextStage,
                            Callback onFinishCallback) {
  // Both flags are needed, because _isStarted drops back to false once a finish completes and
  // _isFinished alone then blocks a second run.
  if (_isStarted || _isFinished) return;
  // Set before any event is raised, so a listener that calls StartStage again is refused.
  _isStarted = true;
  _isFinished = false;
  LevelStage* prev = dynamic_cast<LevelStage*>(prevStage);
  _prevLevelStage = prev;
  _nextLevelStage = dynamic_cast<LevelStage*>(nextStage);
  _currentState.SetValue(LevelBehaviourState::Starting);

  // Old listeners of both utensils go before onStageEnter is raised; those added by its listeners
  // or by the hook therefore survive.
  if (prev) {
    if (::TablewareContainer* prevContainer = prev->TablewareContainer()) {
      prevContainer->RemoveTriggerEventsListeners();
    }
  }
  if (::TablewareContainer* own = _tablewareContainer.Get()) {
    own->RemoveTriggerEventsListeners();
    own->IgnoreCollisionForAllCookedObjects(false);
  }
  onStageEnter.Raise();
  // The token's address identifies the holder, so a start and a finish can hold the lock side by
  // side. It is taken before the hook runs, since a hook that calls back at once would otherwise
  // release it first and leave it held for good.
  InputLock::InputDisable(&_startLockToken);

  platform::Handle<LevelStage> self(this);
  // Shared on the heap because the callback can be copied: a plain captured bool would exist once
  // per copy, and each copy could complete the start.
  auto called = std::make_shared<bool>(false);
  StartStateInternal(prev, [self, called, callback = std::move(onFinishCallback)] {
    LevelStage* stage = self.Get();
    if (*called || !stage) return;
    *called = true;
    // The lock goes first, so whatever the callouts start is not held up by this start.
    InputLock::InputEnable(&stage->_startLockToken);
    stage->onStageEntered.Raise();
    // A finish accepted while starting keeps its own state.
    if (!stage->_isFinished) stage->_currentState.SetValue(LevelBehaviourState::Started);
    if (callback) callback();
  });
}

void LevelStage::FinishStage(ILevelStage* nextStage, Callback onFinishCallback) {
  // A finish is accepted while the start is still running, as _isStarted is set when the start
  // begins.
  if (!_isStarted || _isFinished) return;
  _isFinished = true;
  // A next stage that is not a LevelStage counts as none: the hook gets null and no advert is
  // timed.
  LevelStage* next = dynamic_cast<LevelStage*>(nextStage);
  _currentState.SetValue(LevelBehaviourState::Finishing);
  onStageExit.Raise();

  if (next && RequestsStageCompleteAdvert()) {
    // Bound to this stage: never fires once the level (and the stage with it) is gone.
    (void)platform::Timers::Once(this, interstitialDelay, [] {
      if (NovariManager* novari = NovariManager::Instance()) {
        novari->ShowInterstitial(STAGE_COMPLETE_INTERSTITIAL);
      }
    });
  }
  InputLock::InputDisable(&_finishLockToken);

  platform::Handle<LevelStage> self(this);
  auto called = std::make_shared<bool>(false);
  FinishStateInternal(next, [self, called, callback = std::move(onFinishCallback)] {
    LevelStage* stage = self.Get();
    if (*called || !stage) return;
    *called = true;
    InputLock::InputEnable(&stage->_finishLockToken);
    stage->onStageExited.Raise();
    stage->_currentState.SetValue(LevelBehaviourState::Finished);
    if (callback) callback();
    // The handle is read again because the callback may have destroyed the stage. IsStarted stays
    // true during the callback and drops only afterwards.
    if (LevelStage* live = self.Get()) live->_isStarted = false;
  });
}

void LevelStage::ClearStage() {
  platform::Handle<LevelStage> self(this);
  // The run flags are left alone: a finished stage that has been cleared reads None but still
  // refuses to start.
  ClearStateInternal([self] {
    if (LevelStage* stage = self.Get()) stage->_currentState.SetValue(LevelBehaviourState::None);
  });
}

void LevelStage::MoveCamera(platform::Transform* view, bool immediately,
                            Callback onFinishCallback) {
  Level* level = _cachedLevel.Get();
  ::CameraController* camera = level ? level->CameraController() : nullptr;
  // The callback runs even though nothing moves, because callers may be waiting for it to go on.
  if (!camera || !view) {
    platform::LogWarning(GetGameObject().Name(), ": stage camera move without ",
                         camera ? "a view" : "a camera rig");
    if (onFinishCallback) onFinishCallback();
    return;
  }
  camera->TranslateTo(view, cameraTranslateSettings, immediately, std::move(onFinishCallback));
}

void LevelStage::TranslateCamera(bool immediately, Callback onFinishCallback) {
  MoveCamera(defaultCameraTransform.Get(), immediately, std::move(onFinishCallback));
}

void LevelStage::TranslateCameraToLoad(bool immediately, Callback onFinishCallback) {
  MoveCamera(loadingCameraTransform.Get(), immediately, std::move(onFinishCallback));
}

// Takes the pose directly, so unlike the view-based moves it needs only a rig.
void LevelStage::TranslateCamera(const platform::Vector3& position,
                                 const platform::Quaternion& rotation, bool immediately,
                                 Callback onFinishCallback) {
  Level* level = _cachedLevel.Get();
  ::CameraController* camera = level ? level->CameraController() : nullptr;
  if (!camera) {
    platform::LogWarning(GetGameObject().Name(), ": stage camera move without a camera rig");
    if (onFinishCallback) onFinishCallback();
    return;
  }
  camera->TranslateTo(position, rotation, cameraTranslateSettings, immediately,
                      std::move(onFinishCallback));
}

// Once the stage is gone, pending completions return early and can no longer lift the lock, so it
// has to happen here.
void LevelStage::OnRemove() {
  // A stage destroyed halfway through a start or finish must not leave the UI locked.
  InputLock::InputEnable(&_startLockToken);
  InputLock::InputEnable(&_finishLockToken);
}

void LevelStage::HandOverUtensil(LevelStage& nextStage, ::TablewareContainer& utensil,
                                 ::TablewareContainer& receiving,
                                 const platform::Handle<platform::Transform>& home,
                                 const platform::Handle<platform::Transform>& via,
                                 const TranslateSettings& settings, bool curved, bool goBack,
                                 Callback onFinishCallback) {
  nextStage.TranslateCameraToLoad(false, nullptr);
  platform::Handle<LevelStage> self(this);
  platform::Handle<::TablewareContainer> moved(&utensil);
  platform::Handle<::TablewareContainer> target(&receiving);
  // Pointers rather than copies, because both are read again after the journey; passing a
  // temporary would leave them dangling.
  const platform::Handle<platform::Transform>* homeRef = &home;
  const TranslateSettings* settingsRef = &settings;
  auto onArrival = [self, moved, target, homeRef, settingsRef, goBack,
                    callback = std::move(onFinishCallback)]() mutable {
    ::TablewareContainer* u = moved.Get();
    ::TablewareContainer* t = target.Get();
    // If either utensil vanished on the way, the food transfer and the return are dropped, but the
    // callback still runs so that the caller can complete.
    if (!u || !t) {
      if (callback) callback();
      return;
    }
    t->PutObjectsFromTablewareContainer(
        u, [self, moved, homeRef, settingsRef, goBack, callback = std::move(callback)] {
          // Runs before the return trip, so the caller does not wait for the utensil to get home.
          // The stage is looked up only after it, as the callback may have destroyed the stage.
          if (callback) callback();
          if (!goBack) return;
          ::TablewareContainer* back = moved.Get();
          // The references are the stage's members: valid while the stage is.
          if (self.Get() && back) {
            back->TranslateTo(homeRef->Get(), TransformType::Default, *settingsRef, nullptr);
          }
        });
  };
  if (curved) {
    // The path starts at home, bends by way of via and ends at the same unload pose as the
    // straight move.
    const std::vector<const platform::Transform*> path = {home.Get(), via.Get(),
                                                          receiving.UnloadContainerTransform()};
    utensil.TranslateTo(path, TransformType::Unload, settings, std::move(onArrival));
  } else {
    utensil.TranslateTo(receiving.UnloadContainerTransform(), TransformType::Unload, settings,
                        std::move(onArrival));
  }
}
