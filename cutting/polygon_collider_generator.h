// PolygonColliderGenerator: looks for a 2D polygon collider and a mesh on its object; the
// generation itself does nothing (kept for scene data that names it).
#pragma once

#include "platform/scene/component.h"

class PolygonColliderGenerator : public platform::Component {
  PLATFORM_COMPONENT(PolygonColliderGenerator)

 public:
  PolygonColliderGenerator() = default;
  PolygonColliderGenerator(const PolygonColliderGenerator& other) = default;

  void Generate();
};
