/*
 * Sorts points into nested boxes and can draw the result. Insert fills a node up to its capacity,
 * then has Subdivide make eight children and passes later points down; points already stored stay
 * where they are. Cube::Contains decides at each level who takes a point, so its half-open rule is
 * what keeps neighbouring children from both claiming one.
 */
#include "cutting/octree.h"

#include <sstream>

#include "platform/log/log.h"
#include "platform/render/debug_lines.h"

using platform::Vector3;

std::string Point::ToString() const {
  std::ostringstream out;
  out << x << "," << y << "," << z;
  return out.str();
}

namespace {

// With centre 0 and half 1, -1 is in and 1 is out. A half of 0 holds nothing.
bool InHalfOpen(float value, float centre, float half) {
  return value >= centre - half && value < centre + half;
}

}  // namespace

bool Cube::Contains(const Point& point) const {
  return InHalfOpen(point.x, centerX, width) && InHalfOpen(point.y, centerY, height) &&
         InHalfOpen(point.z, centerZ, depth);
}

// A capacity below 1 becomes 1: a node that can store nothing would pass each point to new
// children again and again.
Octree::Octree(const Cube& bounds, int pointCapacity)
    : boundary(bounds), capacity(pointCapacity < 1 ? 1 : pointCapacity) {}

// Halves serve both as the child's half-extent and as its offset: a root at 0 with half 4 gets
// children at -2 and 2 with half 2, covering [-4, 0) and [0, 4).
void Octree::Subdivide() {
  const float w = boundary.width * 0.5f;
  const float h = boundary.height * 0.5f;
  const float d = boundary.depth * 0.5f;
  const float x = boundary.centerX;
  const float y = boundary.centerY;
  const float z = boundary.centerZ;
  auto make = [&](float sx, float sy, float sz) {
    return std::make_unique<Octree>(Cube(x + sx * w, y + sy * h, z + sz * d, w, h, d), capacity);
  };
  northEastBack = make(1, 1, 1);
  northWestBack = make(-1, 1, 1);
  southEastBack = make(1, -1, 1);
  southWestBack = make(-1, -1, 1);
  northEastFront = make(1, 1, -1);
  northWestFront = make(-1, 1, -1);
  southEastFront = make(1, -1, -1);
  southWestFront = make(-1, -1, -1);
  divided = true;
}

std::vector<const Octree*> Octree::Children() const {
  // The child pointers are null until the split.
  if (!divided) return {};
  return {northEastBack.get(),  northWestBack.get(),  southEastBack.get(),  southWestBack.get(),
          northEastFront.get(), northWestFront.get(), southEastFront.get(), southWestFront.get()};
}

bool Octree::Insert(const Point& point) {
  // Refusal changes nothing, which lets the loop below simply offer the point to each child in
  // turn. Equal points go one level deeper each time a node is full: with capacity 1, three copies
  // sit on three levels.
  if (!boundary.Contains(point)) return false;
  if (static_cast<int>(points.size()) < capacity) {
    points.push_back(point);
    return true;
  }
  if (!divided) Subdivide();
  for (Octree* child :
       {northEastBack.get(), northWestBack.get(), southEastBack.get(), southWestBack.get(),
        northEastFront.get(), northWestFront.get(), southEastFront.get(), southWestFront.get()}) {
    if (child->Insert(point)) return true;
  }
  platform::LogWarning("Cannot add point: ", point.ToString());
  platform::DebugLines::DrawLine(Vector3::Zero, point.Position(), platform::Color::Yellow, 5.0f);
  return false;
}

void Octree::DrawDebug() const {
  const Vector3 c(boundary.centerX, boundary.centerY, boundary.centerZ);
  const Vector3 e(boundary.width, boundary.height, boundary.depth);
  for (int axis = 0; axis < 3; ++axis) {
    // The four edges parallel to this axis.
    for (int i = 0; i < 4; ++i) {
      Vector3 a = e, b = e;
      // The two low bits of i pick the signs on the other two axes: for axis 0, i = 2 gives the
      // edge at -y, +z.
      const float s1 = (i & 1) ? 1.0f : -1.0f;
      const float s2 = (i & 2) ? 1.0f : -1.0f;
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      a[axis] = -e[axis];
      b[axis] = e[axis];
      a[u] = b[u] = s1 * e[u];
      a[v] = b[v] = s2 * e[v];
      platform::DebugLines::DrawLine(c + a, c + b, platform::Color::Green);
    }
  }
  for (const Point& p : points) {
    platform::DebugLines::DrawRay(p.Position(), Vector3(0, 0.1f, 0), platform::Color::White);
  }
  for (const Octree* child : Children()) child->DrawDebug();
}
