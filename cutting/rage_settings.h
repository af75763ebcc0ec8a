// RageSettings: one rage level of the knife (chop speed, push, blade yaw). An empty rotate curve
// turns linearly.
#pragma once

#include "platform/math/animation_curve.h"

struct RageSettings {
  int rageIndex = 0;  // label only
  int cutCountToNextRage = 5;
  float pushForce = 1.0f;
  // The chop's time scale is 1 / animationTime; must be above 0.
  float animationTime = 0.2f;
  float yAxisRotationAngle = 0.0f;  // degrees about the local up axis
  float rotateDuration = 0.2f;
  platform::AnimationCurve rotateCurve;
};
