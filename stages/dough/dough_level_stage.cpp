/*
 * Runs the pouring stage from the bag's arrival to the handover of the pan. Initialize passes the
 * recipe's drop count to the bag. StartStateInternal brings the bag in, then turns on pan, bag and
 * player input, and ties the bag's progress and empty events to the stage and the level.
 * FinishStateInternal turns input off and carries the pan to the next stage's utensil, straight or
 * along a path. The delayed callbacks hold handles and resolve them again when they run, because
 * the stage may be gone by then.
 */
#include "stages/dough/dough_level_stage.h"

#include "cutting/cuttable.h"
#include "cutting/cuttables_controller.h"
#include "cutting/hand.h"
#include "game/level.h"
#include "game/player_controller.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "shop/knife_shop_item.h"
#include "stages/dough/baker.h"
#include "stages/dough/dough_bag.h"
#include "stages/dough/dough_container.h"
#include "stages/dough/dough_recipe_stage.h"
#include "stages/serving/drag_ramp.h"

DoughLevelStage::DoughLevelStage(const DoughLevelStage& other)
    : LevelStage(other),
      doughContainer(other.doughContainer),
      doughBag(other.doughBag),
      doughTransform(other.doughTransform),
      translateSettings(other.translateSettings),
      additionalTranslateTransform(other.additionalTranslateTransform),
      useBezier(other.useBezier),
      handPlace(other.handPlace),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag),
      changeDragCurve(other.changeDragCurve),
      changeDragDuration(other.changeDragDuration) {}

void DoughLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(doughContainer);
  map.RemapInPlace(doughBag);
  map.RemapInPlace(doughTransform);
  map.RemapInPlace(additionalTranslateTransform);
  map.RemapInPlace(handPlace);
}

::RecipeStage* DoughLevelStage::RecipeStage() const { return _cachedDoughRecipeStage; }

void DoughLevelStage::OnCreate() {
  ::DoughContainer* pan = doughContainer.Get();
  platform::Transform* home = doughTransform.Get();
  if (pan && home) {
    // Records the pan's starting pose in the home transform, so a later trip to doughTransform
    // brings the pan back to where it began.
    home->SetPositionAndRotation(pan->GetTransform().Position(), pan->GetTransform().Rotation());
  }
}

void DoughLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                 ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  // The cast gives null for a recipe stage of another type, and the bag then gets
  // DEFAULT_DROPS_COUNT.
  _cachedDoughRecipeStage = dynamic_cast<DoughRecipeStage*>(recipeStage);
  if (::DoughBag* bag = doughBag.Get()) {
    bag->SetDropsCount(_cachedDoughRecipeStage ? _cachedDoughRecipeStage->DropsCount()
                                               : DoughRecipeStage::DEFAULT_DROPS_COUNT);
  }
}

void DoughLevelStage::Customize(const std::vector<ShopItemBase*>& items) {
  for (ShopItemBase* candidate : items) {
    if (const auto* knife = dynamic_cast<const KnifeShopItem*>(candidate)) {
      if (::HandPlace* place = handPlace.Get()) place->CreateHand(knife->HandTemplate());
      // The first knife in the list settles the matter: the search ends here even when there is no
      // hand place to fill.
      return;
    }
  }
}

void DoughLevelStage::SetObjectsDrag() {
  _changeDragRoutine.Stop();
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    platform::Rigidbody* body = cuttable->CachedRigidbody();
    if (!body) continue;
    _changeDragRoutine =
        StartRoutine(DragRamp::RampBody(body, objectsDrag.Random(), objectsAngularDrag.Random(),
                                        changeDragDuration, changeDragCurve));
  }
}

void DoughLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  // Listeners left from before are dropped first. The bag is added only in the callback of its
  // move, so touches cannot reach it through the player while it is still on its way.
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  SetObjectsDrag();
  TranslateCamera(prevStage == nullptr, nullptr);
  ::DoughBag* bag = doughBag.Get();
  if (!bag) {
    // Without a bag there is no move to wait for, so the start is reported at once and no bag
    // events are subscribed.
    if (onFinishCallback) onFinishCallback();
    return;
  }
  platform::Handle<DoughLevelStage> self = this;
  bag->MoveBagToDoughSpace([self, callback = std::move(onFinishCallback)] {
    DoughLevelStage* stage = self.Get();
    if (!stage) return;
    if (::DoughContainer* pan = stage->doughContainer.Get()) pan->StartInteract();
    if (::DoughBag* b = stage->doughBag.Get()) {
      b->StartInteract();
      if (PlayerController* player = stage->CachedPlayerController()) {
        player->AddListeners(std::vector<IInteractable*>{b});
      }
    }
    // The start is reported last, when pan, bag and player input have been switched on. If the
    // stage is gone by the time the bag arrives, the callback is not called.
    if (callback) callback();
  });
  bag->OnBecomeEmpty().Subscribe(*this, [self] {
    DoughLevelStage* stage = self.Get();
    Level* level = stage ? stage->CachedLevel() : nullptr;
    // Only the level's current stage may ask for the next one. Without this test, a bag that ran
    // empty after the level had moved on would make it skip a stage.
    if (level && level->CurrentLevelStage().Value().Get() == stage) level->StartNextStage();
  });
  bag->Progress().Subscribe(*this, [self](const float& progress) {
    if (DoughLevelStage* stage = self.Get()) stage->StageProgress().SetValue(progress);
  });
}

void DoughLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::DoughContainer* pan = doughContainer.Get();
  if (pan) pan->StopInteract();
  if (::DoughBag* bag = doughBag.Get()) bag->StopInteract();
  ::TablewareContainer* receiver = nextStage ? nextStage->TablewareContainer() : nullptr;
  if (!receiver || !pan) {
    // Nothing to carry the pan to.
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // The camera gets no callback, so the pan's trip starts without waiting for it.
  nextStage->TranslateCameraToLoad(false, nullptr);
  platform::Handle<DoughLevelStage> self = this;
  platform::Handle<::TablewareContainer> receiverHandle = receiver;
  // The oven keeps the whole pan inside; any other utensil takes the food and the pan goes home.
  const bool receiverKeepsPan = dynamic_cast<Baker*>(receiver) != nullptr;
  if (!useBezier) {
    pan->TranslateTo(receiver->UnloadContainerTransform(), TransformType::Unload, translateSettings,
                     [self, receiverHandle, callback = onFinishCallback] {
                       DoughLevelStage* stage = self.Get();
                       ::TablewareContainer* r = receiverHandle.Get();
                       if (!stage || !r) return;
                       r->PutObjectsFromTablewareContainer(stage->doughContainer.Get(), callback);
                     });
    return;
  }
  std::vector<const platform::Transform*> path{doughTransform.Get(),
                                               additionalTranslateTransform.Get(),
                                               receiver->UnloadContainerTransform()};
  // Unset transforms are removed, so the path has one to three points. Without
  // additionalTranslateTransform, for example, it runs from the home pose to the receiver.
  std::erase(path, nullptr);
  pan->TranslateTo(
      path, TransformType::Unload, translateSettings,
      [self, receiverHandle, receiverKeepsPan, callback = std::move(onFinishCallback)] {
        DoughLevelStage* stage = self.Get();
        ::TablewareContainer* r = receiverHandle.Get();
        if (!stage || !r) return;
        r->PutObjectsFromTablewareContainer(
            stage->doughContainer.Get(), [self, receiverKeepsPan, callback] {
              if (callback) callback();
              // The callback may end or destroy the stage, so the handle is resolved again after
              // it rather than reusing the pointer from above. The trip home starts after the
              // finish has been reported, and nothing waits for it.
              DoughLevelStage* live = self.Get();
              ::DoughContainer* p = live ? live->doughContainer.Get() : nullptr;
              if (!p || receiverKeepsPan) return;
              p->TranslateTo(live->doughTransform.Get(), TransformType::Default,
                             live->translateSettings, nullptr);
            });
      });
}

void DoughLevelStage::ClearStateInternal(Callback onFinishCallback) {
  // This stage has nothing of its own to clear, so it reports back immediately.
  if (onFinishCallback) onFinishCallback();
}
