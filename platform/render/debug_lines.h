// Debug lines: world-space lines that a renderer draws over the scene for a while.
//
// Headless builds only keep them: each line lives `duration` seconds of game time (0: one frame)
// and Live() lists those not yet expired, oldest first. Capped at MAX_LINES (the oldest go).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
  double until = 0.0;  // game time since start
};

class DebugLines {
 public:
  static constexpr std::size_t MAX_LINES = 4096;

  static void DrawLine(const Vector3& from, const Vector3& to, const Color& color,
                       float duration = 0.0f);
  static void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color,
                      float duration = 0.0f);
  static std::vector<DebugLine> Live();
  static void Clear();
};

}  // namespace platform
