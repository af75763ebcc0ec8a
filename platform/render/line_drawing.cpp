/*
 * Holds the pending lines in two lists inside one function-local static: one filled during a
 * camera's render and emptied by TakeCameraLines, the other kept across frames and pruned by
 * expiry time. Both refuse new lines once full.
 */
#include "platform/render/line_drawing.h"

#include <algorithm>

#include "platform/events/test_reset.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

namespace platform {

namespace {
struct LineState {
  std::vector<LineDrawing::Line> camera;
  std::vector<LineDrawing::Line> debug;
};
LineState& State() {
  static LineState state;
  // Runs once, on first use, so the test reset empties lists that have been touched.
  static const bool hooked = [] {
    RegisterTestReset([] { LineDrawing::Clear(); });
    return true;
  }();
  (void)hooked;
  return state;
}
double Now() { return Time::UnscaledTimeSinceStart(); }
}  // namespace

void LineDrawing::ViewportLine(Vector2 from, Vector2 to, const Color& color) {
  auto& lines = State().camera;
  if (!Camera::Rendering() || lines.size() >= MAX_LINES) return;
  lines.push_back({{from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, color, true, 0.0});
}

void LineDrawing::WorldLine(const Vector3& from, const Vector3& to, const Color& color) {
  auto& lines = State().camera;
  if (!Camera::Rendering() || lines.size() >= MAX_LINES) return;
  lines.push_back({from, to, color, false, 0.0});
}

void LineDrawing::DebugLine(const Vector3& from, const Vector3& to, const Color& color,
                            float seconds) {
  auto& lines = State().debug;
  const double now = Now();
  if (lines.size() >= MAX_LINES) {
    // Expired lines are purged here only when the list is full; otherwise DebugLines() does it.
    std::erase_if(lines, [now](const Line& l) { return l.until < now; });
    if (lines.size() >= MAX_LINES) return;
  }
  // A negative duration counts as 0, and as expiry tests `until < now`, such a line still shows at
  // the time it was added.
  lines.push_back({from, to, color, false, now + std::max(0.0f, seconds)});
}

void LineDrawing::TakeCameraLines(std::vector<Line>& out) {
  // Clearing first keeps the caller's old lines from being swapped back into the store.
  out.clear();
  std::swap(out, State().camera);
}

const std::vector<LineDrawing::Line>& LineDrawing::DebugLines() {
  auto& lines = State().debug;
  const double now = Now();
  std::erase_if(lines, [now](const Line& l) { return l.until < now; });
  return lines;
}

void LineDrawing::Clear() {
  State().camera.clear();
  State().debug.clear();
}

}  // namespace platform
