/*
 * Keeps a shared queue of lines stamped with their expiry time, dropping expired ones when a line
 * is added or the list is read.
 */
#include "platform/render/debug_lines.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/events/test_reset.h"
#include "platform/time/time.h"

namespace platform {

namespace {

std::deque<DebugLine>& Lines() {
  static std::deque<DebugLine> lines;
  static std::once_flag hook;
  std::call_once(hook, [] { RegisterTestReset([] { Lines().clear(); }); });
  return lines;
}

void Prune(std::deque<DebugLine>& lines, double now) {
  // The strict comparison keeps a zero-duration line alive while game time stands still: until 2.0
  // survives at 2.0 and goes at 2.01.
  std::erase_if(lines, [now](const DebugLine& line) { return line.until < now; });
}

}  // namespace

void DebugLines::DrawLine(const Vector3& from, const Vector3& to, const Color& color,
                          float duration) {
  std::deque<DebugLine>& lines = Lines();
  const double now = Time::TimeSinceStart();
  Prune(lines, now);
  // Pruning came first, so a live line is pushed out only when the queue is full of live ones.
  if (lines.size() >= MAX_LINES) lines.pop_front();
  lines.push_back(DebugLine{from, to, color, now + std::max(0.0f, duration)});
}

void DebugLines::DrawRay(const Vector3& origin, const Vector3& direction, const Color& color,
                         float duration) {
  DrawLine(origin, origin + direction, color, duration);
}

std::vector<DebugLine> DebugLines::Live() {
  std::deque<DebugLine>& lines = Lines();
  Prune(lines, Time::TimeSinceStart());
  return {lines.begin(), lines.end()};
}

void DebugLines::Clear() { Lines().clear(); }

}  // namespace platform
