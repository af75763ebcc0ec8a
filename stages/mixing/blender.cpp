/*
 * Tracks the pieces in the blender's trigger, blends them and pours the result into another
 * utensil. Blending runs either between StartBlend and StopBlend, driven by a per-frame
 * subscription, or as one timed coroutine; both share the swirl force and a listener on the liquid
 * that shrinks entering pieces, and that listener stays until the blend's end clears it. A pour is
 * a chain of listeners: the liquid's unload start copies the colour and, after a delay, begins a
 * per-frame fill driven by the tilt angle, and its unload finish reports back and winds the stream
 * down. Removal disposes both per-frame subscriptions.
 */
#include "stages/mixing/blender.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/util/object_scaler.h"
#include "game/live_cuttables.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "stages/pan/pan_controller.h"
#include "stages/serving/drag_ramp.h"

// Copies the settings only: the counted pieces, their volume, the kept callback and the running
// subscriptions start empty in the copy. The handles copied here still name the source's
// components until RemapReferences redirects them.
Blender::Blender(const Blender& other)
    : TablewareContainer(other),
      animationEventController(other.animationEventController),
      animator(other.animator),
      workAnimation(other.workAnimation),
      eventTween(other.eventTween),
      blendEffect(other.blendEffect),
      blendAnimation(other.blendAnimation),
      objectsDrag(other.objectsDrag),
      objectsAngularDrag(other.objectsAngularDrag),
      changeDragCurve(other.changeDragCurve),
      changeDragDuration(other.changeDragDuration),
      liquidController(other.liquidController),
      liquidTriggerHandler(other.liquidTriggerHandler),
      blendVolumeSpeed(other.blendVolumeSpeed),
      unloadingLiquidDropDelay(other.unloadingLiquidDropDelay),
      volumeMult(other.volumeMult),
      correctSpaceFactor(other.correctSpaceFactor),
      correctSpaceTargerFillFactor(other.correctSpaceTargerFillFactor),
      changeColorTween(other.changeColorTween),
      correctSpaceMin(other.correctSpaceMin),
      correctSpaceMax(other.correctSpaceMax),
      scaleFactor(other.scaleFactor),
      blendTransform(other.blendTransform),
      blendForce(other.blendForce) {}

// Each handle field of this class needs a line here as well as in the copy constructor. Without
// it, a clone would go on driving the source blender's tween, trigger or liquid.
void Blender::RemapReferences(const platform::CloneMap& map) {
  TablewareContainer::RemapReferences(map);
  map.RemapInPlace(animationEventController);
  map.RemapInPlace(animator);
  map.RemapInPlace(workAnimation);
  map.RemapInPlace(eventTween);
  map.RemapInPlace(blendEffect);
  map.RemapInPlace(blendAnimation);
  map.RemapInPlace(liquidController);
  map.RemapInPlace(liquidTriggerHandler);
  map.RemapInPlace(changeColorTween);
  map.RemapInPlace(correctSpaceMin);
  map.RemapInPlace(correctSpaceMax);
  map.RemapInPlace(blendTransform);
}

void Blender::OnCreate() {
  TablewareContainer::OnCreate();
  if (MTweens::MTween* tween = changeColorTween.Get()) tween->SetBeginState();
  SetState(TablewareContainerState::Free);
  if (TriggerHandler* trigger = liquidTriggerHandler.Get()) {
    trigger->OnContactEnterEvent().Add(
        *this, [this](TriggerHandler*, platform::Collider* c) { OnVolumeEnter(c); });
    trigger->OnContactExitEvent().Add(
        *this, [this](TriggerHandler*, platform::Collider* c) { OnVolumeExit(c); });
  }
  if (AnimationEventController* events = animationEventController.Get()) {
    events->AnimationEvent().Add(*this,
                                 [this](const std::string& text) { OnAnimationEventText(text); });
  }
}

// Clears the whole listener lists of the trigger and the animation events, not just the entries
// added in OnCreate, and ends the per-frame work before the base class tears down.
void Blender::OnRemove() {
  if (TriggerHandler* trigger = liquidTriggerHandler.Get()) {
    trigger->OnContactEnterEvent().RemoveAll();
    trigger->OnContactExitEvent().RemoveAll();
  }
  if (AnimationEventController* events = animationEventController.Get()) {
    events->AnimationEvent().RemoveAll();
  }
  _swirl.Dispose();
  _pour.Dispose();
  TablewareContainer::OnRemove();
}

std::vector<Cuttable*> Blender::Cuttables() const {
  std::vector<Cuttable*> out;
  for (const platform::Handle<Cuttable>& h : _cuttables) {
    // A piece may be destroyed while still listed; its handle then yields null and it is skipped,
    // so the result can be shorter than the stored list.
    if (Cuttable* c = h.Get()) out.push_back(c);
  }
  return out;
}

// Counts a piece once, on its first enter. Kinematic bodies are ignored, and the Cuttable must sit
// on the collider's own object, since the body's object is not searched.
void Blender::OnVolumeEnter(platform::Collider* collider) {
  platform::Rigidbody* body = collider ? collider->AttachedRigidbody() : nullptr;
  if (!body || body->IsKinematic()) return;
  Cuttable* piece = collider->GetGameObject().GetComponent<Cuttable>();
  if (!piece) return;
  for (const platform::Handle<Cuttable>& h : _cuttables) {
    if (h.Get() == piece) return;
  }
  _cuttables.emplace_back(piece);
  // The sum is kept unscaled and IngredientsVolume applies volumeMult on reading: volumes 0.2 and
  // 0.3 with a multiplier of 1.5 read as 0.75.
  _ingredientsVolume += piece->Volume();
}

void Blender::OnVolumeExit(platform::Collider* collider) {
  platform::Rigidbody* body = collider ? collider->AttachedRigidbody() : nullptr;
  if (!body || body->IsKinematic()) return;
  Cuttable* piece = collider->GetGameObject().GetComponent<Cuttable>();
  if (!piece) return;
  const auto it =
      std::find_if(_cuttables.begin(), _cuttables.end(),
                   [piece](const platform::Handle<Cuttable>& h) { return h.Get() == piece; });
  // Only a listed piece is subtracted, so an exit without a counted enter cannot push the volume
  // below what is inside.
  if (it == _cuttables.end()) return;
  _cuttables.erase(it);
  _ingredientsVolume -= piece->Volume();
}

// Stores the band and moves its two markers to match. scaleFactor affects only the marker heights:
// a band of 0.4..0.6 with a factor of 1.2 puts them at 0.48 and 0.72, while IsFillCorrect still
// compares with 0.4 and 0.6.
void Blender::SetCorrectSpaceFactor(const MinMaxFloat& newCorrectSpaceFactor) {
  correctSpaceFactor = newCorrectSpaceFactor;
  if (platform::Transform* low = correctSpaceMin.Get()) {
    low->SetLocalPosition({0.0f, correctSpaceFactor.min * scaleFactor, 0.0f});
  }
  if (platform::Transform* high = correctSpaceMax.Get()) {
    high->SetLocalPosition({0.0f, correctSpaceFactor.max * scaleFactor, 0.0f});
  }
}

void Blender::PlayInCorrectSpaceAnimation() {
  if (MTweens::MTween* tween = changeColorTween.Get()) tween->PlayForward();
}

void Blender::PlayOutCorrectSpaceAnimation() {
  if (MTweens::MTween* tween = changeColorTween.Get()) tween->PlayBackward();
}

void Blender::SetObjectsDrag() {
  _changeDragRoutine.Stop();
  for (const LiveCuttable& cuttable : LiveCuttables::List()) {
    _changeDragRoutine = StartRoutine(DragRamp::RampBody(cuttable.body, objectsDrag.Random(),
                                                         objectsAngularDrag.Random(),
                                                         changeDragDuration, changeDragCurve));
  }
}

// Splits the visible mesh from the object that holds the body, so ShrinkOnEnter can scale the
// child while the object's own transform keeps its size.
platform::Transform* Blender::PrepareForBlending(platform::GameObject& oldMeshObject) {
  auto* renderer = oldMeshObject.GetComponent<platform::MeshRenderer>();
  auto* filter = oldMeshObject.GetComponent<platform::MeshFilter>();
  if (!renderer || !filter) return nullptr;
  platform::GameObject* child = platform::GameObject::Create("Mesh", &oldMeshObject.GetTransform());
  // With a reset local transform the child lies exactly over the old mesh, so the swap does not
  // show as a jump.
  child->GetTransform().ResetLocal();
  child->AddComponent<platform::MeshRenderer>()->SetSharedMaterials(renderer->SharedMaterials());
  child->AddComponent<platform::MeshFilter>()->SetSharedMesh(filter->SharedMesh());
  // The old components go only after their materials and mesh have been handed to the child.
  platform::Destroy(renderer);
  platform::Destroy(filter);
  return &child->GetTransform();
}

void Blender::ShrinkOnEnter(float duration) {
  ::LiquidController* liquid = liquidController.Get();
  if (!liquid) return;
  // The duration is captured by value because the listener outlives this call. StopBlend and the
  // end of WorkRoutine remove it; until then pieces entering the liquid keep shrinking.
  liquid->OnCuttableEnter().Add(*this, [this, duration](Cuttable* piece) {
    if (!piece) return;
    platform::GameObject& object = piece->GetGameObject();
    ObjectScaler* scaler = object.GetComponent<ObjectScaler>();
    if (!scaler) scaler = object.AddComponent<ObjectScaler>();
    if (platform::Transform* mesh = PrepareForBlending(object)) {
      scaler->ScaleAndDestroy(mesh, 0.0f, duration);
    }
  });
}

// Pushes each piece in the liquid sideways around the vertical axis through centre. A piece
// straight above or below centre gets no push, because its direction is parallel to up and the
// cross product is zero.
void Blender::Swirl(const platform::Vector3& centre) {
  ::LiquidController* liquid = liquidController.Get();
  if (!liquid) return;
  const float dt = platform::Time::DeltaTime();
  for (Cuttable* piece : liquid->Cuttables()) {
    platform::Rigidbody* body = piece->GetComponent<platform::Rigidbody>();
    if (!body) continue;
    const platform::Vector3 dir = (piece->GetTransform().Position() - centre).Normalized();
    // For a piece at direction (1, 0, 0) the cross product with up is (0, 0, 1), a tangent to the
    // circle. Multiplying by mass gives heavy and light pieces the same acceleration: mass 2,
    // force 200 and a frame of 0.02 s give 8.
    body->AddForce(platform::Vector3::Cross(dir, platform::Vector3::Up) * body->Mass() *
                   blendForce * dt);
  }
}

void Blender::StartBlend() {
  if (MTweens::MTween* tween = blendAnimation.Get()) tween->PlayForward();
  if (MTweens::MTweenAnimation* work = workAnimation.Get()) work->PlayForward();
  if (platform::ParticleSystem* effect = blendEffect.Get()) effect->Play();
  ShrinkOnEnter(0.5f);
  // The centre is read once and captured, so the swirl keeps this point even if the blender moves
  // while blending.
  const platform::Vector3 centre =
      blendTransform.Get() ? blendTransform.Get()->Position() : GetTransform().Position();
  // Ending an earlier swirl first keeps a second StartBlend from leaving two forces running at
  // once.
  _swirl.Dispose();
  _swirl = platform::Timers::EveryFrame(this, [this, centre] { Swirl(centre); });
  _isBlending = true;
}

void Blender::StopBlend() {
  if (MTweens::MTween* tween = blendAnimation.Get()) tween->Stop();
  if (platform::ParticleSystem* effect = blendEffect.Get()) effect->Stop();
  if (::LiquidController* liquid = liquidController.Get()) liquid->OnCuttableEnter().RemoveAll();
  if (MTweens::MTweenAnimation* work = workAnimation.Get()) {
    const float length = work->Duration();
    // Folds the time into one pass so that the rewind does not replay earlier loops: 5.3 with a
    // length of 2.0 becomes 1.3. The length check matters because fmod by zero gives NaN.
    if (length > 0.0f) work->SetTime(std::fmod(work->CurrentTime(), length));
    work->PlayBackward();
  }
  _swirl.Dispose();
  _isBlending = false;
}

float Blender::RelativePourFill(const ::LiquidController& receiver) const {
  const ::LiquidController* own = liquidController.Get();
  const float level = own ? own->FillAmount() : 0.0f;
  const float reference = correctSpaceFactor.Lerp(correctSpaceTargerFillFactor);
  const float share = reference > 0.0f ? platform::Mathf::Clamp01(level / reference) : 1.0f;
  return share * receiver.MaxFillAmount().max;
}

float Blender::PourProgress(float angle, float startAngle, float finishAngle) {
  const float span = finishAngle - startAngle;
  // Written as a negated comparison so that a NaN span also ends as a full pour. Otherwise a tilt
  // of 60 between 30 and 90 gives 0.5.
  if (!(span > 1e-4f)) return 1.0f;
  return platform::Mathf::Clamp01((angle - startAngle) / span);
}

// Starts the unload animation and arms the pour. Completion can arrive from the event tween, from
// the liquid's unload finish or from RemoveBack, and the first two listeners remove themselves
// when they fire.
void Blender::UnloadCookedObjects(ITablewareContainer* target, Callback onFinishCallback) {
  // This copy is for RemoveBack and must be taken before the parameter is moved from on the next
  // statement.
  _onUnloadFinishCallback = onFinishCallback;
  // Every path below may call back; the receiving utensil acts on the first call only.
  auto callback = std::make_shared<Callback>(std::move(onFinishCallback));
  if (MTweens::MTween* tween = eventTween.Get()) {
    platform::Handle<MTweens::MTween> handle(tween);
    tween->OnSetEndState().Add(*this, [handle, callback] {
      if (MTweens::MTween* live = handle.Get()) live->OnSetEndState().RemoveAll();
      if (*callback) (*callback)();
    });
  }
  if (platform::Animator* a = animator.Get()) a->SetTrigger(UNLOAD_TRIGGER);

  auto* receiver = dynamic_cast<ILiquidContainer*>(target);
  ::LiquidController* other = receiver ? receiver->LiquidController() : nullptr;
  ::LiquidController* own = liquidController.Get();
  // Without a liquid on both sides there is nothing to pour, and a null target ends here too. The
  // animation has already been triggered, so the tween and RemoveBack can still report completion.
  if (!other || !own) return;
  // The listeners and timers below run over later frames, when either utensil may be gone, so they
  // hold handles and look them up again each time.
  platform::Handle<Blender> self(this);
  platform::Handle<::LiquidController> otherHandle(other);
  platform::Handle<::LiquidController> ownHandle(own);

  own->OnUnloadStart().Add(*this, [self, otherHandle, ownHandle] {
    Blender* blender = self.Get();
    ::LiquidController* o = otherHandle.Get();
    ::LiquidController* mine = ownHandle.Get();
    if (mine) mine->OnUnloadStart().RemoveAll();
    if (!blender || !o || !mine) return;
    o->SetColor(mine->LiquidColor());
    o->SetTransparency(mine->LiquidTransparency());
    ::LiquidController::SetParticleColor(o->LoadingLiquidEffect(), mine->LiquidColor(),
                                         mine->LiquidTransparency());
    // The goal is fixed when the unload starts, so later changes of the blender's level during the
    // pour do not move it.
    const float relativeFill = blender->RelativePourFill(*o);
    blender->Track(platform::Timers::Once(
        blender, blender->unloadingLiquidDropDelay, [self, otherHandle, ownHandle, relativeFill] {
          Blender* b = self.Get();
          ::LiquidController* target = otherHandle.Get();
          ::LiquidController* source = ownHandle.Get();
          if (!b || !target || !source) return;
          // Read after the delay, so progress begins at zero from the tilt reached by then and not
          // from the upright position.
          const float startAngle = source->RotateAngle();
          const float finishAngle = source->UnloadedAngle();
          target->PlayLoadingEffect();
          b->_pour.Dispose();
          b->_pour = platform::Timers::EveryFrame(
              b, [otherHandle, ownHandle, relativeFill, startAngle, finishAngle] {
                ::LiquidController* t = otherHandle.Get();
                ::LiquidController* s = ownHandle.Get();
                if (!t || !s) return;
                // The fill is recomputed from the current angle, not accumulated, so it follows
                // the tilt at any frame rate. With a goal of 0.4, a start of 20 and a finish of
                // 80, an angle of 50 gives 0.2.
                t->SetFillAmount(relativeFill *
                                 PourProgress(s->RotateAngle(), startAngle, finishAngle));
              });
        }));
  });
  own->OnUnloadFinish().Add(*this, [self, otherHandle, ownHandle, callback] {
    if (::LiquidController* mine = ownHandle.Get()) mine->OnUnloadFinish().RemoveAll();
    // Called before the blender is looked up, so completion is reported even if the blender has
    // been destroyed.
    if (*callback) (*callback)();
    Blender* blender = self.Get();
    if (!blender) return;
    blender->Track(
        platform::Timers::Once(blender, blender->unloadingLiquidDropDelay, [self, otherHandle] {
          if (::LiquidController* t = otherHandle.Get()) t->StopLoadingEffect();
          Blender* b = self.Get();
          if (!b) return;
          // One more frame of filling, then the pour stream ends.
          b->Track(platform::Timers::NextFrame(b, [self] {
            if (Blender* live = self.Get()) live->_pour.Dispose();
          }));
        }));
  });
}

void Blender::RemoveBack() {
  if (_onUnloadFinishCallback) {
    // Calling through a local copy keeps the callable alive if the callback itself starts another
    // unload and replaces the member.
    Callback callback = _onUnloadFinishCallback;
    callback();
  }
  if (!_movesAfterUnload) return;
  TranslateTo(GetTransform().Position() + RemoveOffset(), TransformType::Unload,
              RemoveTranslateSettings(), nullptr);
}

void Blender::OnAnimationEventText(const std::string& text) {
  if (text == UNLOAD_FINISH_EVENT) RemoveBack();
}

void Blender::StartWorking(Callback onFinishCallback) {
  StartRoutine(WorkRoutine(std::move(onFinishCallback)));
}

// The callback is taken by value because a coroutine keeps its parameters in its own frame, where
// it survives the waits.
platform::Routine Blender::WorkRoutine(Callback onFinishCallback) {
  if (MTweens::MTween* tween = blendAnimation.Get()) tween->PlayForward();
  if (MTweens::MTweenAnimation* work = workAnimation.Get()) work->PlayForward();
  if (platform::ParticleSystem* effect = blendEffect.Get()) effect->Play();
  ::LiquidController* liquid = liquidController.Get();
  // An ingredient volume of 0.3 at a speed of 0.1 takes 3 seconds. A speed of zero or less gives
  // no duration, and the work finishes at once.
  const float duration = blendVolumeSpeed > 0.0f ? IngredientsVolume() / blendVolumeSpeed : 0.0f;
  float resultFill = 0.0f;
  if (liquid && liquid->CylinderVolume() > 0.0f) {
    // The fill is the ingredients' share of the cylinder, capped at one: volume 0.3 in a cylinder
    // of 0.6 with a largest fill of 0.8 ends at 0.4. It stays 0 without a usable cylinder volume.
    resultFill = liquid->MaxFillAmount().max *
                 platform::Mathf::Clamp01(IngredientsVolume() / liquid->CylinderVolume());
  }
  const platform::Vector3 centre =
      blendTransform.Get() ? blendTransform.Get()->Position() : GetTransform().Position();
  ShrinkOnEnter(duration * 0.5f);
  platform::Handle<::LiquidController> liquidHandle(liquid);
  float timer = 0.0f;
  while (true) {
    timer += platform::Time::DeltaTime();
    // The time is advanced before this test, so a zero duration leaves on the first pass and the
    // division by duration below is never reached with zero.
    if (!(timer < duration)) break;
    if (::LiquidController* l = liquidHandle.Get()) {
      l->SetFillAmount(resultFill * timer / duration);
      ::LiquidController::SetParticleColor(blendEffect.Get(), l->LiquidColor(),
                                           l->LiquidTransparency());
    }
    Swirl(centre);
    co_await platform::WaitForNextFrame();
  }
  if (::LiquidController* l = liquidHandle.Get()) {
    // The loop stops before its ratio reaches one, so the exact final level is set here.
    l->SetFillAmount(resultFill);
    l->OnCuttableEnter().RemoveAll();
  }
  if (MTweens::MTween* tween = blendAnimation.Get()) tween->Stop();
  if (platform::ParticleSystem* effect = blendEffect.Get()) effect->Stop();
  if (MTweens::MTweenAnimation* work = workAnimation.Get()) work->Stop();
  if (onFinishCallback) onFinishCallback();
}

// Both ends of the band count as correct, and the fill is compared directly, without the marker
// scale.
bool Blender::IsFillCorrect() const {
  const ::LiquidController* liquid = liquidController.Get();
  if (!liquid) return false;
  const float fill = liquid->FillAmount();
  return correctSpaceFactor.min <= fill && fill <= correctSpaceFactor.max;
}
