/*
 * Holds the pie and its dough through baking, removal and the flight to the next utensil.
 * PreparePie fastens loose bodies in the trigger to the pie, SetBakeFillAmount moves the baking
 * animation along, and RemoveDough flattens the dough grid. UnloadCookedObjects then flies the pie
 * along a Bezier curve and reports back. The pie's collider is off from the first frame until the
 * landing. Objects are reached through handles that are looked up again in each step, since they
 * may vanish while a routine waits.
 */
#include "stages/dough/dough_container.h"

#include "cutting/cuttable.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/util/bezier.h"
#include "foundation/util/contact_handlers.h"
#include "game/level_stage.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "stages/dough/dough_level_progress_checker.h"
#include "stages/dough/grid_generator.h"

using platform::Vector3;

// Running routines and the trigger subscriptions are left out, so a clone starts idle. Its handles
// refer to the source's parts until RemapReferences runs.
DoughContainer::DoughContainer(const DoughContainer& other)
    : TablewareContainer(other),
      doughLevelProgressChecker(other.doughLevelProgressChecker),
      _gridGenerator(other._gridGenerator),
      _renderTextureCamera(other._renderTextureCamera),
      bakePieAnimation(other.bakePieAnimation),
      pie(other.pie),
      moveOutPieDuration(other.moveOutPieDuration),
      moveOutPieHeight(other.moveOutPieHeight),
      doughRemoveDuration(other.doughRemoveDuration) {}

void DoughContainer::RemapReferences(const platform::CloneMap& map) {
  TablewareContainer::RemapReferences(map);
  map.RemapInPlace(doughLevelProgressChecker);
  map.RemapInPlace(_gridGenerator);
  map.RemapInPlace(_renderTextureCamera);
  map.RemapInPlace(bakePieAnimation);
  map.RemapInPlace(pie);
}

void DoughContainer::OnCreate() {
  TablewareContainer::OnCreate();
  if (MTweens::MTweenAnimation* bake = bakePieAnimation.Get()) bake->SetBeginState();
  SetState(TablewareContainerState::Free);
}

void DoughContainer::OnFirstFrame() { SetPieCollider(false); }

void DoughContainer::SetPieCollider(bool enabled) {
  Cuttable* p = pie.Get();
  if (!p) return;
  if (platform::Collider* collider = p->GetGameObject().GetComponent<platform::Collider>()) {
    collider->SetEnabled(enabled);
  }
}

void DoughContainer::StartInteract() {
  if (platform::Camera* camera = _renderTextureCamera.Get()) camera->SetEnabled(true);
}

void DoughContainer::StopInteract() {
  if (platform::Camera* camera = _renderTextureCamera.Get()) camera->SetEnabled(false);
}

// Maps the fill linearly to animation time: with a duration of 2 s, a fill of 0.25 shows the state
// at 0.5 s. The value is not clamped here.
void DoughContainer::SetBakeFillAmount(float fillAmount) {
  if (MTweens::MTweenAnimation* bake = bakePieAnimation.Get()) {
    bake->SetTime(bake->Duration() * fillAmount);
  }
}

// Switches the trigger off and on again so that bodies already lying inside are reported as
// entering. Step 0 subscribes and activates it, step 1 leaves physics time to report, and step 2
// shuts everything down. A second call cancels a pass still under way.
void DoughContainer::PreparePie() {
  TriggerHandler* trigger = DetectObjectsTriggerHandler();
  if (!trigger) return;
  trigger->GetGameObject().SetActive(false);
  _preparePieWatch.Dispose();
  _preparePieEnter.Dispose();
  // The counter is shared, so it keeps counting even if the timer copies the lambda.
  auto step = std::make_shared<int>(0);
  platform::Handle<TriggerHandler> triggerHandle = trigger;
  _preparePieWatch = platform::Timers::EveryPhysicsStep(this, [this, step, triggerHandle] {
    TriggerHandler* t = triggerHandle.Get();
    const int now = (*step)++;
    if (!t) {
      _preparePieWatch.Dispose();
      return;
    }
    if (now == 0) {
      // Subscribed before activation, so that no enter event is missed.
      _preparePieEnter = t->OnContactEnterEvent().Subscribe(
          [this](TriggerHandler*, platform::Collider* other) { FixOntoPie(other); });
      t->GetGameObject().SetActive(true);
    } else if (now >= 2) {
      _preparePieEnter.Dispose();
      // Clears every listener on this trigger, including those added by others.
      t->OnContactEnterEvent().RemoveAll();
      t->GetGameObject().SetActive(false);
      _preparePieWatch.Dispose();
    }
  });
}

void DoughContainer::FixOntoPie(platform::Collider* other) {
  platform::Rigidbody* body = other ? other->AttachedRigidbody() : nullptr;
  Cuttable* p = pie.Get();
  // Skipping kinematic bodies also handles a body with several colliders, whose second contact
  // finds it already fixed.
  if (!body || body->IsKinematic() || !p) return;
  body->SetIsKinematic(true);
  body->GetTransform().SetParent(&p->GetTransform(), true);
}

// The routine runs on the stage and works from its own copies of the handle and duration, so it
// does not use this container.
void DoughContainer::RemoveDough(LevelStage* levelStage) {
  if (!levelStage || !_gridGenerator.Get()) return;
  (void)levelStage->StartRoutine(RemoveDoughRoutine(_gridGenerator, doughRemoveDuration));
}

platform::Routine DoughContainer::RemoveDoughRoutine(platform::Handle<GridGenerator> generator,
                                                     float duration) {
  GridGenerator* g = generator.Get();
  if (!g) co_return;
  const Vector3 start = g->GetTransform().LocalScale();
  // Only the height shrinks: a scale of (2, 1, 2) goes to (2, 0, 2), and the grid is then switched
  // off.
  const Vector3 target(start.x, 0.0f, start.z);
  float timer = 0.0f;
  while (timer < duration) {
    if (GridGenerator* live = generator.Get()) {
      live->GetTransform().SetLocalScale(Vector3::Lerp(start, target, timer / duration));
    }
    co_await platform::WaitForNextFrame();
    timer += platform::Time::DeltaTime();
  }
  if (GridGenerator* live = generator.Get()) {
    live->GetTransform().SetLocalScale(target);
    live->GetGameObject().SetActive(false);
  }
}

void DoughContainer::UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) {
  const platform::Transform* landing = target ? target->UnloadContainerTransform() : nullptr;
  Cuttable* p = pie.Get();
  if (GridGenerator* g = _gridGenerator.Get()) g->GetGameObject().SetActive(false);
  // The callback runs on failure too, so the caller's sequence goes on. The dough grid is hidden
  // by then either way.
  if (!landing || !p) {
    platform::LogError(GetGameObject().Name(), ": no pie or no place to put it; nothing flies");
    if (onFinishCallback) onFinishCallback();
    return;
  }
  const Vector3 up(0, moveOutPieHeight, 0);
  const Vector3 p0 = p->GetTransform().Position();
  const Vector3 p3 = landing->Position();
  _flightRoutine.Stop();
  // The inner control points sit moveOutPieHeight above the ends, so the pie rises, crosses over
  // and comes down. For a height of 2 and ends at y = 0, the middle of the flight is at y = 1.5.
  _flightRoutine = StartRoutine(PieFlightRoutine(
      p0, p0 + up, p3 + up, p3, target->CurrentTransform(), std::move(onFinishCallback)));
}

platform::Routine DoughContainer::PieFlightRoutine(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                                                   platform::Handle<platform::Transform> landOn,
                                                   Callback onFinishCallback) {
  float timer = 0.0f;
  while (timer < moveOutPieDuration) {
    if (Cuttable* p = pie.Get()) {
      p->GetTransform().SetPosition(Bezier::GetPoint(p0, p1, p2, p3, timer / moveOutPieDuration));
    }
    co_await platform::WaitForNextFrame();
    timer += platform::Time::DeltaTime();
  }
  if (Cuttable* p = pie.Get()) {
    // Frame times seldom add up to the exact duration, so the end point is set explicitly.
    p->GetTransform().SetPosition(Bezier::GetPoint(p0, p1, p2, p3, 1.0f));
    SetPieCollider(true);
    if (platform::Transform* parent = landOn.Get()) p->GetTransform().SetParent(parent, true);
    if (platform::Rigidbody* body = p->GetGameObject().GetComponent<platform::Rigidbody>()) {
      // Lets the pie carry on in the direction it arrived. The curve's derivative at its end is 3
      // * (p3 - p2), which points straight down, here (0, -6, 0) for a height of 2.
      body->SetVelocity(GetBezierVelocity({p0, p1, p2, p3}));
    }
  }
  // Called even if the pie was destroyed in flight, so the stage is not left waiting.
  if (onFinishCallback) onFinishCallback();
}

Vector3 DoughContainer::GetBezierVelocity(const std::vector<Vector3>& points) const {
  if (points.size() < 4) return Vector3::Zero;
  const Vector3 d = Bezier::GetFirstDerivative(points[0], points[1], points[2], points[3], 1.0f);
  // Subtracting the container's position cancels the translation, leaving the derivative with just
  // the container's rotation and scale applied.
  return GetTransform().TransformPoint(d) - GetTransform().Position();
}
