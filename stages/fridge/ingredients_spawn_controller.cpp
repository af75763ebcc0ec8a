/*
 * Turns taps into ingredient flights from the fridge to the scales and back, and tracks the landed
 * mass against a target. PointerDown casts a ray and ProcessHit picks a flight or a return, each
 * of which runs as a routine over several frames. A landing adds to the landed list and mass, a
 * return takes from both, and the mass factor is recomputed each time; at 1 it raises
 * onTargetMassReached. Mass in flight has its own sum, so taps can stop before the last piece
 * lands. Initialize has to come first, as it supplies the parent, the scales and the target.
 */
#include "stages/fridge/ingredients_spawn_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cutting/particle_system_auto_destroy.h"
#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "foundation/util/array_extention.h"
#include "foundation/util/bezier.h"
#include "foundation/util/game_layers.h"
#include "game/camera_controller.h"
#include "game/player_controller.h"
#include "game/tableware_container.h"
#include "platform/events/test_reset.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "stages/fridge/fridge.h"
#include "stages/fridge/fridge_container.h"
#include "stages/fridge/kitchen_scales_container.h"

namespace {

constexpr float PI = 3.1415927f;
// Share of the target (at least an absolute 1e-4) that float sums may fall short by.
constexpr float MASS_TOLERANCE = 1e-4f;

}  // namespace

// One event shared by all controllers, created on first use. The second static runs its lambda
// once, so the reset hook that drops listeners between tests is registered a single time.
platform::Event<>& IngredientsSpawnController::OnIngredientStartSpawn() {
  static platform::Event<> event;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { event.RemoveAll(); });
    return true;
  }();
  (void)hooked;
  return event;
}

// For a target of 3 the bound is 2.9997, so a sum of 2.9998 counts as reached. Below a target of 1
// the allowance stays at 0.0001.
bool IngredientsSpawnController::IsTargetMassReached(float mass, float target) {
  return mass >= target - MASS_TOLERANCE * std::max(1.0f, std::fabs(target));
}

// Copies the design settings only. The landed list, masses, fridge, scales and player start fresh
// in the copy. A new design field must be added here, or copies lose its value.
IngredientsSpawnController::IngredientsSpawnController(const IngredientsSpawnController& other)
    : platform::Component(other),
      ingredientSpawnAnimations(other.ingredientSpawnAnimations),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag),
      downscaleIngredientCurve(other.downscaleIngredientCurve),
      downscaleIngredientDuration(other.downscaleIngredientDuration),
      downscaleIngredientEffectTemplate(other.downscaleIngredientEffectTemplate),
      upscaleIngredientCurve(other.upscaleIngredientCurve),
      upscaleIngredientDuration(other.upscaleIngredientDuration),
      upscaleIngredientEffectTemplate(other.upscaleIngredientEffectTemplate) {}

// Covers the two references that the copy constructor takes over. The runtime handles are not
// copied, so they need no remapping.
void IngredientsSpawnController::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(downscaleIngredientEffectTemplate);
  map.RemapInPlace(upscaleIngredientEffectTemplate);
}

void IngredientsSpawnController::OnCreate() {
  _cameraController = platform::GameObject::FindFirstObjectOfType<CameraController>();
  // The two subscriptions form a chain: a new mass updates the factor, and a factor of 1 raises
  // the event. If a return lowers the factor, reaching the target again raises it again.
  _currentIngredientsTotalMass.Subscribe(*this, [this](const float&) { RecomputeMassFactor(); });
  _massFactor.Subscribe(*this, [this](const float& factor) {
    if (factor >= 1.0f) onTargetMassReached.Raise();
  });
}

void IngredientsSpawnController::RecomputeMassFactor() {
  float factor = 0.0f;
  // With nothing landed the factor is 0 even for a target of 0, so the target cannot count as
  // reached before the first landing.
  if (!_spawnedIngredients.empty()) {
    const float mass = _currentIngredientsTotalMass.Value();
    if (IsTargetMassReached(mass, _minTargetMass)) {
      // Set to exactly 1, because the subscriber in OnCreate compares with 1 and a sum just inside
      // the tolerance would divide to slightly less.
      factor = 1.0f;
    } else {
      factor = platform::Mathf::Clamp01(mass / _minTargetMass);
    }
  }
  _massFactor.SetValue(factor);
}

// Keeps landing order and skips pieces destroyed since, so the last element is the latest piece
// still alive.
std::vector<Cuttable*> IngredientsSpawnController::SpawnedIngredients() const {
  std::vector<Cuttable*> out;
  for (const platform::Handle<Cuttable>& h : _spawnedIngredients) {
    if (Cuttable* c = h.Get()) out.push_back(c);
  }
  return out;
}

// Stores its arguments without resetting the masses or the landed list. The scales may be null;
// flights then end where they began.
void IngredientsSpawnController::Initialize(Fridge* fridge,
                                            KitchenScalesContainer* kitchenScalesContainer,
                                            platform::Transform* ingredientsParent,
                                            float minTargetMass) {
  _fridge = fridge;
  _ingredientsContainer = kitchenScalesContainer;
  _ingredientsParent = ingredientsParent;
  _minTargetMass = minTargetMass;
}

void IngredientsSpawnController::SetPlayerController(PlayerController* playerController) {
  _playerController = playerController;
}

// Does nothing until SetPlayerController has supplied a player.
void IngredientsSpawnController::StartInteraction() {
  if (PlayerController* player = _playerController.Get()) {
    player->AddListeners(std::vector<IInteractable*>{this});
  }
}

// Stops further taps only; flights and returns already under way run on.
void IngredientsSpawnController::StopInteraction() {
  if (PlayerController* player = _playerController.Get()) {
    player->RemoveListeners(std::vector<IInteractable*>{this});
  }
}

// Ignores the position it is given and builds its own ray from the current mouse position.
void IngredientsSpawnController::PointerDown(const platform::Vector3&) {
  if (!_canSpawnIngredients) return;
  CameraController* rig = _cameraController.Get();
  platform::Camera* camera = rig ? rig->CurrentCamera() : nullptr;
  if (!camera) return;
  const platform::Vector2 screen = platform::Input::MousePosition();
  const platform::Ray ray = camera->ScreenPointToRay(platform::Vector3(screen.x, screen.y, 0.0f));
  const int mask =
      GameLayers::MaskOf(GameLayers::OBSTACLE) | GameLayers::MaskOf(GameLayers::CONTAINER);
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(ray, hit, platform::Physics::INFINITE_DISTANCE, mask)) return;
  ProcessHit(hit.collider);
}

void IngredientsSpawnController::ProcessHit(platform::Collider* collider) {
  if (!_canSpawnIngredients || !collider) return;
  // Tested first because a piece in the fridge also has a container above it. A tap on the piece
  // sends that very piece, while a tap on the container lets the container choose. A piece without
  // a container above it has left the fridge, so the tap asks for its return.
  if (Cuttable* ingredient = collider->GetComponentInParent<Cuttable>(true)) {
    if (FridgeContainer* container = ingredient->GetComponentInParent<FridgeContainer>(true)) {
      platform::Vector3 rotation;
      container->ProcessCuttableSpawn(ingredient, _ingredientsParent.Get(), rotation);
      StartIngredientSpawnAnimation(ingredient, rotation);
    } else {
      TryReturn(ingredient);
    }
    return;
  }
  // A tap on the utensil takes back the piece that landed last.
  if (collider->GetComponentInParent<TablewareContainer>(true) && !_spawnedIngredients.empty()) {
    std::vector<Cuttable*> landed = SpawnedIngredients();
    if (!landed.empty()) TryReturn(landed.back());
  }
  if (FridgeContainer* container = collider->GetComponentInParent<FridgeContainer>(true)) {
    Cuttable* ingredient = nullptr;
    platform::Vector3 rotation;
    if (container->TrySpawnIngredient(_ingredientsParent.Get(), ingredient, rotation)) {
      StartIngredientSpawnAnimation(ingredient, rotation);
    }
  }
}

void IngredientsSpawnController::TryReturn(Cuttable* ingredient) {
  const auto it = std::find_if(
      _spawnedIngredients.begin(), _spawnedIngredients.end(),
      [ingredient](const platform::Handle<Cuttable>& h) { return h.Get() == ingredient; });
  // A piece still in flight, or already on its way back, is not in the landed list, so tapping it
  // has no effect.
  if (it == _spawnedIngredients.end()) return;
  Fridge* fridge = _fridge.Get();
  FridgeContainer* container = fridge ? fridge->FindIngredientContainer(ingredient) : nullptr;
  if (!container) return;
  StopReturn(ingredient);
  ReturnEntry entry;
  entry.ingredient = ingredient;
  // Entered before the routine starts, because the routine's first part changes the mass and
  // listeners may react to that. The list can therefore differ afterwards, and the handle is
  // stored only if the same entry is still at its index.
  _returns.push_back(entry);
  const std::size_t index = _returns.size() - 1;
  platform::RoutineHandle routine = StartRoutine(ReturnIngredientRoutine(
      platform::Handle<Cuttable>(ingredient), platform::Handle<FridgeContainer>(container)));
  if (index < _returns.size() && _returns[index].ingredient.Get() == ingredient) {
    _returns[index].routine = routine;
  }
}

void IngredientsSpawnController::StopReturn(const Cuttable* ingredient) {
  for (ReturnEntry& entry : _returns) {
    if (entry.ingredient.Get() == ingredient) entry.routine.Stop();
  }
  // Removes the entries just stopped together with returns that ended by themselves or lost their
  // ingredient.
  std::erase_if(_returns,
                [](const ReturnEntry& e) { return !e.ingredient.Get() || !e.routine.IsRunning(); });
}

// Turns the rotation made in one frame into radians per second. A 9 degree turn in 0.02 s gives
// about 0.157 / 0.02 = 7.85. A dt of zero, below zero or NaN gives no spin.
platform::Vector3 IngredientsSpawnController::LandingAngularVelocity(
    const platform::Quaternion& previous, const platform::Quaternion& current, float dt) {
  if (!(dt > 0.0f)) return platform::Vector3::Zero;
  const platform::Quaternion delta = current * platform::Quaternion::Inverse(previous);
  float angle = 0.0f;
  platform::Vector3 axis;
  delta.ToAngleAxis(angle, axis);
  if (angle > 180.0f) angle -= 360.0f;  // the short way round
  // Two equal rotations have no clear axis, so a non-finite angle or an empty axis gives zero and
  // does not reach the body as NaN.
  if (!std::isfinite(angle) || !(axis.SqrMagnitude() > 0.0f)) return platform::Vector3::Zero;
  return axis * (angle * PI / 180.0f / dt);
}

// The position factor places a point along the line from start to target, then its height replaces
// y as an absolute value. From (0, 1, 0) to (2, 1, 0), a factor of 0.3 and a height of 3 give
// (0.6, 3, 0).
std::vector<platform::Vector3> IngredientsSpawnController::GetCurvePoints(
    const platform::Vector3& start, const std::vector<CurvePointData>& intermediatePointDatas,
    const platform::Vector3& target) {
  std::vector<platform::Vector3> points;
  points.reserve(intermediatePointDatas.size() + 2);
  points.push_back(start);
  for (const CurvePointData& data : intermediatePointDatas) {
    platform::Vector3 p = platform::Vector3::LerpUnclamped(start, target, data.positionFactor);
    p.y = data.height;
    points.push_back(p);
  }
  points.push_back(target);
  return points;
}

void IngredientsSpawnController::StartIngredientSpawnAnimation(
    Cuttable* ingredient, const platform::Vector3& targetRotation) {
  if (!ingredient) return;
  // A re-sent ingredient that is still growing back must not be scaled by its return.
  StopReturn(ingredient);
  if (platform::Rigidbody* body = ingredient->GetComponent<platform::Rigidbody>()) {
    body->SetDrag(objectsDrag);
    body->SetAngularDrag(objectsAngularDrag);
  }
  IngredientSpawnAnimation animation = ArrayExtention::RandomObject(ingredientSpawnAnimations);
  KitchenScalesContainer* scales = _ingredientsContainer.Get();
  const platform::Vector3 target = scales ? scales->GetIngredientTargetPosition(ingredient)
                                          : ingredient->GetTransform().Position();
  StartRoutine(SpawnAnimationRoutine(platform::Handle<Cuttable>(ingredient), std::move(animation),
                                     target, platform::Quaternion::Euler(targetRotation)));
  // Relies on the routine having run up to its first wait inside StartRoutine, which adds this
  // piece to the mass in flight. With a target of 3, one landed, one flying and this one of mass 1
  // each make 3, so taps stop here. ProcessHit then refuses returns as well.
  if (IsTargetMassReached(_currentIngredientsTotalMass.Value() + _spawningIngredientsTotalMass,
                          _minTargetMass)) {
    _canSpawnIngredients = false;
  }
  OnIngredientStartSpawn().Raise();
}

platform::Routine IngredientsSpawnController::SpawnAnimationRoutine(
    platform::Handle<Cuttable> handle, IngredientSpawnAnimation animation, platform::Vector3 target,
    platform::Quaternion targetRotation) {
  Cuttable* ingredient = handle.Get();
  if (!ingredient) co_return;
  // Kept in a local so the flight's share can be taken off the sum even if the ingredient is
  // destroyed on the way.
  const float mass = ingredient->KitchenScalesMass();
  _spawningIngredientsTotalMass += mass;
  ingredient->SetIsPhysical(false);
  if (platform::Collider* collider = ingredient->GetComponent<platform::Collider>()) {
    collider->SetEnabled(false);
  }
  platform::Transform& t = ingredient->GetTransform();
  const platform::Vector3 start = t.Position();
  const platform::Quaternion startRotation = t.LocalRotation();
  const platform::Vector3 startScale = t.LocalScale();
  // With too few points the last inner one is repeated before the target: start, a, target becomes
  // start, a, a, target. Without inner points the start is repeated. With more than two, only the
  // first two shape the curve.
  std::vector<platform::Vector3> points =
      GetCurvePoints(start, animation.intermediatePointDatas, target);
  // The flight is the cubic through four points; other counts are bad design data.
  while (points.size() < 4) points.insert(points.end() - 1, points[points.size() - 2]);
  const platform::Vector3 p0 = points[0], p1 = points[1], p2 = points[2];
  const platform::Vector3 p3 = points.back();
  float elapsed = 0.0f;
  // The world rotation before each frame's turn, needed for the landing spin; the turn itself is
  // blended in local rotation.
  platform::Quaternion previous = t.Rotation();
  while (true) {
    // Fetched anew on each pass, since the ingredient may have been destroyed during the wait.
    ingredient = handle.Get();
    if (!ingredient) {
      _spawningIngredientsTotalMass = std::max(0.0f, _spawningIngredientsTotalMass - mass);
      co_return;
    }
    platform::Transform& tr = ingredient->GetTransform();
    const float dt = platform::Time::DeltaTime();
    // A duration of zero or less skips the move and lands in the first pass. Otherwise the first
    // step is taken before any wait.
    if (animation.duration > 0.0f) {
      elapsed += dt;
      const float k = platform::Mathf::Clamp01(elapsed / animation.duration);
      previous = tr.Rotation();
      tr.SetPosition(Bezier::GetPoint(p0, p1, p2, p3, k));
      tr.SetLocalRotation(platform::Quaternion::Lerp(startRotation, targetRotation, k));
      tr.SetLocalScale(platform::Vector3::Lerp(startScale, ingredient->TargetLocalScale(), k));
      // The last step clamps k to 1 and lands in the same frame. With a duration of 0.5 and frames
      // of 0.2 s, k runs 0.4, 0.8, 1.
      if (elapsed < animation.duration) {
        co_await platform::WaitForNextFrame();
        continue;
      }
    }
    // Landing: physical again with the curve's end velocity and this frame's turn.
    ingredient->SetIsPhysical(true);
    if (platform::Rigidbody* body = ingredient->GetComponent<platform::Rigidbody>()) {
      const platform::Vector3 d = Bezier::GetFirstDerivative(p0, p1, p2, p3, 1.0f);
      body->SetVelocity(GetTransform().TransformVector(d));
      const platform::Vector3 spin = animation.duration > 0.0f
                                         ? LandingAngularVelocity(previous, tr.Rotation(), dt)
                                         : platform::Vector3::Zero;
      body->SetAngularVelocity(spin);
    }
    if (platform::Collider* collider = ingredient->GetComponent<platform::Collider>()) {
      collider->SetEnabled(true);
    }
    // Taken off before Land adds the mass to the landed sum, so listeners called from there do not
    // see it counted twice. The floor of 0 absorbs rounding errors.
    _spawningIngredientsTotalMass = std::max(0.0f, _spawningIngredientsTotalMass - mass);
    Land(ingredient);
    co_return;
  }
}

void IngredientsSpawnController::Land(Cuttable* ingredient) {
  // Added before the mass changes, because that change recomputes the factor, which is 0 while the
  // list is empty.
  _spawnedIngredients.emplace_back(ingredient);
  _currentIngredientsTotalMass.SetValue(_currentIngredientsTotalMass.Value() +
                                        ingredient->KitchenScalesMass());
  RecomputeMassFactor();  // a massless landing changes no sum but still counts
}

platform::Routine IngredientsSpawnController::ReturnIngredientRoutine(
    platform::Handle<Cuttable> handle, platform::Handle<FridgeContainer> containerHandle) {
  Cuttable* ingredient = handle.Get();
  if (!ingredient) co_return;
  ingredient->SetIsPhysical(false);
  // Removed before the mass changes, so when the last piece leaves the factor is exactly 0
  // whatever rounding remains in the sum.
  std::erase_if(_spawnedIngredients, [ingredient](const platform::Handle<Cuttable>& h) {
    return !h.Get() || h.Get() == ingredient;
  });
  _currentIngredientsTotalMass.SetValue(_currentIngredientsTotalMass.Value() -
                                        ingredient->KitchenScalesMass());
  // Needed for a massless piece: the sum stays the same, yet the list may now be empty.
  RecomputeMassFactor();

  // Shrinks from the scale the piece has now, which may differ from its full landing scale.
  const platform::Vector3 shrinkFrom = ingredient->GetTransform().LocalScale();
  CreateIngredientEffect(ingredient, downscaleIngredientEffectTemplate.Get());
  float elapsed = 0.0f;
  while (elapsed < downscaleIngredientDuration) {
    co_await platform::WaitForNextFrame();
    ingredient = handle.Get();
    if (!ingredient) co_return;
    elapsed += platform::Time::DeltaTime();
    // The curve's result is clamped as well, so a curve that overshoots cannot push the scale
    // below zero.
    const float k = platform::Mathf::Clamp01(downscaleIngredientCurve.Evaluate(
        platform::Mathf::Clamp01(elapsed / downscaleIngredientDuration)));
    ingredient->GetTransform().SetLocalScale(
        platform::Vector3::Lerp(shrinkFrom, platform::Vector3::Zero, k));
  }

  FridgeContainer* container = containerHandle.Get();
  ingredient = handle.Get();
  if (!container || !ingredient) co_return;
  container->ReturnIngredient(ingredient);
  // Read after ReturnIngredient and before the scale is zeroed, so the piece grows back to the
  // scale the container left it with.
  const platform::Vector3 restored = ingredient->GetTransform().LocalScale();
  ingredient->GetTransform().SetLocalScale(platform::Vector3::Zero);
  CreateIngredientEffect(ingredient, upscaleIngredientEffectTemplate.Get());
  elapsed = 0.0f;
  while (elapsed < upscaleIngredientDuration) {
    co_await platform::WaitForNextFrame();
    ingredient = handle.Get();
    if (!ingredient) co_return;
    elapsed += platform::Time::DeltaTime();
    const float k = platform::Mathf::Clamp01(upscaleIngredientCurve.Evaluate(
        platform::Mathf::Clamp01(elapsed / upscaleIngredientDuration)));
    ingredient->GetTransform().SetLocalScale(
        platform::Vector3::Lerp(platform::Vector3::Zero, restored, k));
  }
  // Without a duration the loop above never runs, and the piece would stay at scale zero.
  if (upscaleIngredientDuration <= 0.0f) ingredient->GetTransform().SetLocalScale(restored);
}

// Effects are optional: without a template, a pool manager or a free pooled object the return goes
// on without one.
void IngredientsSpawnController::CreateIngredientEffect(Cuttable* ingredient,
                                                        platform::ParticleSystem* effectTemplate) {
  if (!ingredient || !effectTemplate) return;
  PoolManager* manager = PoolManager::Instance();
  platform::GameObject& templ = effectTemplate->GetGameObject();
  TemplatePool* pool = manager ? manager->GetTemplatePool(templ.Name(), {&templ}) : nullptr;
  if (!pool) return;
  // Placed beside the ingredient under the same parent, so the effect does not shrink or grow with
  // it.
  platform::GameObject* effect = pool->Pop(ingredient->GetTransform().Parent());
  if (!effect) return;
  // Clears what an earlier use left behind. It has to come before the position is set, or it would
  // undo it.
  effect->GetTransform().ResetLocal();
  effect->GetTransform().SetPosition(ingredient->GetTransform().Position());
  // Back to the pool once its particles have died.
  if (!effect->GetComponent<ParticleSystemAutoDestroy>()) {
    effect->AddComponent<ParticleSystemAutoDestroy>();
  }
  if (platform::ParticleSystem* particles = effect->GetComponent<platform::ParticleSystem>()) {
    particles->Play();
  }
}
