/*
 * Drives rigid bodies toward a target position or rotation with proportional-derivative control.
 * Each controller call reads the body's present state and adds the resulting force or torque once,
 * so a caller repeats it every physics step. The rotation variants share PdTorque and differ in
 * how they choose gains and apply the result.
 */
#include <cmath>

#include "foundation/util/common_utility.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

using platform::Quaternion;
using platform::Rigidbody;
using platform::Vector3;

namespace {
struct Gains {
  float kp;
  float kd;
};
// Frequency 6 with damping 1 gives kp = 36 * 36 * 0.25 = 324 and kd = 4.5 * 6 = 27.
Gains GainsOf(float frequency, float damping) {
  return {(6.0f * frequency) * (6.0f * frequency) * 0.25f, 4.5f * frequency * damping};
}

// The torque of the one-gain PD controller, in world space.
Vector3 PdTorque(Quaternion desired, Quaternion current, float frequency, float damping,
                 const Rigidbody& body) {
  const Gains gains = GainsOf(frequency, damping);
  Quaternion error = desired * Quaternion::Inverse(current);
  if (error.w < 0.0f) error = Quaternion(-error.x, -error.y, -error.z, -error.w);  // short way
  float angle = 0.0f;
  Vector3 axis;
  error.ToAngleAxis(angle, axis);
  axis = axis.Normalized();
  // A non-finite angle or axis.x gives zero torque, damping included, so that it does not reach
  // the body.
  if (!std::isfinite(axis.x) || !std::isfinite(angle)) return Vector3();
  const Vector3 pidv =
      axis * (gains.kp * angle * platform::Mathf::Deg2Rad) - body.AngularVelocity() * gains.kd;
  // The inertia tensor is diagonal only in this frame, so the angular acceleration is turned into
  // it, scaled per axis and turned back to world space.
  const Quaternion frame = current * body.InertiaTensorRotation();
  const Vector3 local = Quaternion::Inverse(frame) * pidv;
  const Vector3 scaled = Vector3::Scale(local, body.InertiaTensor());
  return frame * scaled;
}
}  // namespace

void CommonUtility::MovePDControllerBody(Vector3 desiredPosition, Vector3 desiredVelocity,
                                         float frequency, float damping, Rigidbody* body) {
  if (!body) return;
  const float dt = platform::Time::FixedDeltaTime();
  const Gains gains = GainsOf(frequency, damping);
  // Shrinks both gains as the step grows, which keeps stiff settings from overshooting. Frequency
  // 10, damping 4 and dt 0.02 give kp = 900, kd = 180 and g = 1 / 4.96, about 0.2.
  const float g = 1.0f / (1.0f + gains.kd * dt + gains.kp * dt * dt);
  const float ksg = gains.kp * g;
  const float kdg = (gains.kd + gains.kp * dt) * g;
  // The mass factor makes the resulting acceleration independent of the body's mass.
  const Vector3 force =
      ((desiredPosition - body->Position()) * ksg + (desiredVelocity - body->Velocity()) * kdg) *
      body->Mass();
  body->AddForce(force);
}

void CommonUtility::RotatePDControllerBody(Quaternion desiredRotation, float frequency,
                                           float damping, Rigidbody* body) {
  if (!body) return;
  body->AddTorque(PdTorque(desiredRotation, body->Rotation(), frequency, damping, *body));
}

void CommonUtility::RotatePDControllerBody(Quaternion desiredRotation, FreqDamp roll, FreqDamp yaw,
                                           FreqDamp pitch, Rigidbody* body) {
  if (!body) return;
  const Quaternion current = body->Rotation();
  const Vector3 r = PdTorque(desiredRotation, current, roll.frequency, roll.damping, *body);
  const Vector3 y = PdTorque(desiredRotation, current, yaw.frequency, yaw.damping, *body);
  const Vector3 p = PdTorque(desiredRotation, current, pitch.frequency, pitch.damping, *body);
  // Takes one world axis from each full torque, all three computed from the same rotation.
  body->AddTorque(Vector3(r.x, y.y, p.z));
}

void CommonUtility::RotatePDControllerBodyRefreshed(Quaternion desiredRotation, float frequency,
                                                    float damping, Rigidbody* body) {
  if (!body) return;
  const Quaternion current = body->Rotation();
  body->AddTorque(PdTorque(desiredRotation, current, frequency, damping, *body));
}

void CommonUtility::RotatePDControllerBody(Quaternion desiredRotation, float frequency,
                                           float damping, Rigidbody* body, Vector3 position) {
  if (!body) return;
  AddTorqueAtPosition(body, PdTorque(desiredRotation, body->Rotation(), frequency, damping, *body),
                      position);
}

void CommonUtility::AddTorqueAtPosition(Rigidbody* body, Vector3 torque, Vector3 position) {
  if (!body) return;
  Vector3 direction = torque.Normalized();
  Vector3 t = Vector3::Up;
  Vector3::OrthoNormalize(direction, t);
  // The opposite forces cancel as a push and add up as a turn: torque (0, 0, 2) with t = (0, 1, 0)
  // gives force (-1, 0, 0), and each end contributes (0, 0, 1).
  const Vector3 force = Vector3::Cross(torque * 0.5f, t);
  body->AddForceAtPosition(force, position + t);
  body->AddForceAtPosition(-force, position - t);
}
