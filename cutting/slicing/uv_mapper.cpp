/*
 * Lays texture coordinates and tangents over a cut face by projecting its points onto two axes in
 * the cut plane. Both Map methods build the frame from the plane normal, fill the tangents,
 * project the points while collecting their bounds, then rescale the coordinates in place and copy
 * them to the second half. An empty point list leaves the outputs empty.
 */
#include "cutting/slicing/uv_mapper.h"

#include <algorithm>
#include <cmath>

namespace Kerfwright {
namespace {

// Both halves share the tangent direction; the opposite w gives them opposite handedness, as their
// caps face opposite ways.
void FrameTangents(std::size_t count, const CutFaceFrame& frame, std::vector<Vector4>& tangentsA,
                   std::vector<Vector4>& tangentsB) {
  const Vector3& t = frame.tangent;
  tangentsA.assign(count, Vector4(t.x, t.y, t.z, 1.0f));
  tangentsB.assign(count, Vector4(t.x, t.y, t.z, -1.0f));
}

// Projects the points onto the frame; returns the component-wise minimum and maximum.
void Project(std::span<const Vector3> points, const CutFaceFrame& frame, std::vector<Vector2>& uvs,
             Vector2& lo, Vector2& hi) {
  uvs.resize(points.size());
  lo = Vector2(0.0f, 0.0f);
  hi = Vector2(0.0f, 0.0f);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector2 uv(detail::Dot(points[i], frame.tangent),
                     detail::Dot(points[i], frame.bitangent));
    uvs[i] = uv;
    // Bounds start from the first point, since starting from zero would pull the origin in: 1..3
    // would become 0..3.
    if (i == 0) {
      lo = hi = uv;
    } else {
      lo = Vector2(std::min(lo.x, uv.x), std::min(lo.y, uv.y));
      hi = Vector2(std::max(hi.x, uv.x), std::max(hi.y, uv.y));
    }
  }
}

float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

CutFaceFrame CutFaceFrame::From(const Vector3& n) {
  Vector3 t = detail::Cross(n, Vector3(0.0f, 1.0f, 0.0f));
  // With n along the up axis the first cross product vanishes and would leave no tangent. The
  // length of t does not matter for b, as both are normalised at the end.
  if (detail::SameAsZero(t)) t = detail::Cross(n, Vector3(0.0f, 0.0f, 1.0f));
  const Vector3 b = detail::Cross(t, n);
  return CutFaceFrame{detail::NormalizeOrZero(t), detail::NormalizeOrZero(b)};
}

void WorldUvMapper::Map(std::span<const Vector3> points, const Vector3& planeNormal,
                        std::vector<Vector4>& tangentsA, std::vector<Vector4>& tangentsB,
                        std::vector<Vector2>& uvsA, std::vector<Vector2>& uvsB) const {
  const CutFaceFrame frame = CutFaceFrame::From(planeNormal);
  FrameTangents(points.size(), frame, tangentsA, tangentsB);
  Vector2 lo, hi;
  Project(points, frame, uvsA, lo, hi);
  for (Vector2& uv : uvsA) uv = Vector2((uv.x - lo.x) * scale.x, (uv.y - lo.y) * scale.y);
  uvsB = uvsA;
}

void TargetUvMapper::Map(std::span<const Vector3> points, const Vector3& planeNormal,
                         std::vector<Vector4>& tangentsA, std::vector<Vector4>& tangentsB,
                         std::vector<Vector2>& uvsA, std::vector<Vector2>& uvsB) const {
  const CutFaceFrame frame = CutFaceFrame::From(planeNormal);
  FrameTangents(points.size(), frame, tangentsA, tangentsB);
  Vector2 lo, hi;
  Project(points, frame, uvsA, lo, hi);
  if (square) {
    // Pads the shorter axis equally on both sides: bounds 1..3 by 1..2 become 1..3 by 0.5..2.5.
    const float side = std::max(hi.x - lo.x, hi.y - lo.y);
    const float padX = (side - (hi.x - lo.x)) * 0.5f;
    const float padY = (side - (hi.y - lo.y)) * 0.5f;
    lo = Vector2(lo.x - padX, lo.y - padY);
    hi = Vector2(hi.x + padX, hi.y + padY);
  }
  if (centerMeshOrigo) {
    // Makes the bounds symmetric about the frame origin, so the origin lands in the middle of the
    // target: 1..3 by 1..2 becomes -3..3 by -2..2.
    const Vector2 m(std::max(std::fabs(lo.x), std::fabs(hi.x)),
                    std::max(std::fabs(lo.y), std::fabs(hi.y)));
    hi = m;
    lo = Vector2(-m.x, -m.y);
  }
  const float startX = SafeDivide(targetStart.x, textureSize.x);
  const float startY = SafeDivide(targetStart.y, textureSize.y);
  const float sizeX = SafeDivide(targetSize.x, textureSize.x);
  const float sizeY = SafeDivide(targetSize.y, textureSize.y);
  for (Vector2& uv : uvsA) {
    // With lo 1, hi 3, start 0.25 and size 0.5, a coordinate of 3 gives 0.25 + 1 * 0.5 = 0.75.
    uv = Vector2(startX + SafeDivide(uv.x - lo.x, hi.x - lo.x) * sizeX,
                 startY + SafeDivide(uv.y - lo.y, hi.y - lo.y) * sizeY);
  }
  uvsB = uvsA;
}

}  // namespace Kerfwright
