// The keyframed curve that tweens ease with (evaluated at the linear step 0..1).
#pragma once

#include "platform/math/animation_curve.h"

using EasingCurve = platform::AnimationCurve;
