// Internal to platform/physics: convex hull shapes with face data for contact clipping.
//
// Builds what btConvexHullShape::optimizeConvexHull + initializePolyhedralFeatures would (the
// same points, faces and planes), without Bullet's quadratic edge search and stepped inner-box
// search. Faces let flat faces rest with full contact patches. Null when the points span no
// volume (fewer than four hull vertices or faces); Bullet's own path then handles the flat case.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/math/vector3.h"

namespace platform::detail {

std::unique_ptr<btConvexHullShape> BuildHullShape(const std::vector<Vector3>& points, float margin);

}  // namespace platform::detail
