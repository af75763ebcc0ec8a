// Internal to platform/physics: convex hull shapes with face data for contact clipping.
//
// The hull is computed once from the points; its faces (nearly coplanar ones merged, so a cut
// face is one polygon) are what flat faces rest on. Null when the points span no volume
// (fewer than four hull vertices or faces).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/math/vector3.h"

namespace platform::detail {

std::unique_ptr<btConvexHullShape> BuildHullShape(const std::vector<Vector3>& points,
                                                  float margin);

}  // namespace platform::detail
