// The kitchen stage base: every mini-game of a level (cutting board, pan, fridge, blender, plate
// and the others) derives from it and supplies StageType, RecipeStage and the three hooks.
//
// A stage runs once. StartStage is accepted only while neither started nor finished; FinishStage
// only while started and not finishing. Refused calls are silent and never call back. The stage
// holds the UI input lock from an accepted start until its hook calls back, and again from an
// accepted finish until that hook calls back (two separate holds). Each hook must call its
// callback exactly once; extra calls are ignored. 0.5 s (interstitialDelay) of game time after a
// finish with a next stage begins, the stage-complete advert is requested, unless the kind opts
// out (the cutting board requests it itself).
#pragma once

#include <optional>
#include <vector>

#include "game/camera_translate_settings.h"
#include "game/ilevel_stage.h"
#include "game/tableware_container.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class LevelStage : public platform::Component, public ILevelStage {
 public:
  static constexpr const char* STAGE_COMPLETE_INTERSTITIAL = "ad_interstitial_stage_complete";

  LevelStage() = default;
  // Design data only; the run state never copies.
  LevelStage(const LevelStage& other);

  // Design data, in declaration order.
  float width = 10.0f;
  platform::Event<> onStageEnter;    // the start begins
  platform::Event<> onStageExit;     // the finish begins
  platform::Event<> onStageEntered;  // the start completes
  platform::Event<> onStageExited;   // the finish completes
  platform::Handle<platform::Transform> defaultCameraTransform;
  platform::Handle<platform::Transform> loadingCameraTransform;
  ::CameraTranslateSettings cameraTranslateSettings;
  float interstitialDelay = 0.5f;

  // The stage's utensil; a container that is not a TablewareContainer leaves none.
  ::TablewareContainer* TablewareContainer() const override { return _tablewareContainer.Get(); }
  void SetTablewareContainer(ITablewareContainer* container);

  LevelStage* PrevStage() const override { return _prevLevelStage.Get(); }
  LevelStage* NextStage() const override { return _nextLevelStage.Get(); }
  ::Recipe* Recipe() const override { return _cachedRecipe; }
  platform::ReactiveProperty<LevelBehaviourState>& CurrentState() override { return _currentState; }
  platform::ReactiveProperty<float>& StageProgress() override { return _stageProgress; }
  bool IsStarted() const { return _isStarted; }
  bool IsFinished() const { return _isFinished; }
  platform::Transform* DefaultCameraTransform() const { return defaultCameraTransform.Get(); }
  platform::Transform* LoadingCameraTransform() const { return loadingCameraTransform.Get(); }
  float Width() const { return width; }
  Level* CachedLevel() const;
  // What the cooking screen's next button needs of a cutting board: its phase (none for the
  // other kinds) and the end of its cut phase without the star penalty (nothing elsewhere).
  virtual std::optional<CuttingBoardLevelStageState> CuttingBoardPhase() const {
    return std::nullopt;
  }
  virtual void StartClearStage() {}
  PlayerController* CachedPlayerController() const;

  // Keeps level and recipe and hands the level to the utensil; kinds extend it, calling the base.
  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override;
  void SetPlayerController(PlayerController* playerController) override;
  // Puts the equipped shop items on; nothing in the base.
  void Customize(const std::vector<ShopItemBase*>& items) override;

  void StartStage(ILevelStage* prevStage, ILevelStage* nextStage,
                  Callback onFinishCallback) override;
  void FinishStage(ILevelStage* nextStage, Callback onFinishCallback) override;
  // Runs ClearStateInternal; when it calls back the state is None.
  void ClearStage();

  // Camera moves of the level's rig with this stage's settings. Without a rig (or a view) the
  // callback comes at once.
  void TranslateCamera(bool immediately, Callback onFinishCallback) override;
  void TranslateCameraToLoad(bool immediately, Callback onFinishCallback) override;
  void TranslateCamera(const platform::Vector3& position, const platform::Quaternion& rotation,
                       bool immediately, Callback onFinishCallback);

  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  virtual void StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) = 0;
  virtual void FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) = 0;
  virtual void ClearStateInternal(Callback onFinishCallback) = 0;
  // Whether the base requests the stage-complete advert when a finish with a next stage begins.
  virtual bool RequestsStageCompleteAdvert() const { return true; }
  // Hands `utensil` over to `receiving`: the next stage's camera moves to its load view, the
  // utensil travels to the receiver's unload pose (by `home` and `via` when `curved`), the food
  // goes over, the callback runs and, when `goBack`, the utensil returns to `home`. `home` and
  // `settings` are this stage's own members, read when the utensil returns.
  void HandOverUtensil(LevelStage& nextStage, ::TablewareContainer& utensil,
                       ::TablewareContainer& receiving,
                       const platform::Handle<platform::Transform>& home,
                       const platform::Handle<platform::Transform>& via,
                       const TranslateSettings& settings, bool curved, bool goBack,
                       Callback onFinishCallback);

 private:
  void MoveCamera(platform::Transform* view, bool immediately, Callback onFinishCallback);

  platform::Handle<::TablewareContainer> _tablewareContainer;
  bool _isStarted = false;
  bool _isFinished = false;
  platform::Handle<LevelStage> _prevLevelStage;
  platform::Handle<LevelStage> _nextLevelStage;
  platform::Handle<PlayerController> _cachedPlayerController;
  platform::Handle<Level> _cachedLevel;
  ::Recipe* _cachedRecipe = nullptr;
  platform::ReactiveProperty<LevelBehaviourState> _currentState{LevelBehaviourState::None};
  platform::ReactiveProperty<float> _stageProgress{0.0f};
  // Separate holders of the UI input lock for the start and the finish.
  char _startLockToken = 0;
  char _finishLockToken = 0;
};
