/*
 * Advances a critically damped spring by one closed-form step; the caller carries the velocity
 * between calls.
 */
#include "platform/math/mathf.h"

namespace platform {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // Negated so that a NaN deltaTime also returns here, with the velocity untouched.
  if (!(deltaTime > 0.0f)) return current;  // no time passed: nothing moves
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // With maxSpeed 10 and smoothTime 0.5, a gap of 20 is cut to 5, so the spring chases a nearer
  // target.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    // Also reached when current already equals the target; the velocity becomes 0.
    output = originalTarget;
    currentVelocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

}  // namespace platform
