// The cooking screen's stage panels, one per stage kind. Each binds to its running stage
// (SetLevelStage) right before it shows; every listener a binding adds lives as long as that
// binding: a new binding or the panel's removal ends the last one, so a second stage of the same
// kind adds no second set and a destroyed stage is never called.
//
// The tap hint (cutting board, frying pan, blender, dough, oven): on show the hint appears and
// the next touch of the cooking screen's joystick hides it, once.
#pragma once

#include <functional>

#include "foundation/tween/mtween_animation.h"
#include "platform/events/subscription.h"
#include "platform/scene/handle.h"
#include "ui/ui_level_stage.h"

class BakerLevelStage;
class BlenderLevelStage;
class CuttingBoardLevelStage;
class CuttingProgressBar;
class DoughLevelStage;
class FridgeLevelStage;
class RibbonRecipe;
class UIAnimatedButtonWrapper;
class UIProgressBar;

// A panel with nothing of its own: only the base show and hide timelines.
template <LevelStageType Type>
class UIPlainLevelStage : public UILevelStage {
 public:
  LevelStageType StageType() const override { return Type; }
  void SetLevelStage(IUIStage*) override {}

 protected:
  UIPlainLevelStage() = default;
  UIPlainLevelStage(const UIPlainLevelStage&) = default;
};

#define KITCHEN_PLAIN_PANEL(Name, Type)                         \
  class Name : public UIPlainLevelStage<LevelStageType::Type> { \
    PLATFORM_COMPONENT(Name)                                    \
                                                                \
   public:                                                      \
    Name() = default;                                           \
    Name(const Name&) = default;                                \
  };

KITCHEN_PLAIN_PANEL(UICutWithKnifeObjectsLevelStage, CutObjects)
KITCHEN_PLAIN_PANEL(UICleanTableWithKnifeLevelStage, CleanTable)
KITCHEN_PLAIN_PANEL(UIPutOnPlateLevelStage, PutOnPlate)
KITCHEN_PLAIN_PANEL(UIPlateLevelStage, PlateStage)
KITCHEN_PLAIN_PANEL(UIGlassLevelStage, Glass)
KITCHEN_PLAIN_PANEL(UIBowlLevelStage, Bowl)
KITCHEN_PLAIN_PANEL(UIPiePlateLevelStage, PiePlate)
#undef KITCHEN_PLAIN_PANEL

// Shared by the panels with a tap hint.
class UITapHintLevelStage : public UILevelStage {
 public:
  platform::Handle<MTweens::MTweenAnimation> tapToPlayShowAnimation;
  platform::Handle<MTweens::MTweenAnimation> tapToPlayHideAnimation;

  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  UITapHintLevelStage() = default;
  UITapHintLevelStage(const UITapHintLevelStage& other);

  // The hide timeline to its end, the show from its start, and the next touch hides it.
  void ShowTapHint(bool putHideToEnd = true);
  // One-shot timer bound to this panel.
  void After(float seconds, std::function<void()> step);

  platform::SubscriptionBag _binding;  // ends with the next binding and the panel
  platform::Subscription _tapListener;
};

class UIDragObjectsLevelStage : public UITapHintLevelStage {
  PLATFORM_COMPONENT(UIDragObjectsLevelStage)

 public:
  UIDragObjectsLevelStage() = default;
  UIDragObjectsLevelStage(const UIDragObjectsLevelStage&) = default;
  LevelStageType StageType() const override { return LevelStageType::DragObjects; }
  void SetLevelStage(IUIStage*) override {}
  void ShowInternal(bool immediately) override;
  void OnCreate() override;
};

class UIGrillObjectsLevelStage : public UILevelStage {
  PLATFORM_COMPONENT(UIGrillObjectsLevelStage)

 public:
  platform::Handle<MTweens::MTweenAnimation> showTapAnimation;

  UIGrillObjectsLevelStage() = default;
  UIGrillObjectsLevelStage(const UIGrillObjectsLevelStage&) = default;
  LevelStageType StageType() const override { return LevelStageType::Grill; }
  void SetLevelStage(IUIStage* stage) override;
  void RemapReferences(const platform::CloneMap& map) override;
};

// Title, tap hint and the blend verdict (the blender stage's own test of the fill).
class UIBlenderLevelStage : public UITapHintLevelStage {
  PLATFORM_COMPONENT(UIBlenderLevelStage)

 public:
  platform::Handle<MTweens::MTweenAnimation> showTitle;
  platform::Handle<MTweens::MTweenAnimation> hideTitle;

  UIBlenderLevelStage() = default;
  UIBlenderLevelStage(const UIBlenderLevelStage& other);
  LevelStageType StageType() const override { return LevelStageType::BlenderStage; }
  BlenderLevelStage* BoundStage() const { return _stage.Get(); }
  void SetLevelStage(IUIStage* stage) override;
  void ShowInternal(bool immediately) override;
  void HideInternal(bool immediately) override;
  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<BlenderLevelStage> _stage;
};

// Title, tap hint and the oven verdict (the oven stage's own test of the release).
class UIBakerLevelStage : public UITapHintLevelStage {
  PLATFORM_COMPONENT(UIBakerLevelStage)

 public:
  platform::Handle<MTweens::MTweenAnimation> showTitle;
  platform::Handle<MTweens::MTweenAnimation> hideTitle;

  UIBakerLevelStage() = default;
  UIBakerLevelStage(const UIBakerLevelStage& other);
  LevelStageType StageType() const override { return LevelStageType::Baker; }
  BakerLevelStage* BoundStage() const { return _stage.Get(); }
  void SetLevelStage(IUIStage* stage) override;
  void ShowInternal(bool immediately) override;
  void HideInternal(bool immediately) override;
  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<BakerLevelStage> _stage;
};

// Title, tap hint, progress bar; success when the bag is empty.
class UIDoughLevelStage : public UITapHintLevelStage {
  PLATFORM_COMPONENT(UIDoughLevelStage)

 public:
  platform::Handle<UIProgressBar> progressBar;
  float showProgressBarDelay = 0.5f;
  platform::Handle<MTweens::MTweenAnimation> showProgressBar;
  platform::Handle<MTweens::MTweenAnimation> hideProgressBar;
  platform::Handle<MTweens::MTweenAnimation> showTitle;
  platform::Handle<MTweens::MTweenAnimation> hideTitle;

  UIDoughLevelStage() = default;
  UIDoughLevelStage(const UIDoughLevelStage& other);
  LevelStageType StageType() const override { return LevelStageType::Dough; }
  DoughLevelStage* BoundStage() const { return _stage.Get(); }
  void SetLevelStage(IUIStage* stage) override;
  void ShowInternal(bool immediately) override;
  void HideInternal(bool immediately) override;
  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<DoughLevelStage> _stage;
  platform::Subscription _barDelay;  // ends when the bag empties or the panel hides
};

// The recipe ribbon; on the game's first level a tutorial hand until the first spawn.
class UIFridgeLevelStage : public UILevelStage {
  PLATFORM_COMPONENT(UIFridgeLevelStage)

 public:
  platform::Handle<RibbonRecipe> ribbonRecipe;
  platform::Handle<MTweens::MTweenAnimation> announcerHideAnimation;
  platform::Handle<MTweens::MTweenAnimation> tutorialHandShowAnimation;
  platform::Handle<MTweens::MTweenAnimation> tutorialHandHideAnimation;

  UIFridgeLevelStage() = default;
  UIFridgeLevelStage(const UIFridgeLevelStage& other);
  LevelStageType StageType() const override { return LevelStageType::Fridge; }
  FridgeLevelStage* BoundStage() const { return _stage.Get(); }
  void SetLevelStage(IUIStage* stage) override;
  void ShowInternal(bool immediately) override;
  void HideInternal(bool immediately) override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Handle<FridgeLevelStage> _stage;
  platform::Subscription _spawnListener;
};

// Progress bar with stars, the next-stage button and the success message.
class UICuttingBoardLevelStage : public UITapHintLevelStage {
  PLATFORM_COMPONENT(UICuttingBoardLevelStage)

 public:
  platform::Handle<CuttingProgressBar> progressBar;
  float showDelay = 0.3f;
  platform::Handle<MTweens::MTweenAnimation> showProgressBar;
  platform::Handle<MTweens::MTweenAnimation> hideProgressBar;
  platform::Handle<MTweens::MTweenAnimation> showTitle;
  platform::Handle<MTweens::MTweenAnimation> hideTitle;
  platform::Handle<UIAnimatedButtonWrapper> nextStageButton;  // may be absent
  float hideProgressBarAnimationStartDelay = 0.5f;
  float successMessageShowDelay = 0.5f;
  bool isProgressBarHideDelayRequired = true;

  UICuttingBoardLevelStage() = default;
  UICuttingBoardLevelStage(const UICuttingBoardLevelStage& other);
  LevelStageType StageType() const override { return LevelStageType::CuttingBoardStage; }
  CuttingBoardLevelStage* BoundStage() const { return _stage.Get(); }
  void SetLevelStage(IUIStage* stage) override;
  void ShowInternal(bool immediately) override;
  void HideInternal(bool immediately) override;
  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnNextStageClicked();

  platform::Handle<CuttingBoardLevelStage> _stage;
  platform::Subscription _progressSubscription;
  platform::Subscription _phaseSubscription;
  platform::Subscription _barShowTimer;
  platform::Subscription _minProgressSubscription;
};
