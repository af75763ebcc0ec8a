/*
 * Runs the baking stage from camera move to handover of the pan. Initialize gives the oven's
 * strategy a bar and a preset; StartStateInternal remembers the previous stage's pan, connects
 * input and mirrors the progress; the strategy's completion event leads to OnBakeCompleted, which
 * scores the release and asks the level for the next stage. FinishStateInternal then opens the
 * door, takes the pan out and lets CarryPan bring it to the next utensil. The steps are
 * asynchronous, so they hold handles and look objects up again when they resume.
 */
#include "stages/dough/baker_level_stage.h"

#include "cutting/hand.h"
#include "foundation/util/array_extention.h"
#include "game/level.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "shop/knife_shop_item.h"
#include "stages/dough/baker.h"
#include "stages/dough/baker_controller.h"
#include "stages/dough/baker_controller_strategy.h"
#include "stages/dough/baker_recipe_stage.h"
#include "stages/dough/dough_container.h"
#include "stages/dough/dough_level_stage.h"
#include "ui/ingame_progress_bar.h"

// The recipe stage, the remembered pan and the progress subscription aren't copied; Initialize and
// StartStateInternal fill them for the copy.
BakerLevelStage::BakerLevelStage(const BakerLevelStage& other)
    : LevelStage(other),
      ingameProgressBar(other.ingameProgressBar),
      baker(other.baker),
      bakerTransform(other.bakerTransform),
      translateSettings(other.translateSettings),
      additionalTranslateTransform(other.additionalTranslateTransform),
      useBezier(other.useBezier),
      handPlace(other.handPlace) {}

void BakerLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(ingameProgressBar);
  map.RemapInPlace(baker);
  map.RemapInPlace(bakerTransform);
  map.RemapInPlace(additionalTranslateTransform);
  map.RemapInPlace(handPlace);
}

::RecipeStage* BakerLevelStage::RecipeStage() const { return _cachedBakerRecipeStage; }

namespace {

BakerControllerStrategy* StrategyOf(const Baker* oven) {
  return oven ? oven->GetGameObject().GetComponent<BakerControllerStrategy>() : nullptr;
}

BakerController* ControllerOf(const Baker* oven) {
  return oven ? oven->GetGameObject().GetComponent<BakerController>() : nullptr;
}

}  // namespace

void BakerLevelStage::OnCreate() {
  if (::Baker* oven = baker.Get()) {
    if (platform::Transform* pose = bakerTransform.Get()) {
      // Record where the oven stands at creation in the separate bakerTransform.
      pose->SetPositionAndRotation(oven->GetTransform().Position(),
                                   oven->GetTransform().Rotation());
    }
  }
  if (IngameRoundProgressBar* bar = ingameProgressBar.Get()) bar->Hide(true, true);
}

void BakerLevelStage::OnRemove() {
  _updateProgressDisposable.Dispose();
  LevelStage::OnRemove();
}

void BakerLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                 ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  // Null for a recipe stage of another type; the event then gets a default preset and a miss costs
  // 0.
  _cachedBakerRecipeStage = dynamic_cast<BakerRecipeStage*>(recipeStage);
  BakerControllerStrategy* strategy = StrategyOf(baker.Get());
  if (!strategy) {
    platform::LogError(GetGameObject().Name(), ": the oven has no hold-and-release strategy");
    return;
  }
  ReleaseInTimeEventDesc preset;
  if (_cachedBakerRecipeStage) {
    // One preset is drawn per Initialize, so the window can differ between runs of the same
    // recipe.
    preset = ArrayExtention::RandomObject(
        _cachedBakerRecipeStage->releaseInTimeEvents.ReleaseInTimeEventsPresets());
  }
  // The bar goes first, because SetReleaseInTimeEvent passes the event on only to a bar already
  // set.
  strategy->SetProgressBar(ingameProgressBar.Get());
  strategy->SetReleaseInTimeEvent(preset);
}

void BakerLevelStage::Customize(const std::vector<ShopItemBase*>& items) {
  for (ShopItemBase* candidate : items) {
    if (const auto* knife = dynamic_cast<const KnifeShopItem*>(candidate)) {
      if (::HandPlace* place = handPlace.Get()) place->CreateHand(knife->HandTemplate());
      // Only the first knife in the list counts. Without one, no hand is created.
      return;
    }
  }
}

BakerControllerStrategy* BakerLevelStage::Strategy() const { return StrategyOf(baker.Get()); }

bool BakerLevelStage::IsInWindow(float v) const {
  BakerControllerStrategy* strategy = StrategyOf(baker.Get());
  if (!strategy) return true;
  const ReleaseInTimeEvent& event = strategy->ReleaseInTimeEvent();
  return event.RelativeCurvedCorrectTimeDelay() <= v &&
         v <= event.RelativeCurvedCorrectTimeDuration();
}

void BakerLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  // Drop the earlier listeners before the camera moves; the oven's controller is added only after
  // the move has ended.
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  // Remember the pan now, as FinishStateInternal and CarryPan aren't given the previous stage.
  _prevTablewareContainer = prevStage ? prevStage->TablewareContainer() : nullptr;
  platform::Handle<BakerLevelStage> self = this;
  platform::Handle<LevelStage> prevHandle = prevStage;
  TranslateCamera(prevStage == nullptr, [self, prevHandle, callback = std::move(onFinishCallback)] {
    BakerLevelStage* stage = self.Get();
    if (!stage) return;
    ::Baker* oven = stage->baker.Get();
    BakerController* controller = ControllerOf(oven);
    BakerControllerStrategy* strategy = StrategyOf(oven);
    if (controller && strategy) {
      if (PlayerController* player = stage->CachedPlayerController()) {
        player->AddListeners(std::vector<IInteractable*>{controller});
      }
      // The strategy ignores presses until this call, so registering the controller as a listener
      // isn't enough.
      controller->StartInteract();
      // Only a dough stage supplies a pan to brown. After any other stage the handle stays empty
      // and just the stage progress is updated.
      auto* dough = dynamic_cast<DoughLevelStage*>(prevHandle.Get());
      platform::Handle<DoughContainer> pan = dough ? dough->DoughContainer() : nullptr;
      stage->_updateProgressDisposable.Dispose();
      // The curved progress drives both the stage progress and the browning, while scoring in
      // OnBakeCompleted reads the uncurved one.
      stage->_updateProgressDisposable =
          strategy->ReleaseInTimeEvent().RelativeCurvedProgress().Subscribe(
              [self, pan](const float& progress) {
                if (BakerLevelStage* live = self.Get()) live->StageProgress().SetValue(progress);
                if (DoughContainer* p = pan.Get()) p->SetBakeFillAmount(progress);
              });
      // No unsubscribing is needed after the bake: the strategy removes its listeners once it has
      // raised the event.
      strategy->OnQuickTimeEventsCompleted().Subscribe(*stage, [self] {
        if (BakerLevelStage* live = self.Get()) live->OnBakeCompleted();
      });
    } else {
      platform::LogError(stage->GetGameObject().Name(), ": the oven takes no input");
    }
    // Reached after the error too, so whoever waits for the stage to start isn't held up by a
    // badly set up oven.
    if (callback) callback();
  });
}

// Runs inside the strategy's PointerUp, after filling has stopped. Progress and input are cut off
// first, then the release is scored, then the level moves on.
void BakerLevelStage::OnBakeCompleted() {
  _updateProgressDisposable.Dispose();
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::Baker* oven = baker.Get();
  BakerControllerStrategy* strategy = StrategyOf(oven);
  Level* level = CachedLevel();
  if (strategy && level) {
    const float v = strategy->ReleaseInTimeEvent().RelativeProgress().Value();
    if (!IsInWindow(v)) {
      const float penalty =
          _cachedBakerRecipeStage ? _cachedBakerRecipeStage->MisconductPenalty() : 0.0f;
      // A miss is subtracted from the running result: 0.9 with a penalty of 0.2 becomes 0.7.
      level->SetLevelResult(level->LevelResult() - penalty);
    }
  }
  // Advance only while this is still the current stage; otherwise StartNextStage would skip
  // whichever stage has taken its place.
  if (level && level->CurrentLevelStage().Value().Get() == this) {
    if (BakerController* controller = ControllerOf(oven)) controller->StopInteract();
    level->StartNextStage();
  }
}

void BakerLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  // The pie is prepared and the dough removed before the door opens, and even when no pan was
  // remembered.
  if (auto* dough = dynamic_cast<DoughLevelStage*>(PrevStage())) {
    if (DoughContainer* pan = dough->DoughContainer()) {
      pan->PreparePie();
      pan->RemoveDough(this);
    }
  }
  ::Baker* oven = baker.Get();
  ::TablewareContainer* pan = _prevTablewareContainer.Get();
  if (!oven || !pan) {
    // No pan in the oven: nothing to take out or carry on.
    if (onFinishCallback) onFinishCallback();
    return;
  }
  platform::Handle<BakerLevelStage> self = this;
  platform::Handle<LevelStage> nextHandle = nextStage;
  const bool hasNext = nextStage != nullptr;
  // Door, take-out and carry follow one another through callbacks, and the finish callback is
  // handed along to the last step that runs.
  oven->Open([self, nextHandle, hasNext, callback = std::move(onFinishCallback)]() mutable {
    BakerLevelStage* stage = self.Get();
    ::Baker* o = stage ? stage->baker.Get() : nullptr;
    ::TablewareContainer* p = stage ? stage->_prevTablewareContainer.Get() : nullptr;
    // The stage, oven or pan may have gone while the door was moving; finish here rather than
    // leave the level waiting.
    if (!stage || !o || !p) {
      if (callback) callback();
      return;
    }
    o->TakeTablewareContainerOut(p, [self, nextHandle, hasNext, callback]() {
      BakerLevelStage* live = self.Get();
      if (!live) return;
      // From now on the pan is this stage's utensil: the next stage receives it from here.
      live->SetTablewareContainer(live->_prevTablewareContainer.Get());
      LevelStage* next = nextHandle.Get();
      if (!hasNext || !next) {
        if (callback) callback();
        return;
      }
      // CarryPan now owes the callback and makes it once the food has been handed over.
      live->CarryPan(next, callback);
    });
  });
}

// Sends the pan to the next stage's utensil, lets that utensil take the objects, then reports the
// finish and moves the empty pan away. Without a pan or receiver it reports at once. The caller
// must pass a non-null nextStage.
void BakerLevelStage::CarryPan(LevelStage* nextStage, Callback onFinishCallback) {
  ::TablewareContainer* pan = _prevTablewareContainer.Get();
  ::TablewareContainer* receiver = nextStage->TablewareContainer();
  if (!pan || !receiver) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // The camera starts along with the pan, and nothing waits for it.
  nextStage->TranslateCamera(false, nullptr);
  platform::Handle<::TablewareContainer> panHandle = pan;
  platform::Handle<::TablewareContainer> receiverHandle = receiver;
  auto arrived = [panHandle, receiverHandle, callback = std::move(onFinishCallback)] {
    ::TablewareContainer* p = panHandle.Get();
    ::TablewareContainer* r = receiverHandle.Get();
    // Either utensil may have gone during the flight; the finish is still reported.
    if (!p || !r) {
      if (callback) callback();
      return;
    }
    r->PutObjectsFromTablewareContainer(p, [panHandle, callback] {
      // Report before the pan leaves, so the next stage needn't wait for it. The handle is read
      // afterwards because the callback may have removed the pan.
      if (callback) callback();
      if (::TablewareContainer* live = panHandle.Get()) {
        // The target is relative to where the pan stands: from (2, 0, 0) with an offset of (0, 5,
        // 0) it goes to (2, 5, 0).
        live->TranslateTo(live->Position() + live->RemoveOffset(), TransformType::Unload,
                          live->RemoveTranslateSettings(), nullptr);
      }
    });
  };
  if (useBezier) {
    std::vector<const platform::Transform*> path{
        baker.Get() ? baker->unloadTransform.Get() : nullptr, additionalTranslateTransform.Get(),
        receiver->UnloadContainerTransform()};
    // Unset waypoints are dropped, so without the additional transform the path has just the
    // oven's and the receiver's points.
    std::erase(path, nullptr);
    pan->TranslateTo(path, TransformType::Unload, translateSettings, std::move(arrived));
  } else {
    pan->TranslateTo(receiver->UnloadContainerTransform(), TransformType::Unload, translateSettings,
                     std::move(arrived));
  }
}

void BakerLevelStage::ClearStateInternal(Callback onFinishCallback) {
  // There is nothing to clear here, but the callback must still be made for the caller to
  // continue.
  if (onFinishCallback) onFinishCallback();
}
