/*
 * Writes an interpolated position, rotation or scale to a transform whenever the base class hands
 * over a factor. Creation fills in a target where none was set, and nothing is written when the
 * target is gone at update time. The static starters share one order: read any current value they
 * need, fetch or add the tween component, set target and ends, and only then call SetEndState, so
 * that whatever it applies uses the new ends. A starter reuses the component it finds, so a second
 * call on the same object redirects the first tween.
 */
#include "foundation/tween/mbtween_transform.h"

#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"

namespace {

// Keeps a target that is already set, so a tween can sit on one object and drive another.
void DefaultToOwn(platform::Handle<platform::Transform>& target, platform::Component& self) {
  if (!target) target = &self.GetTransform();
}

}  // namespace

// Position.

void MBTweenPosition::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenPosition::UpdateTweenWithFactor(float factor) {
  if (platform::Transform* t = target.Get()) {
    // Unclamped: from x = 0 to x = 10, a factor of 1.2 puts the transform at 12.
    t->SetLocalPosition(platform::Vector3::LerpUnclamped(startPosition, endPosition, factor));
  }
}

MBTweenPosition* MBTweenPosition::MoveTo(platform::Transform& transform,
                                         const platform::Vector3& position, float duration) {
  // Captured before the component is fetched or added, so creation work cannot alter the starting
  // point.
  const platform::Vector3 from = transform.LocalPosition();
  auto* tween = detail::GetOrAddTween<MBTweenPosition>(transform.GetGameObject());
  // Needed for a reused tween, whose target may have been pointed at another object.
  tween->target = &transform;
  tween->startPosition = from;
  tween->endPosition = position;
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenPositionGlobal::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenPositionGlobal::UpdateTweenWithFactor(float factor) {
  // Computed outside the target check because OnUpdateValue receives the position even when the
  // target no longer exists.
  const platform::Vector3 p = platform::Vector3::LerpUnclamped(startPosition, endPosition, factor);
  if (platform::Transform* t = target.Get()) t->SetPosition(p);
  // Runs after the write, so a listener that reads the target sees the new position.
  if (OnUpdateValue) OnUpdateValue(p);
}

MBTweenPositionGlobal* MBTweenPositionGlobal::MoveTo(platform::Transform& transform,
                                                     const platform::Vector3& position,
                                                     float duration) {
  const platform::Vector3 from = transform.Position();
  auto* tween = detail::GetOrAddTween<MBTweenPositionGlobal>(transform.GetGameObject());
  tween->target = &transform;
  tween->startPosition = from;
  tween->endPosition = position;
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenPositionTransform::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

// All three handles go through the map; one left out would still point at the transform the source
// tween used.
void MBTweenPositionTransform::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(startTransform);
  map.RemapInPlace(finishTransform);
  map.RemapInPlace(target);
}

// The end points are read again on every update, so the path follows them if they move. If any of
// the three transforms is gone, the target stays where it was.
void MBTweenPositionTransform::UpdateTweenWithFactor(float factor) {
  platform::Transform* t = target.Get();
  platform::Transform* from = startTransform.Get();
  platform::Transform* to = finishTransform.Get();
  if (t && from && to) {
    t->SetPosition(platform::Vector3::Lerp(from->Position(), to->Position(), factor));
  }
}

MBTweenPositionTransform* MBTweenPositionTransform::Move(platform::GameObject& object,
                                                         platform::Transform& from,
                                                         platform::Transform& to, float duration) {
  auto* tween = detail::GetOrAddTween<MBTweenPositionTransform>(object);
  tween->target = &object.GetTransform();
  tween->startTransform = &from;
  tween->finishTransform = &to;
  tween->SetEndState(0.0f, duration);
  return tween;
}

// Rotation.

void MBTweenRotation::OnCreate() {
  // The target is filled before the base creation runs, the reverse of the other tweens here, so
  // anything the base applies at creation can already reach it.
  DefaultToOwn(target, *this);
  MBTweenBase::OnCreate();
}

void MBTweenRotation::UpdateTweenWithFactor(float factor) {
  if (platform::Transform* t = target.Get()) {
    // Blends two orientations, not the angles themselves. Whole turns in the angles carry no
    // meaning here: 0 and 360 degrees describe the same orientation.
    t->SetLocalRotation(platform::Quaternion::Lerp(platform::Quaternion::Euler(startRotation),
                                                   platform::Quaternion::Euler(endRotation),
                                                   factor));
  }
}

MBTweenRotation* MBTweenRotation::RotateTo(platform::Transform& transform,
                                           const platform::Vector3& euler, float duration) {
  const platform::Vector3 from = transform.LocalEulerAngles();
  auto* tween = detail::GetOrAddTween<MBTweenRotation>(transform.GetGameObject());
  tween->target = &transform;
  tween->startRotation = from;
  tween->endRotation = euler;
  tween->SetEndState(0.0f, duration);
  return tween;
}

void MBTweenRotationEulers::OnCreate() {
  MBTweenBase::OnCreate();
  DefaultToOwn(target, *this);
}

void MBTweenRotationEulers::UpdateTweenWithFactor(float factor) {
  if (platform::Transform* t = target.Get()) {
    // Slerp treats the three angles as one vector and swings it along an arc, so the angles do not
    // change linearly. Halfway from (90, 0, 0) to (0, 90, 0) is about (63.6, 63.6, 0), where a
    // linear blend would give (45, 45, 0).
    t->SetLocalRotation(
        platform::Quaternion::Euler(platform::Vector3::Slerp(startRotation, endRotation, factor)));
  }
}

MBTweenRotationEulers* MBTweenRotationEulers::RotateTo(platform::Transform& transform,
                                                       const platform::Vector3& euler,
                                                       float duration) {
  const platform::Vector3 from = transform.LocalEulerAngles();
  auto* tween = detail::GetOrAddTween<MBTweenRotationEulers>(transform.GetGameObject());
  tween->target = &transform;
  tween->startRotation = from;
  tween->endRotation = euler;
  tween->SetEndState(0.0f, duration);
  return tween;
}

// Scale.

void MBTweenScale::OnCreate() {
  MBTweenBase::OnCreate();
  // A default is chosen only when both targets are empty, and a RectTransform on the object is
  // preferred to its plain transform.
  if (!target && !uiTarget) {
    uiTarget = GetComponent<platform::RectTransform>();
    if (!uiTarget) target = &GetTransform();
  }
}

void MBTweenScale::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(target);
  map.RemapInPlace(uiTarget);
}

void MBTweenScale::UpdateTweenWithFactor(float factor) {
  platform::Transform* t = target.Get();
  // target takes precedence; uiTarget is consulted only when target yields nothing. ScaleTo can
  // therefore set target alone, even if creation has filled uiTarget.
  if (t == nullptr) {
    platform::RectTransform* rect = uiTarget.Get();
    t = rect ? &rect->GetTransform() : nullptr;
  }
  if (t) t->SetLocalScale(platform::Vector3::LerpUnclamped(startScale, endScale, factor));
}

MBTweenScale* MBTweenScale::ScaleTo(platform::Transform& transform, const platform::Vector3& scale,
                                    float duration, float delay) {
  const platform::Vector3 from = transform.LocalScale();
  auto* tween = detail::GetOrAddTween<MBTweenScale>(transform.GetGameObject());
  tween->target = &transform;
  tween->startScale = from;
  tween->endScale = scale;
  // Cleared before SetEndState, so listeners left on a reused tween do not hear about this run.
  // Callers have to attach their own after ScaleTo returns.
  tween->OnEndStateSet = platform::Event<>();
  tween->OnBeginStateSet = platform::Event<>();
  tween->SetEndState(delay, duration);
  return tween;
}
