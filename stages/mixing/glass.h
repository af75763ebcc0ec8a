// The glass: the utensil that shows the finished drink. The blender's pour fills and colours
// its liquid (which is never activated, so it keeps what the pour wrote).
//
// It gives its contents on by playing unloadAnimation; eventTween's end state ends the
// emptying. A glass whose eventTween is not one of unloadAnimation's tweens could never finish
// an unload: it is reported at creation, and its unloads end with the animation instead.
#pragma once

#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/util/min_max.h"
#include "game/tableware_container.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "stages/mixing/iliquid_container.h"
#include "stages/mixing/liquid_controller.h"

class Glass : public TablewareContainer, public ILiquidContainer {
  PLATFORM_COMPONENT(Glass)

 public:
  Glass() = default;
  // Design data only; the running ramp never copies.
  Glass(const Glass& other);

  // Design data, in declaration order.
  platform::Handle<MTweens::MTweenAnimation> unloadAnimation;
  platform::Handle<MTweens::MTween> eventTween;
  MinMaxFloat objectsDrag;
  MinMaxFloat objectsAngularDrag;
  platform::AnimationCurve changeDragCurve = platform::AnimationCurve::DefaultEaseInOut();
  float changeDragDuration = 0.0f;
  platform::Handle<::LiquidController> liquidController;

  ::LiquidController* LiquidController() const override { return liquidController.Get(); }
  // Whether eventTween is one of unloadAnimation's tweens (or plays alone).
  bool UnloadCanFinish() const;
  // Settles every live cuttable toward drags drawn from the glass's ranges.
  void SetObjectsDrag();
  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override;

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::RoutineHandle _changeDragRoutine;
};
