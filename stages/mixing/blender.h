// The blender: a utensil with a liquid that blends the pieces tipped into it.
//
// Its own trigger measures the volume of what lies inside (IngredientsVolume = that volume x
// volumeMult). While blending it swirls the pieces in its liquid and shrinks away every piece
// that falls in. Its unload into a utensil with a liquid (the glass) tips it over and pours: the
// receiver takes the blender liquid's colour and fills as the blender tilts.
//
// After the pour exactly one owner moves the blender: RemoveBack lifts it away, unless the stage
// has said it brings the blender home itself (SetMovesAfterUnload(false)).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cutting/cuttable.h"
#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/min_max.h"
#include "game/tableware_container.h"
#include "platform/events/subscription.h"
#include "platform/math/animation_curve.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "stages/mixing/iliquid_container.h"
#include "stages/mixing/liquid_controller.h"

class AnimationEventController;

class Blender : public TablewareContainer, public ILiquidContainer {
  PLATFORM_COMPONENT(Blender)

 public:
  static constexpr const char* UNLOAD_TRIGGER = "Unload";
  static constexpr const char* UNLOAD_FINISH_EVENT = "UnloadAnimationFinish";

  Blender() = default;
  // Design data only.
  Blender(const Blender& other);

  // Design data, in declaration order.
  // Relays the animator's clip events; "UnloadAnimationFinish" runs RemoveBack.
  platform::Handle<AnimationEventController> animationEventController;
  platform::Handle<platform::Animator> animator;
  platform::Handle<MTweens::MTweenAnimation> workAnimation;
  platform::Handle<MTweens::MTween> eventTween;
  platform::Handle<platform::ParticleSystem> blendEffect;
  platform::Handle<MTweens::MTween> blendAnimation;
  MinMaxFloat objectsDrag;
  MinMaxFloat objectsAngularDrag;
  platform::AnimationCurve changeDragCurve = platform::AnimationCurve::DefaultEaseInOut();
  float changeDragDuration = 0.0f;
  platform::Handle<::LiquidController> liquidController;
  platform::Handle<TriggerHandler> liquidTriggerHandler;
  float blendVolumeSpeed = 0.1f;
  float unloadingLiquidDropDelay = 0.3f;
  float volumeMult = 1.5f;
  MinMaxFloat correctSpaceFactor;
  float correctSpaceTargerFillFactor = 0.5f;
  platform::Handle<MTweens::MTween> changeColorTween;
  platform::Handle<platform::Transform> correctSpaceMin;
  platform::Handle<platform::Transform> correctSpaceMax;
  float scaleFactor = 1.2f;
  platform::Handle<platform::Transform> blendTransform;
  float blendForce = 200.0f;

  ::LiquidController* LiquidController() const override { return liquidController.Get(); }
  platform::ParticleSystem* BlendEffect() const { return blendEffect.Get(); }
  const MinMaxFloat& CorrectSpaceFactor() const { return correctSpaceFactor; }
  // Whether the liquid's fill lies in the correct band (ends included); the stage's penalty and
  // the panel's verdict both ask this. False without a liquid.
  bool IsFillCorrect() const;
  float IngredientsVolume() const { return _ingredientsVolume * volumeMult; }
  std::vector<Cuttable*> Cuttables() const;
  bool IsBlending() const { return _isBlending; }

  void SetCorrectSpaceFactor(const MinMaxFloat& newCorrectSpaceFactor);
  void PlayInCorrectSpaceAnimation();
  void PlayOutCorrectSpaceAnimation();
  void SetObjectsDrag();
  void StartBlend();
  void StopBlend();
  // Moves the object's mesh into a new child "Mesh"; none without a renderer and a mesh.
  platform::Transform* PrepareForBlending(platform::GameObject& oldMeshObject);
  // The fill a pour gives the receiver at the end of its tilt: the blender level's share of the
  // reference level (correctSpaceTargerFillFactor into the band), clamped, times the receiver's
  // largest fill.
  float RelativePourFill(const ::LiquidController& receiver) const;
  // Share of the pour done at a tilt; a pour that starts at or past its end angle is full.
  static float PourProgress(float angle, float startAngle, float finishAngle);
  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override;
  // Runs the kept unload callback, then (when it owns the move) lifts the blender by RemoveOffset.
  void RemoveBack();
  void SetMovesAfterUnload(bool moves) { _movesAfterUnload = moves; }
  // A timed blend without the player (no stage starts it).
  void StartWorking(Callback onFinishCallback);

  // One animation event's text; "UnloadAnimationFinish" runs RemoveBack.
  void OnAnimationEventText(const std::string& text);

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnVolumeEnter(platform::Collider* collider);
  void OnVolumeExit(platform::Collider* collider);
  void ShrinkOnEnter(float duration);
  void Swirl(const platform::Vector3& centre);
  platform::Routine WorkRoutine(Callback onFinishCallback);

  std::vector<platform::Handle<Cuttable>> _cuttables;
  float _ingredientsVolume = 0.0f;
  Callback _onUnloadFinishCallback;
  platform::RoutineHandle _changeDragRoutine;
  platform::Subscription _swirl;
  platform::Subscription _pour;
  bool _isBlending = false;
  bool _movesAfterUnload = true;
};
