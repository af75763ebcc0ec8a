/*
 * Connects the panels of the level stages to their stages and turns stage events into messages,
 * bar fills and timelines. In the blender, oven, dough and cutting-board panels, setting a stage
 * first drops the old binding's subscriptions, then casts the stage's component to the class the
 * panel knows and subscribes anew; a null or foreign stage leaves the panel unbound. Showing
 * starts titles, hints or delayed bars, and hiding plays or skips to the end of the matching hide
 * timeline. The tap-hint base holds the binding's subscriptions and timers apart from the tap
 * listener, so a rebinding does not cancel a hint already on screen.
 */
#include "ui/panels/ui_level_stages.h"

#include <typeinfo>

#include "cutting/cutting_board_level_stage.h"
#include "game/model/recipe.h"
#include "platform/scene/timers.h"
#include "stages/dough/baker_controller_strategy.h"
#include "stages/dough/baker_level_stage.h"
#include "stages/dough/dough_bag.h"
#include "stages/dough/dough_level_stage.h"
#include "stages/fridge/fridge_level_stage.h"
#include "stages/fridge/ingredients_spawn_controller.h"
#include "stages/mixing/blender.h"
#include "stages/mixing/blender_controller.h"
#include "stages/mixing/blender_level_stage.h"
#include "stages/mixing/liquid_controller.h"
#include "ui/cutting_progress_bar.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"
#include "ui/recipe_emoji.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_game_services.h"
#include "ui/ui_progress_bar.h"

namespace {

using MTweens::MTweenAnimation;

// These helpers skip a null animation, so a panel works with any of its timelines left unset.
void ToEnd(MTweenAnimation* a) {
  if (a) a->SetEndState();
}
void ToBegin(MTweenAnimation* a) {
  if (a) a->SetBeginState();
}
// Restarts the timeline even when it is halfway through or already at its end, which a repeated
// show needs.
void FromStart(MTweenAnimation* a) {
  if (a) a->PlayForwardFromStart();
}
// The title's hide: at once to its end, or played from its start.
void HideTitle(MTweenAnimation* a, bool immediately) {
  if (immediately) {
    ToEnd(a);
  } else {
    FromStart(a);
  }
}

// Gives null for a null stage, for a stage without a component and for one of another class.
// Subclasses of T do match, unlike in the fridge panel, which wants the exact class.
template <class T>
T* StageAs(IUIStage* stage) {
  return stage ? dynamic_cast<T*>(stage->StageComponent()) : nullptr;
}

}  // namespace

// --- tap hint ---

UITapHintLevelStage::UITapHintLevelStage(const UITapHintLevelStage& other)
    : UILevelStage(other),
      tapToPlayShowAnimation(other.tapToPlayShowAnimation),
      tapToPlayHideAnimation(other.tapToPlayHideAnimation) {}

// A copied panel first holds the source's handles; this points them at the clone's own animations.
// Each override must call its base first or the inherited handles keep pointing at the source.
// Subscriptions are not copied, so a clone starts unbound.
void UITapHintLevelStage::RemapReferences(const platform::CloneMap& map) {
  UILevelStage::RemapReferences(map);
  map.RemapInPlace(tapToPlayShowAnimation);
  map.RemapInPlace(tapToPlayHideAnimation);
}

// The stored callbacks capture the panel by plain pointer, so they have to end before it goes.
void UITapHintLevelStage::OnRemove() {
  _binding.DisposeAll();
  _tapListener.Dispose();
}

// The timer joins the binding, so a new binding or the panel's removal cancels a step that is
// still waiting.
void UITapHintLevelStage::After(float seconds, std::function<void()> step) {
  _binding.Add(platform::Timers::Once(this, seconds, std::move(step)));
}

// Plays the hint and arms one listener that hides it on the next press.
void UITapHintLevelStage::ShowTapHint(bool putHideToEnd) {
  if (putHideToEnd) ToEnd(tapToPlayHideAnimation.Get());
  FromStart(tapToPlayShowAnimation.Get());
  // A second show before any tap would otherwise leave two listeners, and one press would play the
  // hide twice.
  _tapListener.Dispose();
  GameScreen* screen = OwningScreen();
  IJoystickEventSource* joystick = screen ? screen->Joystick() : nullptr;
  // Without a screen or joystick the hint still shows, but no press will hide it.
  if (!joystick) return;
  platform::Handle<UITapHintLevelStage> self(this);
  _tapListener = joystick->PointerDownEvent().Subscribe([self](platform::Vector3) {
    UITapHintLevelStage* panel = self.Get();
    if (!panel) return;
    // The listener ends itself, so only the first press counts. The code after this uses the local
    // pointer and not the captured handle, which may be gone once the subscription is disposed.
    panel->_tapListener.Dispose();
    FromStart(panel->tapToPlayHideAnimation.Get());
  });
}

// --- drag objects ---

void UIDragObjectsLevelStage::OnCreate() { ToBegin(tapToPlayShowAnimation.Get()); }

// Passing false leaves the hide timeline where it stands, where the other panels put it to its end
// first.
void UIDragObjectsLevelStage::ShowInternal(bool) { ShowTapHint(false); }

// --- grill ---

void UIGrillObjectsLevelStage::RemapReferences(const platform::CloneMap& map) {
  UILevelStage::RemapReferences(map);
  map.RemapInPlace(showTapAnimation);
}

// Nothing is read from the stage: each binding only rewinds the tap animation.
void UIGrillObjectsLevelStage::SetLevelStage(IUIStage*) { ToBegin(showTapAnimation.Get()); }

// --- blender ---

UIBlenderLevelStage::UIBlenderLevelStage(const UIBlenderLevelStage& other)
    : UITapHintLevelStage(other), showTitle(other.showTitle), hideTitle(other.hideTitle) {}

void UIBlenderLevelStage::RemapReferences(const platform::CloneMap& map) {
  UITapHintLevelStage::RemapReferences(map);
  map.RemapInPlace(showTitle);
  map.RemapInPlace(hideTitle);
}

// The end of the hide timeline is the hidden state, so the hint stays out of sight until the first
// show.
void UIBlenderLevelStage::OnCreate() { ToEnd(tapToPlayHideAnimation.Get()); }

// Old subscriptions go before the new stage is looked at, so a null stage also unbinds. A stage
// without a controller is still remembered but gives no message.
void UIBlenderLevelStage::SetLevelStage(IUIStage* stage) {
  _binding.DisposeAll();
  // Rewinding undoes an earlier hide, which would otherwise leave the title in its hidden state.
  ToBegin(hideTitle.Get());
  BlenderLevelStage* blenderStage = StageAs<BlenderLevelStage>(stage);
  _stage = blenderStage;
  BlenderController* controller = blenderStage ? blenderStage->Controller() : nullptr;
  if (!controller) return;
  platform::Handle<BlenderLevelStage> bound(blenderStage);
  // The panel may be captured directly because its removal empties the binding. The stage goes in
  // as a handle because it can be destroyed while the panel lives on.
  _binding.Add(controller->OnBlendComplete().Subscribe([this, bound] {
    BlenderLevelStage* live = bound.Get();
    ::Blender* blender = live ? live->Blender() : nullptr;
    GameScreen* screen = OwningScreen();
    if (!blender || !screen) return;
    // The fill is judged when blending completes, not when the panel was bound.
    if (blender->IsFillCorrect()) {
      screen->ShowSuccessMessage();
    } else {
      screen->ShowFailMessage();
    }
  }));
}

// The immediate flag is ignored: the hint and the title are animated either way.
void UIBlenderLevelStage::ShowInternal(bool) {
  ShowTapHint();
  FromStart(showTitle.Get());
}

void UIBlenderLevelStage::HideInternal(bool immediately) {
  HideTitle(hideTitle.Get(), immediately);
}

// --- oven ---

UIBakerLevelStage::UIBakerLevelStage(const UIBakerLevelStage& other)
    : UITapHintLevelStage(other), showTitle(other.showTitle), hideTitle(other.hideTitle) {}

void UIBakerLevelStage::RemapReferences(const platform::CloneMap& map) {
  UITapHintLevelStage::RemapReferences(map);
  map.RemapInPlace(showTitle);
  map.RemapInPlace(hideTitle);
}

// The title and the hint both start hidden, and the first show brings them in.
void UIBakerLevelStage::OnCreate() {
  ToEnd(hideTitle.Get());
  ToEnd(tapToPlayHideAnimation.Get());
}

// The strategy must exist by the time of binding, since its completion event is subscribed here;
// without one the panel gives no verdict.
void UIBakerLevelStage::SetLevelStage(IUIStage* stage) {
  _binding.DisposeAll();
  BakerLevelStage* bakerStage = StageAs<BakerLevelStage>(stage);
  _stage = bakerStage;
  BakerControllerStrategy* strategy = bakerStage ? bakerStage->Strategy() : nullptr;
  if (!strategy) return;
  platform::Handle<BakerLevelStage> bound(bakerStage);
  _binding.Add(strategy->OnQuickTimeEventsCompleted().Subscribe([this, bound] {
    BakerLevelStage* live = bound.Get();
    // Looked up again at completion, so the progress judged is that of the strategy in charge at
    // that moment.
    BakerControllerStrategy* s = live ? live->Strategy() : nullptr;
    GameScreen* screen = OwningScreen();
    if (!s || !screen) return;
    // The stage's own test: the verdict always agrees with its penalty.
    if (live->IsInWindow(s->ReleaseInTimeEvent().RelativeProgress().Value())) {
      screen->ShowSuccessMessage();
    } else {
      screen->ShowFailMessage();
    }
  }));
}

void UIBakerLevelStage::ShowInternal(bool) {
  ShowTapHint();
  FromStart(showTitle.Get());
}

void UIBakerLevelStage::HideInternal(bool immediately) { HideTitle(hideTitle.Get(), immediately); }

// --- dough ---

UIDoughLevelStage::UIDoughLevelStage(const UIDoughLevelStage& other)
    : UITapHintLevelStage(other),
      progressBar(other.progressBar),
      showProgressBarDelay(other.showProgressBarDelay),
      showProgressBar(other.showProgressBar),
      hideProgressBar(other.hideProgressBar),
      showTitle(other.showTitle),
      hideTitle(other.hideTitle) {}

void UIDoughLevelStage::RemapReferences(const platform::CloneMap& map) {
  UITapHintLevelStage::RemapReferences(map);
  map.RemapInPlace(progressBar);
  map.RemapInPlace(showProgressBar);
  map.RemapInPlace(hideProgressBar);
  map.RemapInPlace(showTitle);
  map.RemapInPlace(hideTitle);
}

// Puts the bar, the title and the hint in their hidden state, so nothing shows before its own
// timeline plays.
void UIDoughLevelStage::OnCreate() {
  ToEnd(hideProgressBar.Get());
  ToEnd(hideTitle.Get());
  ToEnd(tapToPlayHideAnimation.Get());
}

// The bar is emptied before the stage is checked, so the last stage's fill does not linger even
// when nothing gets bound.
void UIDoughLevelStage::SetLevelStage(IUIStage* stage) {
  _binding.DisposeAll();
  if (UIProgressBar* bar = progressBar.Get()) bar->UpdateFill(0.0f, true);
  DoughLevelStage* doughStage = StageAs<DoughLevelStage>(stage);
  _stage = doughStage;
  if (!doughStage) return;
  if (::DoughBag* bag = doughStage->DoughBag()) {
    _binding.Add(bag->OnBecomeEmpty().Subscribe([this] {
      // If the bag empties before the delay is over, the waiting timer would bring the bar back
      // after its hide. With a delay of 1 second and a bag empty at 0.6, the bar would appear at
      // 1.0 and stay.
      _barDelay.Dispose();
      if (GameScreen* screen = OwningScreen()) screen->ShowSuccessMessage();
      FromStart(hideProgressBar.Get());
    }));
  }
  // Separate from the bag: a stage without one still feeds the bar, but gives no success message.
  _binding.Add(doughStage->StageProgress().Subscribe([this](const float& progress) {
    if (UIProgressBar* bar = progressBar.Get()) bar->UpdateFill(progress, false);
  }));
}

// The bar comes later than the title and the hint, and a repeated show starts its delay again.
void UIDoughLevelStage::ShowInternal(bool) {
  _barDelay.Dispose();
  _barDelay = platform::Timers::Once(this, showProgressBarDelay,
                                     [this] { FromStart(showProgressBar.Get()); });
  ShowTapHint();
  FromStart(showTitle.Get());
}

void UIDoughLevelStage::HideInternal(bool immediately) {
  // Cancels a bar that has not appeared yet, so it cannot turn up after the panel was hidden.
  _barDelay.Dispose();
  HideTitle(hideTitle.Get(), immediately);
}

// --- fridge ---

UIFridgeLevelStage::UIFridgeLevelStage(const UIFridgeLevelStage& other)
    : UILevelStage(other),
      ribbonRecipe(other.ribbonRecipe),
      announcerHideAnimation(other.announcerHideAnimation),
      tutorialHandShowAnimation(other.tutorialHandShowAnimation),
      tutorialHandHideAnimation(other.tutorialHandHideAnimation) {}

void UIFridgeLevelStage::RemapReferences(const platform::CloneMap& map) {
  UILevelStage::RemapReferences(map);
  map.RemapInPlace(ribbonRecipe);
  map.RemapInPlace(announcerHideAnimation);
  map.RemapInPlace(tutorialHandShowAnimation);
  map.RemapInPlace(tutorialHandHideAnimation);
}

// Both hand timelines are rewound, so the tutorial starts from its first frame whichever of them
// had moved.
void UIFridgeLevelStage::OnCreate() {
  ToBegin(tutorialHandHideAnimation.Get());
  ToBegin(tutorialHandShowAnimation.Get());
}

// The spawn event is static and outlives the panel, so the listener has to be ended here.
void UIFridgeLevelStage::OnRemove() { _spawnListener.Dispose(); }

void UIFridgeLevelStage::SetLevelStage(IUIStage* stage) {
  // A null stage becomes a null component, which is tested before typeid is applied: typeid on a
  // dereferenced null pointer throws std::bad_typeid.
  platform::Component* component = stage ? stage->StageComponent() : nullptr;
  // Exactly the fridge stage; any other class (a subclass too) binds nothing.
  _stage = component && typeid(*component) == typeid(FridgeLevelStage)
               ? static_cast<FridgeLevelStage*>(component)
               : nullptr;
}

// Fills the ribbon only when both the fridge stage and its recipe are there; otherwise the ribbon
// is left as it was.
void UIFridgeLevelStage::ShowInternal(bool) {
  ToEnd(announcerHideAnimation.Get());
  FridgeLevelStage* fridge = _stage.Get();
  if (RibbonRecipe* ribbon = ribbonRecipe.Get()) {
    if (const Recipe* recipe = fridge ? fridge->Recipe() : nullptr) {
      ribbon->Init(fridge, recipe->resultType, recipe->ingredientInfos);
      ribbon->Show(nullptr);
    }
  }
  // The tutorial hand belongs to level number 0 alone. On other levels the method ends here and no
  // spawn listener is made.
  if (UIGameServices::GameFlow().CurrentLevelNumber() != 0) return;
  if (MTweenAnimation* hand = tutorialHandShowAnimation.Get()) hand->PlayForward();
  _spawnListener.Dispose();
  platform::Handle<UIFridgeLevelStage> self(this);
  _spawnListener = IngredientsSpawnController::OnIngredientStartSpawn().Subscribe([self] {
    UIFridgeLevelStage* panel = self.Get();
    if (!panel) return;
    panel->_spawnListener.Dispose();
    // The show is paused before the hide starts, so that the two timelines do not move the hand
    // against each other.
    if (MTweenAnimation* hand = panel->tutorialHandShowAnimation.Get()) hand->Pause();
    if (MTweenAnimation* hide = panel->tutorialHandHideAnimation.Get()) hide->PlayForward();
  });
}

void UIFridgeLevelStage::HideInternal(bool immediately) {
  HideTitle(announcerHideAnimation.Get(), immediately);
}

// --- cutting board ---

UICuttingBoardLevelStage::UICuttingBoardLevelStage(const UICuttingBoardLevelStage& other)
    : UITapHintLevelStage(other),
      progressBar(other.progressBar),
      showDelay(other.showDelay),
      showProgressBar(other.showProgressBar),
      hideProgressBar(other.hideProgressBar),
      showTitle(other.showTitle),
      hideTitle(other.hideTitle),
      nextStageButton(other.nextStageButton),
      hideProgressBarAnimationStartDelay(other.hideProgressBarAnimationStartDelay),
      successMessageShowDelay(other.successMessageShowDelay),
      isProgressBarHideDelayRequired(other.isProgressBarHideDelayRequired) {}

void UICuttingBoardLevelStage::RemapReferences(const platform::CloneMap& map) {
  UITapHintLevelStage::RemapReferences(map);
  map.RemapInPlace(progressBar);
  map.RemapInPlace(showProgressBar);
  map.RemapInPlace(hideProgressBar);
  map.RemapInPlace(showTitle);
  map.RemapInPlace(hideTitle);
  map.RemapInPlace(nextStageButton);
}

void UICuttingBoardLevelStage::OnCreate() {
  ToEnd(hideProgressBar.Get());
  ToEnd(hideTitle.Get());
  ToEnd(tapToPlayHideAnimation.Get());
  if (UIAnimatedButtonWrapper* button = nextStageButton.Get()) button->Hide(true);
}

// The subscriptions and timer held outside the binding end here; the base call then drops the
// binding and the tap listener. The button's handler captures this panel, so it goes too.
void UICuttingBoardLevelStage::OnRemove() {
  _progressSubscription.Dispose();
  _phaseSubscription.Dispose();
  _minProgressSubscription.Dispose();
  _barShowTimer.Dispose();
  if (UIAnimatedButtonWrapper* button = nextStageButton.Get()) button->OnClick().RemoveAll();
  UITapHintLevelStage::OnRemove();
}

// Removing the handler first makes the click count once. The flag is cleared before the cut is
// finished because the completion and phase callbacks read it: after a click the bar hides and the
// message comes with a delay of 0, instead of the set delays.
void UICuttingBoardLevelStage::OnNextStageClicked() {
  if (UIAnimatedButtonWrapper* button = nextStageButton.Get()) button->OnClick().RemoveAll();
  isProgressBarHideDelayRequired = false;
  if (CuttingBoardLevelStage* stage = _stage.Get()) stage->FinishCutState();
}

// These subscriptions are kept apart from the binding because the phase changes below end them one
// by one; a rebinding therefore has to dispose each of them as well.
void UICuttingBoardLevelStage::SetLevelStage(IUIStage* stage) {
  _binding.DisposeAll();
  _progressSubscription.Dispose();
  _phaseSubscription.Dispose();
  _minProgressSubscription.Dispose();
  _barShowTimer.Dispose();
  if (CuttingProgressBar* bar = progressBar.Get()) bar->UpdateFill(0.0f, true);
  CuttingBoardLevelStage* board = StageAs<CuttingBoardLevelStage>(stage);
  _stage = board;
  if (!board) return;
  if (CuttingProgressBar* bar = progressBar.Get()) {
    // One factor for each cutting step, in the stage's order, tells the bar how to divide itself.
    std::vector<float> factors;
    for (const auto& info : board->CuttingProgressInfos())
      factors.push_back(info.needCutCountFactor);
    bar->Initialize(factors);
  }
  // The button's handler belongs to this binding: each cutting board gets it afresh.
  if (UIAnimatedButtonWrapper* button = nextStageButton.Get()) {
    button->OnClick().RemoveAll();
    button->OnClick().Add(*this, [this] { OnNextStageClicked(); });
  }
  _minProgressSubscription =
      board->IsMinCuttingProgressReached().Subscribe([this](const bool& reached) {
        // The button appears when the minimum is first reached, and the listener then ends, so
        // later changes cannot show it again.
        if (!reached) return;
        if (UIAnimatedButtonWrapper* button = nextStageButton.Get()) button->Show(false);
        _minProgressSubscription.Dispose();
      });
  _binding.Add(board->OnCuttingComplete().Subscribe([this] {
    // Going through After ties the message to the binding: if another stage is bound during the
    // delay, the old board's success is not announced.
    After(isProgressBarHideDelayRequired ? successMessageShowDelay : 0.0f, [this] {
      if (GameScreen* screen = OwningScreen()) screen->ShowSuccessMessage();
    });
  }));
  platform::Handle<CuttingBoardLevelStage> bound(board);
  // Cut opens the display and CleanBoard closes it; other phases change nothing here.
  _phaseSubscription =
      board->CurrentStageState().Subscribe([this, bound](const CuttingBoardLevelStageState& phase) {
        if (phase == CuttingBoardLevelStageState::Cut) {
          // A repeated Cut starts the delay over, so the bar and title are not played twice.
          _barShowTimer.Dispose();
          _barShowTimer = platform::Timers::Once(this, showDelay, [this] {
            FromStart(showProgressBar.Get());
            FromStart(showTitle.Get());
          });
          if (CuttingBoardLevelStage* live = bound.Get()) {
            _progressSubscription.Dispose();
            _progressSubscription = live->StageProgress().Subscribe([this](const float& progress) {
              if (CuttingProgressBar* bar = progressBar.Get()) bar->UpdateFill(progress, false);
            });
          }
        } else if (phase == CuttingBoardLevelStageState::CleanBoard) {
          // The hide may be delayed, while the subscriptions below end at once, so the bar keeps
          // its last fill until it leaves.
          After(isProgressBarHideDelayRequired ? hideProgressBarAnimationStartDelay : 0.0f, [this] {
            FromStart(hideProgressBar.Get());
            FromStart(hideTitle.Get());
          });
          _progressSubscription.Dispose();
          // If cutting ended before the show delay was over, the bar would otherwise appear after
          // its own hide had been scheduled.
          _barShowTimer.Dispose();
          _minProgressSubscription.Dispose();
          if (UIAnimatedButtonWrapper* button = nextStageButton.Get()) {
            // The handler goes before the animated hide begins, so a click on the fading button
            // does nothing.
            button->OnClick().RemoveAll();
            button->Hide(false);
          }
        }
      });
}

// Only the hint starts here. The title and the bar wait for the Cut phase and its delay.
void UICuttingBoardLevelStage::ShowInternal(bool) { ShowTapHint(); }

// The binding is left alone, so a success message or bar hide that is already waiting can still
// come after this call.
void UICuttingBoardLevelStage::HideInternal(bool) {
  _phaseSubscription.Dispose();
  _progressSubscription.Dispose();
  _minProgressSubscription.Dispose();
}
