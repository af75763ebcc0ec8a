// The fridge's hand: a tap on a container (or on an ingredient still in the fridge) sends an
// ingredient along a curved flight onto the scales; a tap on the utensil (or on a landed
// ingredient) shrinks the last landed one (or the tapped one) back into the fridge.
//
// Mass: CurrentIngredientsTotalMass sums the landed ingredients; MassFactor is its share of the
// target (1 once the target is reached, 0 while nothing has landed). Once landed plus in-flight
// mass reaches the target every later tap is ignored; each rise of MassFactor to 1 raises
// OnTargetMassReached. Every "reached" test goes through IsTargetMassReached, which allows a
// small tolerance so float sums cannot leave the fridge a hair short of its target.
#pragma once

#include <vector>

#include "cutting/cuttable.h"
#include "game/interactable.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/math/animation_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class CameraController;
class Fridge;
class FridgeContainer;
class KitchenScalesContainer;
class PlayerController;

namespace platform {
class Collider;
}

class IngredientsSpawnController : public platform::Component, public IInteractable {
  PLATFORM_COMPONENT(IngredientsSpawnController)

 public:
  struct CurvePointData {
    float height = 0.0f;          // world height of the point
    float positionFactor = 0.0f;  // 0 at the start, 1 at the target
  };
  struct IngredientSpawnAnimation {
    std::vector<CurvePointData> intermediatePointDatas;  // two points
    float duration = 1.0f;
  };

  // Class-wide: an ingredient starts its flight (every live spawner raises it).
  static platform::Event<>& OnIngredientStartSpawn();
  // Landed plus in-flight mass at or above target, within the shared tolerance.
  static bool IsTargetMassReached(float mass, float target);

  IngredientsSpawnController() = default;
  // Design data only.
  IngredientsSpawnController(const IngredientsSpawnController& other);

  // Design data, in declaration order.
  std::vector<IngredientSpawnAnimation> ingredientSpawnAnimations;
  float objectsDrag = 0.0f;
  float objectsAngularDrag = 0.05f;
  platform::AnimationCurve downscaleIngredientCurve = platform::AnimationCurve::DefaultEaseInOut();
  float downscaleIngredientDuration = 0.3f;
  platform::Handle<platform::ParticleSystem> downscaleIngredientEffectTemplate;
  platform::AnimationCurve upscaleIngredientCurve = platform::AnimationCurve::DefaultEaseInOut();
  float upscaleIngredientDuration = 0.3f;
  platform::Handle<platform::ParticleSystem> upscaleIngredientEffectTemplate;
  // Raised on each rise of MassFactor to 1; scene data may listen too.
  platform::Event<> onTargetMassReached;

  platform::Event<>& OnTargetMassReached() { return onTargetMassReached; }
  platform::ReactiveProperty<float>& CurrentIngredientsTotalMass() {
    return _currentIngredientsTotalMass;
  }
  platform::ReactiveProperty<float>& MassFactor() { return _massFactor; }
  float MinTargetMass() const { return _minTargetMass; }
  float SpawningIngredientsTotalMass() const { return _spawningIngredientsTotalMass; }
  bool CanSpawnIngredients() const { return _canSpawnIngredients; }
  // Landed ingredients in landing order.
  std::vector<Cuttable*> SpawnedIngredients() const;

  void Initialize(Fridge* fridge, KitchenScalesContainer* kitchenScalesContainer,
                  platform::Transform* ingredientsParent, float minTargetMass);
  void SetPlayerController(PlayerController* playerController);
  void StartInteraction();
  void StopInteraction();

  // Casts from the rig's camera through the pointer's present screen position (the argument
  // is not used) against the obstacle and container layers, then routes the first hit.
  void PointerDown(const platform::Vector3& position) override;
  void Drag(const platform::Vector3&) override {}
  void PointerUp(const platform::Vector3&) override {}
  // The routing of one hit collider (null: nothing).
  void ProcessHit(platform::Collider* collider);

  void StartIngredientSpawnAnimation(Cuttable* ingredient, const platform::Vector3& targetRotation);
  // Radians per second of the turn from previous to current over dt, the short way round;
  // zero for dt <= 0 or no turn.
  static platform::Vector3 LandingAngularVelocity(const platform::Quaternion& previous,
                                                  const platform::Quaternion& current, float dt);
  // The start, one point per entry (on the line start -> target at its factor, at its height),
  // then the target.
  static std::vector<platform::Vector3> GetCurvePoints(
      const platform::Vector3& start, const std::vector<CurvePointData>& intermediatePointDatas,
      const platform::Vector3& target);

  void OnCreate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  struct ReturnEntry {
    platform::Handle<Cuttable> ingredient;
    platform::RoutineHandle routine;
  };

  void TryReturn(Cuttable* ingredient);
  platform::Routine SpawnAnimationRoutine(platform::Handle<Cuttable> ingredient,
                                          IngredientSpawnAnimation animation,
                                          platform::Vector3 target,
                                          platform::Quaternion targetRotation);
  platform::Routine ReturnIngredientRoutine(platform::Handle<Cuttable> ingredient,
                                            platform::Handle<FridgeContainer> container);
  void CreateIngredientEffect(Cuttable* ingredient, platform::ParticleSystem* effectTemplate);
  void Land(Cuttable* ingredient);
  void StopReturn(const Cuttable* ingredient);
  void RecomputeMassFactor();

  platform::Handle<CameraController> _cameraController;
  platform::Handle<PlayerController> _playerController;
  platform::Handle<Fridge> _fridge;
  platform::Handle<KitchenScalesContainer> _ingredientsContainer;
  platform::Handle<platform::Transform> _ingredientsParent;
  float _minTargetMass = 0.0f;
  float _spawningIngredientsTotalMass = 0.0f;
  bool _canSpawnIngredients = true;
  std::vector<platform::Handle<Cuttable>> _spawnedIngredients;
  std::vector<ReturnEntry> _returns;
  platform::ReactiveProperty<float> _currentIngredientsTotalMass{0.0f};
  platform::ReactiveProperty<float> _massFactor{0.0f};
};
