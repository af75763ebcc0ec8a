// Immediate coloured lines over the picture.
//
// A camera's OnPostRender listeners add lines while that camera renders; the renderer draws
// them right after the camera's picture and drops them. Viewport lines are in 0..1 over the
// camera's rect (an orthographic overlay, on top of everything the camera drew); world lines
// go through the camera's view. Debug lines are world lines that every camera draws until their
// time (unscaled seconds) runs out. Lines added while no camera renders are ignored; at most
// MAX_LINES are kept of each kind.
#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class LineDrawing {
 public:
  static constexpr std::size_t MAX_LINES = 20000;

  struct Line {
    Vector3 from;
    Vector3 to;
    Color color;
    bool viewport = false;
    double until = 0.0;  // debug lines: unscaled time they last to
  };

  static void ViewportLine(Vector2 from, Vector2 to, const Color& color);
  static void WorldLine(const Vector3& from, const Vector3& to, const Color& color);
  static void DebugLine(const Vector3& from, const Vector3& to, const Color& color,
                        float seconds = 0.0f);

  // Renderer side: the rendering camera's lines (moved out), and the live debug lines (expired
  // ones dropped).
  static void TakeCameraLines(std::vector<Line>& out);
  static const std::vector<Line>& DebugLines();
  static void Clear();
};

}  // namespace platform
