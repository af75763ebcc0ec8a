/*
 * Pulls each dynamic body touching the trigger toward a plane, working out a fresh target on every
 * contact step and handing it to the shared position controller.
 */
#include "foundation/util/force_area.h"

#include <cmath>

#include "foundation/util/common_utility.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

void ForceArea::OnCreate() { _cachedBoxCollider = GetComponent<platform::BoxCollider>(); }

void ForceArea::RemapReferences(const platform::CloneMap& map) { map.RemapInPlace(toTransform); }

void ForceArea::OnContactStay(platform::Collider* other) {
  if (!other) return;
  platform::Rigidbody* body = other->AttachedRigidbody();
  platform::Transform* target = toTransform.Get();
  if (!body || body->IsKinematic() || !target) return;
  const platform::Vector3 forward = target->Forward();
  _plane.SetNormalAndPosition(forward, target->Position());
  const platform::Vector3 position = other->GetTransform().Position();
  const float d1 = _plane.GetDistanceToPoint(position);
  // Moving against the normal finds the face on that side. A 0.2 box centred 0.8 above the plane
  // gives d1 = 0.8, a closest point at 0.7 and a target height of 0.8 - 0.7 = 0.1.
  const platform::Vector3 probe = position - forward * std::fabs(d1);
  const platform::Vector3 closest = other->ClosestPoint(probe);
  const float d2 = _plane.GetDistanceToPoint(closest);
  CommonUtility::MovePDControllerBody(position - forward * d2, platform::Vector3(), frequency,
                                      damping, body);
}
