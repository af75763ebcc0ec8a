/*
 * Runs a level's frying and grilling stages around a pan controller. Both move the pan in, then
 * connect the player's input and start the interaction: frying once the pan arrives, grilling once
 * the camera does. Frying also picks a strategy from its recipe step, with strategy 5 prepared in
 * Initialize and the others in StartStateInternal, and turns strategy events into progress,
 * penalties and the move to the next stage. At the finish both stop the interaction, tip the food
 * into the next stage's container and send the pan away. These moves take time, so their callbacks
 * hold handles and look the objects up again.
 */
#include "stages/pan/frying_pan_level_stage.h"

#include <algorithm>

#include "game/level.h"
#include "game/player_controller.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "shop/knife_shop_item.h"
#include "stages/pan/pan_controller_strategies.h"

namespace {

// Picks a random entry and returns a pointer into the list, or nullptr when the list is empty, so
// the list must outlive the use of the result. The clamp keeps the index valid even if the draw
// returns its upper bound: with three entries, 3 becomes 2.
template <class T>
const T* Draw(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  return &list[static_cast<std::size_t>(std::clamp(platform::Random::Range(0, n), 0, n - 1))];
}

// Registers the controller and a single joystick target. A joystick component found in the
// controller's object tree wins; the current pan is used only when there is none. Both stages
// remove all listeners at their start and finish, so registrations don't pile up from one stage to
// the next.
void ListenToRig(PlayerController* player, ::PanController* controller) {
  if (!player || !controller) return;
  player->AddListeners(std::vector<IInteractable*>{controller});
  if (auto* joystick =
          controller->GetGameObject().GetComponentInChildren<IJoystickInteractable>(true)) {
    player->AddListeners(std::vector<IJoystickInteractable*>{joystick});
  } else if (::Pan* pan = controller->CurrentPan()) {
    player->AddListeners(std::vector<IJoystickInteractable*>{pan});
  }
}

}  // namespace

// Copies the design fields only. The recipe step, the strategy 5 timer and its subscription, the
// progress routine and the chosen strategy start out empty, so a clone needs its own Initialize. A
// new design field has to be added here too.
FryingPanLevelStage::FryingPanLevelStage(const FryingPanLevelStage& other)
    : LevelStage(other),
      ingameProgressBar(other.ingameProgressBar),
      ingameMultiProgressBar(other.ingameMultiProgressBar),
      panControllerStrategy5ProgressBar(other.panControllerStrategy5ProgressBar),
      panController(other.panController),
      panTransform(other.panTransform),
      finalPanTransform(other.finalPanTransform),
      translateSettingsToFinalPanTransform(other.translateSettingsToFinalPanTransform),
      translateSettings(other.translateSettings),
      additionalTranslateTransform(other.additionalTranslateTransform),
      useBezier(other.useBezier),
      nextStageStartDelay(other.nextStageStartDelay),
      finishStageDelay(other.finishStageDelay),
      handPlace(other.handPlace) {}

// Points the clone's handles at the clone's own objects. A handle left out here would go on naming
// the object the original uses, so each new handle field needs a line.
void FryingPanLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(ingameProgressBar);
  map.RemapInPlace(ingameMultiProgressBar);
  map.RemapInPlace(panControllerStrategy5ProgressBar);
  map.RemapInPlace(panController);
  map.RemapInPlace(panTransform);
  map.RemapInPlace(finalPanTransform);
  map.RemapInPlace(additionalTranslateTransform);
  map.RemapInPlace(handPlace);
}

void FryingPanLevelStage::OnCreate() {
  LevelStage::OnCreate();
  ::PanController* controller = panController.Get();
  // Falls back to the controller's pan when no container has been set. A finishing stage asks its
  // next stage for this container and skips the food transfer if it gets none.
  if (controller && !TablewareContainer()) SetTablewareContainer(controller->CurrentPan());
  // Records the controller's pose before play starts. The curved hand-over in FinishStateInternal
  // uses it as its first waypoint.
  if (platform::Transform* home = panTransform.Get(); home && controller) {
    home->SetPosition(controller->GetTransform().Position());
    home->SetRotation(controller->GetTransform().Rotation());
  }
  if (IngameProgressBar* bar = ingameProgressBar.Get()) bar->Hide(true, false);
  if (IngameMultiProgressBar* bar = ingameMultiProgressBar.Get()) bar->Hide(true, false);
  // Shown only once strategy 5 is chosen.
  if (auto* bar = panControllerStrategy5ProgressBar.Get()) bar->Hide(true, false);
}

void FryingPanLevelStage::Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage,
                                     ILevelStage* prev, ILevelStage* next) {
  LevelStage::Initialize(level, recipe, recipeStage, prev, next);
  // Gives null for a step of another kind. The later methods test this pointer, so the stage still
  // runs: the start takes strategy 1, if the controller has it, with an empty event list, and
  // Penalize does nothing.
  _cachedFryingPanRecipeStage = dynamic_cast<FryingPanRecipeStage*>(recipeStage);
  if (!_cachedFryingPanRecipeStage) {
    platform::LogError(
        GetGameObject().Name(),
        ": the recipe step is not a FryingPanRecipeStage; strategy 1 with no events");
    return;
  }
  ::PanController* controller = panController.Get();
  // Strategy 5 is set up here rather than at the start. The start tests the flags for strategies 3
  // and 4 first, so either of them can still replace it.
  if (!_cachedFryingPanRecipeStage->useNewQTE || !controller) return;
  const PanControllerStrategy5TimerDesc* desc =
      Draw(_cachedFryingPanRecipeStage->panControllerStrategy5TimerDescs);
  _strategy5Timer = std::make_shared<PanControllerStrategy5Timer>();
  // With no descriptions to draw from, the timer runs on a default one.
  _strategy5Timer->Initialize(desc ? *desc : PanControllerStrategy5TimerDesc{});
  if (auto* five = controller->GetComponent<PanControllerStrategy5>()) {
    five->Initialize(_strategy5Timer);
    five->SetProgressBar(panControllerStrategy5ProgressBar.Get());
    controller->SetPanControllerStrategy(five);
  }
  if (auto* bar = panControllerStrategy5ProgressBar.Get()) bar->SetTimer(_strategy5Timer);
  // Only a change to IncorrectComplete costs a penalty; the other states pass without effect.
  _strategy5Watch = _strategy5Timer->CurrentCompleteState().Subscribe(
      [this](const PanControllerStrategy5Timer::CompleteState& s) {
        if (s == PanControllerStrategy5Timer::CompleteState::IncorrectComplete) Penalize();
      });
}

// The first knife in the list decides which hand is created, and items after it are not looked at.
void FryingPanLevelStage::Customize(const std::vector<ShopItemBase*>& items) {
  for (ShopItemBase* candidate : items) {
    if (const auto* knife = dynamic_cast<const KnifeShopItem*>(candidate)) {
      if (HandPlace* place = handPlace.Get()) place->CreateHand(knife->HandTemplate());
      return;
    }
  }
}

// Takes one step penalty off the level's current result per call, so with a penalty of 0.1 three
// failures cost 0.3. Without a level or a frying step nothing is charged.
void FryingPanLevelStage::Penalize() {
  Level* level = CachedLevel();
  if (!level || !_cachedFryingPanRecipeStage) return;
  level->SetLevelResult(level->LevelResult() - _cachedFryingPanRecipeStage->MisconductPenalty());
}

// Moves StageProgress by this event's share of the total delay, starting from its present value.
// With delays of 1 and 3 seconds the sum is 4, so the first event goes from 0 to 0.25 and the
// second from 0.25 to 1. A sum of zero leaves progress where it is, and a delay of zero skips the
// loop, so neither divides by zero.
platform::Routine FryingPanLevelStage::ProgressStep(float delay, float sum) {
  const float start = StageProgress().Value();
  const float finish = start + (sum > 0.0f ? delay / sum : 0.0f);
  float elapsed = 0.0f;
  while (elapsed < delay) {
    StageProgress().SetValue(platform::Mathf::Lerp(start, finish, elapsed / delay));
    co_await platform::WaitForNextFrame();
    elapsed += platform::Time::DeltaTime();
  }
  // The last frame usually steps past the delay without drawing the end value, so it is set
  // exactly here.
  StageProgress().SetValue(finish);
}

// Prepares everything before the pan moves: progress is reset, old listeners go, a strategy is
// chosen and its events are hooked up. Input and interaction wait until the pan has arrived, so
// the player can't act on a moving pan.
void FryingPanLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  StageProgress().SetValue(0.0f);
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::PanController* controller = panController.Get();
  FryingPanRecipeStage* step = _cachedFryingPanRecipeStage;
  if (controller) {
    auto* three = controller->GetComponent<PanControllerStrategy3>();
    auto* four = controller->GetComponent<PanControllerStrategy4>();
    auto* one = controller->GetComponent<PanControllerStrategy1>();
    // A strategy needs both its flag and its component on the controller. If the component is
    // missing the choice falls through: the pairs flag without strategy 3 can still end in
    // strategy 1.
    if (step && step->useQuickTimeEventsPairs && three) {
      const auto* preset = Draw(step->quickTimeEventsPairs.quickTimeEventsPairsPresets);
      three->SetQuickTimeEvents(
          controller->QuickTimeEventsTemplates(),
          preset ? preset->quickTimeEventsPairsPresets : std::vector<QuickTimeEventsPairDesc>{},
          &controller->GetTransform());
      three->SetProgressBar(ingameProgressBar.Get());
      controller->SetPanControllerStrategy(three);
      _chosenStrategy = 3;
    } else if (step && step->useMultiReleaseInTimeEventPairs && four) {
      four->SetMultiReleaseInTimeEvent(step->multiReleaseInTimeEvents);
      four->SetProgressBar(ingameMultiProgressBar.Get());
      controller->SetPanControllerStrategy(four);
      // Clears the handler of an earlier start, otherwise one failure would be charged twice.
      four->OnActionEvent().RemoveAll();
      four->OnActionEvent().Add(*this, [this](PanControllerStrategy4::QTEResult r, bool) {
        if (r == PanControllerStrategy4::QTEResult::Fail ||
            r == PanControllerStrategy4::QTEResult::MissOut) {
          Penalize();
        }
      });
      _chosenStrategy = 4;
    } else if ((!step || !step->useNewQTE) && one) {
      // A missing step or an empty preset list gives no preset, and strategy 1 then runs with no
      // events.
      const auto* preset = step ? Draw(step->quickTimeEvents.quickTimeEventsPresets) : nullptr;
      one->SetQuickTimeEvents(
          controller->QuickTimeEventsTemplates(),
          preset ? preset->quickTimeEventDescs : std::vector<QuickTimeEventDesc>{},
          &controller->GetTransform());
      controller->SetPanControllerStrategy(one);
      // Adds up the delays of the events the strategy now holds, so it has to follow
      // SetQuickTimeEvents. The handler below keeps its own copy and passes it to ProgressStep as
      // the whole.
      float sum = 0.0f;
      for (const QuickTimeEventInfo& info : one->FryingPanQuickTimeEventDescs()) sum += info.delay;
      one->OnQuickTimeEventInfoEventStarted().RemoveAll();
      one->OnQuickTimeEventInfoEventStarted().Add(
          *this, [this, sum](const QuickTimeEventInfo& info) {
            // Stops the previous event's routine first, or two routines would write StageProgress
            // in the same frames.
            _progressRoutine.Stop();
            _progressRoutine = StartRoutine(ProgressStep(info.delay, sum));
          });
      _chosenStrategy = 1;
    } else {
      // With useNewQTE set, Initialize has already handed the strategy to the controller, so only
      // the bar remains to be shown. This branch also catches a controller that lacks the
      // component for strategy 1.
      _chosenStrategy = 5;
      if (auto* bar = panControllerStrategy5ProgressBar.Get()) bar->Show(false);
    }
    if (platform::Event<>* completed = controller->OnQuickTimeEventsCompleted()) {
      // Drops what an earlier start added, so that one completion schedules one move to the next
      // stage.
      completed->RemoveAll();
      platform::Handle<FryingPanLevelStage> self(this);
      completed->Add([self, completed] {
        completed->RemoveAll();
        FryingPanLevelStage* stage = self.Get();
        if (!stage) return;
        (void)platform::Timers::Once(stage, stage->nextStageStartDelay, [self] {
          FryingPanLevelStage* live = self.Get();
          Level* level = live ? live->CachedLevel() : nullptr;
          // The level may have moved on during the delay, for instance through the next button.
          // Without this test StartNextStage would then skip a stage.
          if (level && level->CurrentLevelStage().Value().Get() == live) level->StartNextStage();
        });
      });
    }
  }
  // Raised after the strategy is set up, so a listener can read ChosenStrategy() and bind to it.
  // Without a controller the number is still 0 on a first start and nothing is raised.
  if (_chosenStrategy != 0) _onStrategyChosen.Raise();
  ::Pan* pan = controller ? controller->CurrentPan() : nullptr;
  if (pan) pan->SetObjectsDrag();

  platform::Handle<FryingPanLevelStage> self(this);
  // Runs when the pan reaches its final place. It takes over onFinishCallback, which must not be
  // used below this point. If the stage is gone by then, nothing is started and the callback is
  // not called.
  auto arrived = [self, callback = std::move(onFinishCallback)] {
    FryingPanLevelStage* stage = self.Get();
    if (!stage) return;
    ::PanController* c = stage->panController.Get();
    ListenToRig(stage->CachedPlayerController(), c);
    if (::Pan* p = c ? c->CurrentPan() : nullptr) p->SetState(PanState::Grill);
    if (c) c->StartInteract();
    if (callback) callback();
  };
  if (pan) {
    pan->TranslateTo(finalPanTransform.Get(), TransformType::Default,
                     translateSettingsToFinalPanTransform, arrived);
  } else {
    // With no pan there is no travel to wait for, so the stage completes its start at once.
    arrived();
  }
  // The camera moves alongside the pan and nothing waits for it here. The first argument is true
  // when no stage came before this one.
  TranslateCamera(prevStage == nullptr, nullptr);
}

// Makes the food listed in the pan kinematic, so that forces and gravity stop moving it while the
// pan travels. It works on the list as it is at the time of the call, so it is called after the
// transfer has reported back.
void FryingPanLevelStage::FreezeFood() {
  ::PanController* controller = panController.Get();
  ::Pan* pan = controller ? controller->CurrentPan() : nullptr;
  if (!pan) return;
  for (platform::Rigidbody* body : pan->CookedObjects()) {
    if (body) body->SetIsKinematic(true);
  }
}

// Shuts off play first, then hands the food over in a chain: the pan travels to the next
// container, the food is transferred, the finish is reported and the pan leaves. Each link starts
// from the callback of the one before.
void FryingPanLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  ::PanController* controller = panController.Get();
  if (controller) {
    if (auto* four = controller->GetComponent<PanControllerStrategy4>()) {
      // Done before StopInteract, so that a result raised while stopping can't cost a penalty.
      four->OnActionEvent().RemoveAll();
    }
    controller->StopInteract();
  }
  // A half-finished step would otherwise go on writing progress after the stage has ended.
  _progressRoutine.Stop();
  if (IngameProgressBar* bar = ingameProgressBar.Get()) bar->Hide(false, false);
  if (IngameMultiProgressBar* bar = ingameMultiProgressBar.Get()) bar->Hide(false, false);
  if (auto* bar = panControllerStrategy5ProgressBar.Get()) bar->Hide(false, false);
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::Pan* pan = controller ? controller->CurrentPan() : nullptr;
  ::TablewareContainer* receiving = nextStage ? nextStage->TablewareContainer() : nullptr;
  // Without a pan or a receiving container there is nothing to transfer. The finish is reported at
  // once and the pan stays where it is.
  if (!receiving || !pan) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  nextStage->TranslateCameraToLoad(false, nullptr);
  platform::Handle<FryingPanLevelStage> self(this);
  platform::Handle<::Pan> movedPan(pan);
  platform::Handle<::TablewareContainer> target(receiving);
  auto moveAway = [self, movedPan] {
    FryingPanLevelStage* stage = self.Get();
    ::Pan* p = movedPan.Get();
    if (!stage || !p) return;
    stage->FreezeFood();
    // The target is relative to where the pan stands now, which after the transfer is at the
    // receiving container. Nothing waits for this last move.
    p->TranslateTo(p->Position() + p->RemoveOffset(), TransformType::Unload,
                   p->RemoveTranslateSettings(), nullptr);
  };
  auto handOver = [self, movedPan, target, moveAway,
                   callback = std::move(onFinishCallback)]() mutable {
    ::Pan* p = movedPan.Get();
    ::TablewareContainer* t = target.Get();
    FryingPanLevelStage* stage = self.Get();
    // If one of the three has gone during the travel, the transfer is dropped but the finish is
    // still reported, or the caller would wait for ever.
    if (!p || !t || !stage) {
      if (callback) callback();
      return;
    }
    // Read now because the stage may no longer exist when the transfer reports back.
    const bool curved = stage->useBezier;
    t->PutObjectsFromTablewareContainer(p, [self, curved, moveAway, callback]() {
      FryingPanLevelStage* live = self.Get();
      // The curved route finishes straight after the transfer. The straight route first waits
      // finishStageDelay, 0.5 by default, on a timer that belongs to the stage; with the stage
      // gone there is no owner for it, so this case finishes at once as well.
      if (curved || !live) {
        // The finish is reported before the pan leaves. moveAway looks up the stage and pan again,
        // so it does nothing if the callback has removed either.
        if (callback) callback();
        moveAway();
        return;
      }
      (void)platform::Timers::Once(live, live->finishStageDelay, [callback, moveAway] {
        if (callback) callback();
        moveAway();
      });
    });
  };
  // The curved route passes the pose recorded in OnCreate and one extra point before the
  // container; the straight one goes directly there. Both end in the same handOver.
  if (useBezier) {
    pan->TranslateTo({panTransform.Get(), additionalTranslateTransform.Get(),
                      receiving->UnloadContainerTransform()},
                     TransformType::Unload, translateSettings, handOver);
  } else {
    pan->TranslateTo(receiving->UnloadContainerTransform(), TransformType::Unload,
                     translateSettings, handOver);
  }
}

// Nothing is left to clear here, so the caller is answered at once.
void FryingPanLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}

// ---- grill stage ----

GrillObjectsLevelStage::GrillObjectsLevelStage(const GrillObjectsLevelStage& other)
    : LevelStage(other),
      panController(other.panController),
      transitionTransforms(other.transitionTransforms),
      translateSettings(other.translateSettings) {}

// Each waypoint in the list is remapped along with the controller, so a clone follows its own
// path.
void GrillObjectsLevelStage::RemapReferences(const platform::CloneMap& map) {
  LevelStage::RemapReferences(map);
  map.RemapInPlace(panController);
  for (auto& t : transitionTransforms) map.RemapInPlace(t);
}

// Sends the pan and the camera off together. The camera's arrival, not the pan's, connects the
// input, sets the grill state and starts the interaction.
void GrillObjectsLevelStage::StartStateInternal(LevelStage* prevStage, Callback onFinishCallback) {
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::PanController* controller = panController.Get();
  ::Pan* pan = controller ? controller->CurrentPan() : nullptr;
  if (pan) {
    std::vector<const platform::Transform*> path;
    for (const auto& t : transitionTransforms) {
      // Waypoints that resolve to nothing are left out, so the pan gets a path of existing
      // transforms only.
      if (t.Get()) path.push_back(t.Get());
    }
    pan->TranslateTo(path, TransformType::Unload, translateSettings, nullptr);
  }
  platform::Handle<GrillObjectsLevelStage> self(this);
  TranslateCamera(prevStage == nullptr, [self, callback = std::move(onFinishCallback)] {
    GrillObjectsLevelStage* stage = self.Get();
    // If the stage went away while the camera moved, the start is abandoned and its callback is
    // not called.
    if (!stage) return;
    ::PanController* c = stage->panController.Get();
    ListenToRig(stage->CachedPlayerController(), c);
    if (::Pan* p = c ? c->CurrentPan() : nullptr) p->SetState(PanState::Grill);
    if (c) c->StartInteract();
    if (callback) callback();
  });
}

void GrillObjectsLevelStage::OnCreate() {
  LevelStage::OnCreate();
  ::PanController* controller = panController.Get();
  // The same fallback as in the frying stage: the pan serves as container, so the stage before can
  // tip its food into it.
  if (controller && !TablewareContainer()) SetTablewareContainer(controller->CurrentPan());
}

// Stops play, then follows the frying stage's straight hand-over without its delay. With no pan or
// no receiving container it reports the finish directly.
void GrillObjectsLevelStage::FinishStateInternal(LevelStage* nextStage, Callback onFinishCallback) {
  ::PanController* controller = panController.Get();
  if (controller) controller->StopInteract();
  if (PlayerController* player = CachedPlayerController()) player->RemoveAllListeners();
  ::Pan* pan = controller ? controller->CurrentPan() : nullptr;
  ::TablewareContainer* receiving = nextStage ? nextStage->TablewareContainer() : nullptr;
  if (!pan || !receiving) {
    if (onFinishCallback) onFinishCallback();
    return;
  }
  // The grilled food goes on: the pan tips it into the next utensil, then leaves with what is
  // left frozen in it.
  nextStage->TranslateCameraToLoad(false, nullptr);
  // The callbacks hold the pan and the container but not the stage, so the transfer can complete
  // even if this stage is removed meanwhile.
  platform::Handle<::Pan> movedPan(pan);
  platform::Handle<::TablewareContainer> target(receiving);
  pan->TranslateTo(receiving->UnloadContainerTransform(), TransformType::Unload, translateSettings,
                   [movedPan, target, callback = std::move(onFinishCallback)]() mutable {
                     ::Pan* p = movedPan.Get();
                     ::TablewareContainer* t = target.Get();
                     // The finish is reported even when the pan or container has gone, so the
                     // level isn't left waiting.
                     if (!p || !t) {
                       if (callback) callback();
                       return;
                     }
                     t->PutObjectsFromTablewareContainer(p, [movedPan, callback] {
                       if (callback) callback();
                       ::Pan* live = movedPan.Get();
                       // Looked up again because the transfer took time and the callback just
                       // called may have removed the pan.
                       if (!live) return;
                       // Freezes what is still listed in the pan before it moves, as FreezeFood
                       // does for the frying stage.
                       for (platform::Rigidbody* body : live->CookedObjects()) {
                         if (body) body->SetIsKinematic(true);
                       }
                       live->TranslateTo(live->Position() + live->RemoveOffset(),
                                         TransformType::Unload, live->RemoveTranslateSettings(),
                                         nullptr);
                     });
                   });
}

void GrillObjectsLevelStage::ClearStateInternal(Callback onFinishCallback) {
  if (onFinishCallback) onFinishCallback();
}

::TablewareContainer* GrillObjectsLevelStage::GrillPan() const {
  ::PanController* controller = panController.Get();
  // Null when there is no controller, so callers have to test the result.
  return controller ? controller->CurrentPan() : nullptr;
}

// Does nothing without a pan. The camera callback in StartStateInternal sets the state to Grill,
// so a call made after it takes the pan out of grilling.
void GrillObjectsLevelStage::SetGrillPanLoading() {
  ::PanController* controller = panController.Get();
  if (::Pan* pan = controller ? controller->CurrentPan() : nullptr)
    pan->SetState(PanState::Loading);
}
