// CuttingBoard: the cutting-board utensil. It holds the ingredients and the knife, switches its
// own gathering trigger, settles loose food with drag ramps and, when it unloads, lets the
// player sweep the pieces off with the knife (the receiving utensil ends the hand-over by its
// trigger; the board never calls the unload callback itself).
#pragma once

#include <vector>

#include "foundation/util/contact_handlers.h"
#include "foundation/util/min_max.h"
#include "game/tableware_container.h"
#include "platform/math/animation_curve.h"
#include "platform/render/particle_system.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class Knife;

enum class CuttingBoardState : int { Default = 0, MoveUp = 1, MoveDown = 2, Clear = 3 };

struct CuttingBoardStateInfo {
  CuttingBoardState state = CuttingBoardState::Default;
  std::vector<platform::Handle<platform::GameObject>> activateObjects;
};

class CuttingBoard : public TablewareContainer {
  PLATFORM_COMPONENT(CuttingBoard)

 public:
  static constexpr const char* UNLOAD_PARTICLES_POOL = "unloadParticlesKnife";

  CuttingBoard() = default;
  // Design data only.
  CuttingBoard(const CuttingBoard& other);

  // Design data.
  platform::Handle<TriggerHandler> triggerHandler;         // the board's own gathering trigger
  platform::Handle<platform::Transform> objectsTransform;  // not read
  platform::Handle<::Knife> knife;
  platform::Handle<platform::Transform> knifeTransform;  // pose given to a newly set knife
  std::vector<CuttingBoardStateInfo> cuttingBoardStateInfos;
  MinMaxFloat cutStateObjectsDrag;
  MinMaxFloat cutStateObjectsAngularDrag;
  platform::AnimationCurve cutStateChangeDragCurve = platform::AnimationCurve::DefaultEaseInOut();
  float cutStateChangeDragDuration = 0.0f;
  MinMaxFloat unloadStateObjectsDrag;
  MinMaxFloat unloadStateObjectsAngularDrag;
  platform::AnimationCurve unloadStateChangeDragCurve =
      platform::AnimationCurve::DefaultEaseInOut();
  float unloadStateChangeDragDuration = 0.0f;
  platform::Handle<platform::Transform> centerTransform;  // area anchor of the knife's movers
  platform::Handle<platform::ParticleSystem> unloadParticleSystem;
  float unloadParticlesPercent = 0.2f;

  ::Knife* CurrentKnife() const { return knife.Get(); }
  platform::Transform* CenterTransform() const { return centerTransform.Get(); }

  void ShowKnife();
  void HideKnife();
  // Parents the knife under the board at knifeTransform's world pose.
  void SetKnife(::Knife* newKnife);
  using TablewareContainer::SetState;
  // Only the objects of the first info with that state stay active.
  void SetState(CuttingBoardState state);
  void TriggerSetActive(bool active);
  // One drag ramp per live cuttable; a new call stops only the ramp started last.
  void SetCutStateObjectsDrag();
  void SetUnlaodStateObjectsDrag();

  // The sweep: wakes the food, attaches sweep particles to some, and puts the knife in Clean
  // mode under the player's finger.
  void UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) override;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void StartDragRamps(const MinMaxFloat& drag, const MinMaxFloat& angularDrag,
                      const platform::AnimationCurve& curve, float duration);
  platform::Routine DragRoutine(platform::Handle<platform::Rigidbody> body, float targetDrag,
                                float targetAngularDrag, platform::AnimationCurve curve,
                                float duration);

  platform::RoutineHandle _changeDragRoutine;
};
