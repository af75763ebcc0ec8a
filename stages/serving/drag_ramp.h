// The drag ramp that settles loose food on a serving utensil: a value eased from 0 to 1 over a
// duration of scaled game time, handed to a step function once a frame.
//
// The first step runs inside StartRoutine with curve(0); each later frame adds that frame's game
// time; once the timer reaches the duration the step gets curve(1) exactly once and the ramp
// ends. A duration of 0 or less applies curve(1) at once. A step that returns false ends the
// ramp early (its body is gone).
#pragma once

#include <functional>

#include "platform/math/animation_curve.h"
#include "platform/scene/routine.h"

namespace platform {
class Rigidbody;
}

namespace DragRamp {

using Step = std::function<bool(float a)>;

platform::Routine Run(float duration, platform::AnimationCurve curve, Step step);

// Linear interpolation with t clamped to 0..1.
float Lerp(float from, float to, float t);

// Eases one body's drag and angular drag from their current values to the targets.
platform::Routine RampBody(platform::Rigidbody* body, float targetDrag, float targetAngularDrag,
                           float duration, platform::AnimationCurve curve);

}  // namespace DragRamp
