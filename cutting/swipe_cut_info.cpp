/*
 * Finds the cuttables under a screen swipe by casting evenly spaced rays along it, and gives each
 * one a cutting plane through the first point where a ray met it.
 */
#include "cutting/swipe_cut_info.h"

#include <algorithm>

#include "cutting/cuttable.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

using platform::Vector2;
using platform::Vector3;

std::vector<SwipeCutInfo> FindSwipeCuts(const platform::Camera& camera, Vector2 start, Vector2 end,
                                        int raycastCount) {
  std::vector<SwipeCutInfo> cuts;
  const float nearPlane = camera.NearClipPlane();
  // Both ends are taken at near-plane depth, so their difference is the swipe as a world-space
  // direction.
  const Vector3 swipe = camera.ScreenToWorldPoint(Vector3(end.x, end.y, nearPlane)) -
                        camera.ScreenToWorldPoint(Vector3(start.x, start.y, nearPlane));
  for (int i = 0; i < raycastCount; ++i) {
    // With raycastCount 5, t is 0, 0.2, 0.4, 0.6 and 0.8, so the end point itself is not sampled.
    // A count of 0 gives no cuts.
    const float t = static_cast<float>(i) / static_cast<float>(raycastCount);
    const Vector2 at = start + (end - start) * t;
    const platform::Ray ray = camera.ScreenPointToRay(at);
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray, hit) || !hit.collider) continue;
    Cuttable* cuttable = hit.collider->GetGameObject().GetComponent<Cuttable>();
    if (!cuttable) continue;
    const bool seen = std::any_of(cuts.begin(), cuts.end(), [cuttable](const SwipeCutInfo& c) {
      return c.cuttable.Get() == cuttable;
    });
    if (seen) continue;
    // Perpendicular to both the swipe and the view ray, so the plane contains both directions.
    // Swapping start and end flips the normal.
    const Vector3 normal = Vector3::Cross(swipe, ray.direction).Normalized();
    cuts.push_back(SwipeCutInfo{platform::Plane(normal, hit.point), cuttable});
  }
  return cuts;
}
