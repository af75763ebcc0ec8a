// The cut that screen-swipe cutters (SwipeCut, Cutter) make along one screen segment.
//
// Rays are cast from the camera through raycastCount evenly spaced points of the segment, the
// end point itself excluded; each hit cuttable is cut once, by the plane through its first hit
// that holds the swipe and that ray.
#pragma once

#include <vector>

#include "platform/math/plane.h"
#include "platform/math/vector2.h"
#include "platform/scene/handle.h"

class Cuttable;
namespace platform {
class Camera;
}

struct SwipeCutInfo {
  platform::Plane plane;
  platform::Handle<::Cuttable> cuttable;
};

// One record per cuttable hit along the segment from `start` to `end` (screen points), in ray
// order, the first hit of each cuttable kept.
std::vector<SwipeCutInfo> FindSwipeCuts(const platform::Camera& camera, platform::Vector2 start,
                                        platform::Vector2 end, int raycastCount);
