// Tuning of a camera glide: linear speed (distance units per second) and angular speed (degrees
// per second), each with its easing curve (default the S-curve 3t^2 - 2t^3).
#pragma once

#include "platform/math/animation_curve.h"

struct CameraTranslateSettings {
  float velocity = 0.1f;
  platform::AnimationCurve velocityCurve = platform::AnimationCurve::DefaultEaseInOut();
  float angularVelocity = 0.1f;
  platform::AnimationCurve angularVelocityCurve = platform::AnimationCurve::DefaultEaseInOut();
};
