/*
 * Implements stateless helpers for scene objects, rounding, text, geometry, ballistics and
 * quaternions. The mesh tests walk the index list in triples and hand each triangle to a triangle,
 * plane or segment test, while the 2D line tests read the signs of cross products. Angles are
 * passed and returned in degrees and turned into radians inside. The ballistic methods treat y as
 * up and gravity as a positive number, and the leading-point method feeds its own estimate back
 * into a flight-time method.
 */
#include "foundation/util/common_utility.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "foundation/util/dt_time.h"
#include "platform/math/mathf.h"
#include "platform/math/plane.h"
#include "platform/math/random.h"
#include "platform/render/mesh.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {
// Angles below this (in radians) count as exactly zero.
constexpr float ZERO_ANGLE = Mathf::Epsilon;
}  // namespace

void CommonUtility::SetObjectActive(platform::GameObject* object, bool active) {
  // The order of the checks matters: null and destroyed objects are ruled out before the active
  // flag is read.
  if (object && !object->IsDestroyed() && object->ActiveSelf() != active) object->SetActive(active);
}

void CommonUtility::DestroyAllChildren(platform::Transform* parent) {
  if (!parent) return;
  if (DTTime::IsPlaying()) {
    // Deferred destruction leaves the children attached during the loop, so the index has to
    // advance.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
      platform::Destroy(&parent->GetChild(i)->GetGameObject());
    }
    return;
  }
  const std::size_t count = parent->ChildCount();
  // Immediate destruction shifts the remaining children down, so index 0 is the next one each
  // time. The count taken beforehand bounds the loop even if a child stays attached.
  for (std::size_t i = 0; i < count && parent->ChildCount() > 0; ++i) {
    platform::DestroyImmediate(&parent->GetChild(0)->GetGameObject());
  }
}

void CommonUtility::BillboardRotation(platform::Transform* transform,
                                      const platform::Transform& camera) {
  if (!transform) return;
  // Only the camera's axes are used, not its position, so objects turned by the same camera end up
  // parallel to each other.
  transform->SetRotation(Quaternion::LookRotation(camera.Forward(), camera.Up()));
}

int CommonUtility::RoundDown(int value, int coeff) {
  // 0 would divide by zero and -1 can overflow; neither changes a whole number.
  if (coeff == 0 || coeff == -1) return value;
  // Integer division drops the fraction: 17 with 5 gives 15, and -17 gives -15.
  return coeff * (value / coeff);
}

float CommonUtility::RoundDown(float value, float coeff) {
  if (coeff == 0.0f) return value;
  // The remainder of fmod has the sign of value, so this also rounds toward zero: 7.5 with 2 gives
  // 7.5 - 1.5 = 6.
  return value - std::fmod(value, coeff);
}

int CommonUtility::RoundUp(int value, int coeff) {
  if (coeff == 0 || coeff == -1) return value;
  // 12 with 5 gives 12 + 5 - 2 = 15.
  return value + coeff - value % coeff;
}

float CommonUtility::RoundUp(float value, float coeff) {
  if (coeff == 0.0f) return value;
  return coeff - std::fmod(value, coeff) + value;
}

bool CommonUtility::RandomBool() { return platform::Random::Value() >= 0.5f; }

bool CommonUtility::CheckIsNaN(Vector3 v) {
  return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

bool CommonUtility::CheckIsNaN(Vector2 v) { return std::isnan(v.x) || std::isnan(v.y); }

// Counts the divisions until nothing is left: 1000 in base 10 goes 100, 10, 1, 0 and gives 4.
int CommonUtility::GetCapacity(int intValue, int value) {
  if (value == 0) return 0;
  if (value == 1 || value == -1) return intValue;  // -1 would never reach 0
  if (intValue <= 0) return 0;
  int count = 0;
  while (intValue != 0) {
    intValue /= value;
    ++count;
  }
  return count;
}

std::string CommonUtility::GetTimeString(double seconds, bool showMinutes) {
  // This has to come before the clamp, which would let NaN through to the integer cast.
  if (!std::isfinite(seconds)) seconds = 0.0;
  // Casting a double outside the 64-bit range is undefined; these bounds fit well inside it.
  const double clamped = std::clamp(seconds, -9.0e15, 9.0e15);
  const std::int64_t total = static_cast<std::int64_t>(clamped);  // toward zero, like a span
  const std::int64_t minutes = (total / 60) % 60;
  const std::int64_t secs = total % 60;
  // 125.9 is cut to 125 seconds, which gives "125s" here and "2:05" with minutes.
  if (!showMinutes) return std::to_string(minutes * 60 + secs) + "s";
  std::string text;
  if (minutes > 0) text = std::to_string(minutes) + ":";
  const std::int64_t magnitude = secs < 0 ? -secs : secs;
  if (secs < 0) text += "-";
  if (magnitude < 10) text += "0";
  text += std::to_string(magnitude);
  return text;
}

void CommonUtility::Clear(std::ostringstream& builder) {
  if (builder.tellp() > 0) {
    // str replaces the text and clear resets only the state flags, so a full reset needs both.
    builder.str(std::string());
    builder.clear();
  }
}

bool CommonUtility::IsPointInsideSector3D(Vector3 point, Vector3 center, Vector3 direction,
                                          float sectorAngle, float radius, float minRadius) {
  const Vector3 offset = point - center;
  const float distance = offset.Magnitude();
  // The outer radius is excluded and minRadius is included; the negated comparison also rejects a
  // NaN distance.
  if (!(distance < radius) || distance < minRadius) return false;
  // sectorAngle is the full opening, so 90 allows 45 degrees to either side of direction.
  return Vector3::Angle(direction, offset) <= sectorAngle * 0.5f;
}

bool CommonUtility::IsPointInsideSector2D(Vector2 point, Vector2 center, Vector2 direction,
                                          float sectorAngle, float radius, float minRadius) {
  const Vector2 offset = point - center;
  const float distance = offset.Magnitude();
  if (!(distance < radius) || distance < minRadius) return false;
  return Vector2::Angle(direction, offset) <= sectorAngle * 0.5f;
}

// point is an offset from anchor, not a position: anchor (5, 0), point (1, 0) and 90 degrees give
// (5, 1).
Vector2 CommonUtility::Rotate2D(Vector2 anchor, Vector2 point, float angle) {
  const float rad = angle * Mathf::Deg2Rad;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  return Vector2(point.x * c - point.y * s, point.x * s + point.y * c) + anchor;
}

Vector3 CommonUtility::Rotate2D(Vector3 anchor, Vector3 point, float angle) {
  // The zero anchor here leaves the real one to be added once below, together with its z.
  const Vector2 rotated = Rotate2D(Vector2(), Vector2(point.x, point.y), angle);
  return Vector3(rotated.x, rotated.y, point.z) + anchor;
}

Vector2 CommonUtility::Clamp(Vector2 point, Vector2 min, Vector2 max) {
  return {Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y)};
}

Vector3 CommonUtility::Clamp(Vector3 point, Vector3 min, Vector3 max) {
  return {Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y),
          Mathf::Clamp(point.z, min.z, max.z)};
}

float CommonUtility::Angle(Vector2 a, Vector2 b) {
  // Cross and dot both scale with the two lengths, so the inputs need not be normalized. From (0,
  // 1) to (1, 0) the cross is -1 and the dot 0, which gives -90.
  const float rad = std::atan2(a.x * b.y - a.y * b.x, Dot(a, b));
  if (std::fabs(rad) < ZERO_ANGLE) return 0.0f;
  return rad * Mathf::Rad2Deg;
}

float CommonUtility::Angle(Vector3 a, Vector3 b) {
  float rad =
      std::atan2(Vector3::Dot(Vector3::Cross(a, b), Vector3(1.0f, 1.0f, 1.0f)), Vector3::Dot(a, b));
  if (std::fabs(rad) < ZERO_ANGLE) return 0.0f;
  // Negative angles move up by a full turn: from the y axis to the x axis, -90 becomes 270.
  if (rad < 0.0f) rad += 2.0f * Mathf::PI;
  return rad * Mathf::Rad2Deg;
}

float CommonUtility::AngleAbs(Vector2 a, Vector2 b) {
  // Rounding can push the dot of two unit vectors slightly past 1, where acos would return NaN.
  const float dot = Mathf::Clamp(Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f);
  const float rad = std::acos(dot);
  if (std::fabs(rad) < ZERO_ANGLE) return 0.0f;
  return rad * Mathf::Rad2Deg;
}

bool CommonUtility::IsPointInsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
  // Each cross product is non-negative when p lies left of or on that edge, so a clockwise
  // triangle would reject its own interior.
  return Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f && Cross(b - a, p - a) >= 0.0f;
}

bool CommonUtility::IsPointInsideMesh2D(const std::vector<Vector3>& vertices,
                                        const std::vector<int>& indices, Vector2 p) {
  const auto valid = [&](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
  };
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    // A triple with an index out of range is skipped, and the remaining triangles are still
    // tested.
    if (!valid(i0) || !valid(i1) || !valid(i2)) continue;
    // The corners are taken in reverse because the triangle test wants counter-clockwise order, so
    // mesh triangles must run clockwise in the xy plane.
    const Vector3& a = vertices[static_cast<std::size_t>(i2)];
    const Vector3& b = vertices[static_cast<std::size_t>(i1)];
    const Vector3& c = vertices[static_cast<std::size_t>(i0)];
    if (IsPointInsideTriangle({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, p)) return true;
  }
  return false;
}

bool CommonUtility::IsPointInsideConvexMesh(const platform::Mesh& mesh, Vector3 localPoint) {
  const std::vector<std::uint32_t> indices = mesh.Triangles();
  // Without a triangle there is no plane to be outside of, so every point counts as inside.
  if (indices.size() < 3) return true;
  const std::vector<Vector3>& vertices = mesh.Vertices();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const platform::Plane plane(vertices[indices[i]], vertices[indices[i + 1]],
                                vertices[indices[i + 2]]);
    // With outward-facing triangles, a point in front of a single plane is already outside a
    // convex shape. On a concave mesh this would reject interior points.
    if (plane.GetSide(localPoint)) return false;
  }
  return true;
}

bool CommonUtility::IntersectLineTriangle(Vector3& result, Vector3 startLine, Vector3 endLine,
                                          Vector3 vert0, Vector3 vert1, Vector3 vert2) {
  // The direction keeps its full length, so t later is a fraction of the segment and not a
  // distance.
  const Vector3 direction = endLine - startLine;
  const Vector3 edge1 = vert1 - vert0;
  const Vector3 edge2 = vert2 - vert0;
  const Vector3 p = Vector3::Cross(direction, edge2);
  const float determinant = Vector3::Dot(edge1, p);
  // A determinant near zero means that the line runs parallel to the triangle or the triangle has
  // no area. Both signs pass otherwise, so hits from either side count.
  if (determinant > -Mathf::Epsilon && determinant < Mathf::Epsilon) return false;
  const float inverse = 1.0f / determinant;
  const Vector3 toStart = startLine - vert0;
  const float u = Vector3::Dot(toStart, p) * inverse;
  if (u < 0.0f || u > 1.0f) return false;
  const Vector3 q = Vector3::Cross(toStart, edge1);
  const float v = Vector3::Dot(direction, q) * inverse;
  // u and v are the weights of vert1 and vert2; a sum above 1 lies beyond the edge between them.
  if (v < 0.0f || u + v > 1.0f) return false;
  const float t = Vector3::Dot(edge2, q) * inverse;
  if (t < 0.0f || t > 1.0f) return false;
  // result is written only on a hit; after a false return it keeps the caller's value.
  result = Vector3(t, u, v);
  return true;
}

// Triangles beyond rayLength are missed, so the length must reach the surface from any interior
// point. The list may hold up to five points even when the result is false.
bool CommonUtility::IsPointInsideMesh(const platform::Mesh& mesh, Vector3 point, float rayLength,
                                      std::vector<Vector3>& intersectionPoints) {
  intersectionPoints.clear();
  static const Vector3 kAxes[6] = {Vector3::Right, Vector3::Left,    Vector3::Up,
                                   Vector3::Down,  Vector3::Forward, Vector3::Back};
  const std::vector<std::uint32_t> indices = mesh.Triangles();
  const std::vector<Vector3>& vertices = mesh.Vertices();
  int hits = 0;
  for (const Vector3& axis : kAxes) {
    const Vector3 end = point + axis * rayLength;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      Vector3 tuv;
      if (IntersectLineTriangle(tuv, point, end, vertices[indices[i]], vertices[indices[i + 1]],
                                vertices[indices[i + 2]])) {
        // t scales the ray: with rayLength 8 and t = 0.25 the point lies 2 units along the axis.
        intersectionPoints.push_back(point + axis * (rayLength * tuv.x));
        ++hits;
        // One hit per axis is counted, otherwise two triangles on one ray could make up for an
        // axis with none. The stored hit is the first in index order, not necessarily the nearest.
        break;
      }
    }
  }
  return hits == 6;
}

float CommonUtility::PolyArea(const std::vector<Vector2>& contour) {
  const std::size_t n = contour.size();
  float sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    // Adding n before the modulo keeps the unsigned index from wrapping at i = 0, where the
    // previous point is the last one. A counter-clockwise unit square sums to 2 and gives an area
    // of 1.
    const Vector2& previous = contour[(i + n - 1) % n];
    sum += previous.x * contour[i].y - previous.y * contour[i].x;
  }
  return sum * 0.5f;
}

bool CommonUtility::IsPointInsideCircle(Vector2 center, float radius, Vector2 p) {
  // The comparison is strict, so a point exactly on the circle is outside.
  return Vector2::Distance(center, p) < radius;
}

bool CommonUtility::IsPointInsideSphere(Vector3 center, float radius, Vector3 p) {
  return Vector3::Distance(center, p) < radius;
}

bool CommonUtility::IntersectionLineAndLineSegment(Vector2 lineStart, Vector2 lineEnd,
                                                   Vector2 segmentStart, Vector2 segmentEnd,
                                                   Vector2& point) {
  const Vector2 line = lineEnd - lineStart;
  const float c1 = Cross(line, segmentStart - lineStart);
  const float c2 = Cross(line, segmentEnd - lineStart);
  // Opposite signs mean that the segment's ends lie on different sides of the line. An end that
  // only touches it gives a product of 0 and counts as no intersection, as does a parallel
  // segment.
  if (!(c1 * c2 < 0.0f)) return false;
  // The cross products are proportional to the distances from the line: c1 = 2 and c2 = -6 put the
  // point 2 / 8 = 0.25 along the segment.
  point = segmentStart + (segmentEnd - segmentStart) * (c1 / (c1 - c2));
  return true;
}

bool CommonUtility::IntersectionLineSegmentAndLineSegment(Vector2 aStart, Vector2 aEnd,
                                                          Vector2 bStart, Vector2 bEnd,
                                                          Vector2& point) {
  const Vector2 a = aEnd - aStart;
  const Vector2 b = bEnd - bStart;
  const float d1 = Cross(a, bStart - aStart);
  const float d2 = Cross(a, bEnd - aStart);
  const float d3 = Cross(b, aStart - bStart);
  const float d4 = Cross(b, aEnd - bStart);
  // Each segment must separate the other's ends; one test alone would accept a crossing on the
  // extension of a segment.
  if (!(d1 * d2 < 0.0f) || !(d3 * d4 < 0.0f)) return false;
  point = bStart + b * (d1 / (d1 - d2));
  return true;
}

int CommonUtility::GetSideOfLine(const Line& line, Vector2 p) {
  // The cross product is the distance from the line times the length of p1 to p2, so the 0.1
  // tolerance covers a narrower strip for longer lines: 0.01 units at length 10.
  const float cross = Cross(p - line.p1, line.p2 - line.p1);
  if (cross > 0.1f) return 2;
  if (cross < -0.1f) return 1;
  return 0;
}

void CommonUtility::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  // Gram-Schmidt: the tangent comes out unit length and orthogonal to the normal.
  normal = normal.Normalized();
  // The projection is correct only for a unit normal, which is why the normal is normalized first.
  // With normal (0, 2, 0), tangent (1, 1, 0) becomes (1, 0, 0).
  tangent = (tangent - normal * Vector3::Dot(normal, tangent)).Normalized();
}

Vector3 CommonUtility::OrthoNormalize(const Vector3& normal, const Vector3& tangent) {
  Vector3 n = normal;
  Vector3 t = tangent;
  OrthoNormalize(n, t);
  return t;
}

bool CommonUtility::TryCalculateParabolaFromAngle(Vector3 firePosition, Vector3 targetPosition,
                                                  float launchAngle, float gravity,
                                                  Vector3& velocity) {
  const float theta = launchAngle * Mathf::Deg2Rad;
  Vector3 horizontal = targetPosition - firePosition;
  horizontal.y = 0.0f;
  const float d = horizontal.Magnitude();
  const float h = firePosition.y - targetPosition.y;
  // This solves the trajectory equation for the speed, with h as the height of the launch above
  // the target. For 45 degrees, d = 10, h = 0 and gravity 10 it gives 10.
  const float speed = d * std::sqrt(gravity) * std::sqrt(1.0f / std::cos(theta)) /
                      std::sqrt(2.0f * d * std::sin(theta) + 2.0f * h * std::cos(theta));
  // An angle that cannot reach the target makes a root NaN or the speed infinite, and a target
  // straight above or below gives d = 0; all of these end here with a zero velocity.
  if (!(speed > 0.0f) || !std::isfinite(speed)) {
    velocity = Vector3();
    return false;
  }
  const Vector3 direction =
      horizontal.Normalized() * std::cos(theta) + Vector3::Up * std::sin(theta);
  velocity = direction * speed;
  return true;
}

float CommonUtility::CalculateParabolaFlightTime(Vector3 firePosition, Vector3 targetPosition,
                                                 float launchSpeed, float fireAngle,
                                                 float gravity) {
  const float theta = fireAngle * Mathf::Deg2Rad;
  Vector3 horizontal = targetPosition - firePosition;
  horizontal.y = 0.0f;
  const float d = horizontal.Magnitude();
  const float h = firePosition.y - targetPosition.y;
  const float vSin = launchSpeed * std::sin(theta);
  // The two roots are the times at which the shot passes the target's height. The value under the
  // root must not be negative, so that height has to be within reach.
  const float root = std::sqrt(2.0f * gravity * h + vSin * vSin);
  const float smaller = (vSin - root) / gravity;
  const float larger = (vSin + root) / gravity;
  const float vCos = launchSpeed * std::cos(theta);
  // A higher target is passed on the way up and again on the way down, and the horizontal distance
  // decides. With vSin = 20, vCos = 10, gravity 10 and h = -15 the times are 1 and 3: d = 10 picks
  // 1, d = 30 picks 3.
  if (smaller > 0.0f && std::fabs(vCos * smaller - d) < std::fabs(vCos * larger - d)) {
    return smaller;
  }
  return larger;
}

float CommonUtility::CalculateParabolaFlightTime(Vector3 firePosition, Vector3 targetPosition,
                                                 float launchSpeed, float acceleration) {
  const float distance = Vector3::Distance(firePosition, targetPosition);
  // This form of the quadratic solution does not divide by the acceleration, so 0 gives distance /
  // launchSpeed. From rest, distance 100 with acceleration 2 gives 200 / 20 = 10.
  return 2.0f * distance /
         (std::sqrt(launchSpeed * launchSpeed + 2.0f * acceleration * distance) + launchSpeed);
}

Vector3 CommonUtility::CalculateLinearLeadingTargetPoint(Vector3 firePosition,
                                                         Vector3 targetPosition,
                                                         Vector3 targetVelocity, float launchSpeed,
                                                         float acceleration, int precision) {
  Vector3 point = targetPosition;
  // Each round aims at where the target will be after the last flight time. A target 10 away,
  // receding at 5 from a shot at constant speed 10, gives 15, then 17.5, approaching 20. A
  // precision of 0 returns the current position.
  for (int i = 0; i < precision; ++i) {
    point = targetPosition + targetVelocity * CalculateParabolaFlightTime(
                                                  firePosition, point, launchSpeed, acceleration);
  }
  return point;
}

std::optional<std::array<float, 2>> CommonUtility::GetSolutions(float a, float b, float c) {
  const float discriminant = b * b - 4.0f * a * c;
  if (discriminant < 0.0f) return std::nullopt;
  const float root = std::sqrt(discriminant);
  // a must not be 0. For a positive a the larger root comes first: x² - 3x + 2 gives 2, then 1,
  // and a double root appears twice.
  return std::array<float, 2>{(root - b) / (2.0f * a), (-b - root) / (2.0f * a)};
}

Quaternion CommonUtility::avoidJumps(Quaternion current, Quaternion previous) {
  const auto sqr = [](Quaternion a, Quaternion b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z) +
           (a.w - b.w) * (a.w - b.w);
  };
  const Quaternion negated(-current.x, -current.y, -current.z, -current.w);
  // Both signs describe the same rotation, so the flip changes only the components and keeps
  // successive values close. On a tie current stays as it is.
  return sqr(previous, negated) < sqr(previous, current) ? negated : current;
}
