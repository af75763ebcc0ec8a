// Shared static helpers: activation and hierarchy, rounding, 2D/3D geometry, ballistics
// and PD-controller forces.
//
// SetObjectActive is the one call every subsystem uses: it touches the object only when
// its own active flag differs, so no activation steps run when nothing changes.
#pragma once

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
#include "platform/scene/game_object.h"

namespace platform {
class Mesh;
class Rigidbody;
}  // namespace platform

class CommonUtility {
 public:
  using Vector2 = platform::Vector2;
  using Vector3 = platform::Vector3;

  struct FreqDamp {
    float frequency = 0.0f;
    float damping = 0.0f;
  };
  struct Line {
    Vector2 p1;
    Vector2 p2;
  };

  // --- Scene ---------------------------------------------------------------------------
  static void SetObjectActive(platform::GameObject* object, bool active);
  // Destroys (deferred) every child object of parent.
  static void DestroyAllChildren(platform::Transform* parent);
  // Destroys the object of every T on parent and below it.
  template <class T>
  static void DestroyAllChildren(platform::Transform* parent) {
    if (!parent) return;
    for (T* component : parent->GetGameObject().GetComponentsInChildren<T>(true)) {
      platform::Destroy(&component->GetGameObject());
    }
  }
  // The components T on the direct children of parent.
  template <class T>
  static std::vector<T*> GetFirstLevelChildren(platform::Transform* parent, bool includeInactive) {
    std::vector<T*> result;
    if (!parent) return result;
    for (T* component : parent->GetGameObject().GetComponentsInChildren<T>(includeInactive)) {
      if (component->GetTransform().Parent() == parent) result.push_back(component);
    }
    return result;
  }
  // Turns transform to look along the camera's forward axis with the camera's up.
  static void BillboardRotation(platform::Transform* transform, const platform::Transform& camera);

  // --- Small maths -----------------------------------------------------------------------
  static Vector3 ScaleVector(Vector3 v, Vector3 other) { return Vector3::Scale(v, other); }
  static Vector3 ScaleVector(Vector3 v, float x, float y, float z) {
    return {v.x * x, v.y * y, v.z * z};
  }
  static platform::Vector4 ToVector4(platform::Color c) { return {c.r, c.g, c.b, c.a}; }
  static platform::Color ToColor(platform::Vector4 v) { return {v.x, v.y, v.z, v.w}; }
  // coeff * (value / coeff), toward zero; a coeff of 0 returns value unchanged.
  static int RoundDown(int value, int coeff);
  static float RoundDown(float value, float coeff);
  static int RoundUp(int value, int coeff);
  static float RoundUp(float value, float coeff);
  static bool RandomBool();
  static bool IsEven(int a) { return (a & 1) == 0; }
  static bool CheckIsNaN(Vector3 v);
  static bool CheckIsNaN(Vector2 v);
  // Digits of intValue in base value (0 for value 0, intValue for value 1, 0 for intValue <= 0).
  static int GetCapacity(int intValue, int value);
  // "M:" (when minutes > 0) then seconds "0#"; without minutes the total seconds and "s".
  static std::string GetTimeString(double seconds, bool showMinutes);
  static void Clear(std::ostringstream& builder);
  static void DrawCircle(Vector3 center, float radius) {
    (void)center;
    (void)radius;
  }

  // --- 2D and 3D geometry -----------------------------------------------------------------
  static bool IsPointInsideSector3D(Vector3 point, Vector3 center, Vector3 direction,
                                    float sectorAngle, float radius, float minRadius);
  static bool IsPointInsideSector2D(Vector2 point, Vector2 center, Vector2 direction,
                                    float sectorAngle, float radius, float minRadius);
  template <class Contact>
  static Vector2 GetAverageContactPoint(const std::vector<Contact>& contacts) {
    Vector2 sum;
    for (const Contact& c : contacts) sum += c.point;
    return contacts.empty() ? Vector2() : sum / static_cast<float>(contacts.size());
  }
  template <class Contact>
  static Vector2 GetAverageNormal(const std::vector<Contact>& contacts) {
    Vector2 sum;
    for (const Contact& c : contacts) sum += c.normal;
    return contacts.empty() ? Vector2() : sum / static_cast<float>(contacts.size());
  }
  // point rotated counter-clockwise by angle degrees about the origin, then anchor added.
  static Vector2 Rotate2D(Vector2 anchor, Vector2 point, float angle);
  static Vector3 Rotate2D(Vector3 anchor, Vector3 point, float angle);
  static Vector2 Clamp(Vector2 point, Vector2 min, Vector2 max);
  static Vector3 Clamp(Vector3 point, Vector3 min, Vector3 max);
  static float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Signed degrees in -180..180.
  static float Angle(Vector2 a, Vector2 b);
  // Degrees in [0, 360).
  static float Angle(Vector3 a, Vector3 b);
  static float AngleAbs(Vector2 a, Vector2 b);
  // Counter-clockwise triangles, edges included.
  static bool IsPointInsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p);
  static bool IsPointInsideMesh2D(const std::vector<Vector3>& vertices,
                                  const std::vector<int>& indices, Vector2 p);
  static bool IsPointInsideConvexMesh(const platform::Mesh& mesh, Vector3 localPoint);
  // Möller–Trumbore on the segment; result = (t, u, v).
  static bool IntersectLineTriangle(Vector3& result, Vector3 startLine, Vector3 endLine,
                                    Vector3 vert0, Vector3 vert1, Vector3 vert2);
  // True when rays of rayLength along all six axes hit a triangle.
  static bool IsPointInsideMesh(const platform::Mesh& mesh, Vector3 point, float rayLength,
                                std::vector<Vector3>& intersectionPoints);
  static Vector3 Center(Vector3 a, Vector3 b, Vector3 c) { return (a + b + c) / 3.0f; }
  // Signed shoelace area.
  static float PolyArea(const std::vector<Vector2>& contour);
  static bool IsPointInsideCircle(Vector2 center, float radius, Vector2 p);
  static bool IsPointInsideSphere(Vector3 center, float radius, Vector3 p);
  static bool IntersectionLineAndLineSegment(Vector2 lineStart, Vector2 lineEnd,
                                             Vector2 segmentStart, Vector2 segmentEnd,
                                             Vector2& point);
  static bool IntersectionLineSegmentAndLineSegment(Vector2 aStart, Vector2 aEnd, Vector2 bStart,
                                                    Vector2 bEnd, Vector2& point);
  // 2 left of the line (cross > 0.1), 1 right (< -0.1), else 0.
  static int GetSideOfLine(const Line& line, Vector2 p);
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  static Vector3 OrthoNormalize(const Vector3& normal, const Vector3& tangent);

  // --- Ballistics --------------------------------------------------------------------------
  static bool TryCalculateParabolaFromAngle(Vector3 firePosition, Vector3 targetPosition,
                                            float launchAngle, float gravity, Vector3& velocity);
  static float CalculateParabolaFlightTime(Vector3 firePosition, Vector3 targetPosition,
                                           float launchSpeed, float fireAngle, float gravity);
  static float CalculateParabolaFlightTime(Vector3 firePosition, Vector3 targetPosition,
                                           float launchSpeed, float acceleration);
  static Vector3 CalculateLinearLeadingTargetPoint(Vector3 firePosition, Vector3 targetPosition,
                                                   Vector3 targetVelocity, float launchSpeed,
                                                   float acceleration, int precision);
  // Roots of a x² + b x + c; none when the discriminant is negative.
  static std::optional<std::array<float, 2>> GetSolutions(float a, float b, float c);

  // --- PD controllers (physics step) -------------------------------------------------------
  // Adds the force that drives body toward desiredPosition / desiredVelocity.
  static void MovePDControllerBody(Vector3 desiredPosition, Vector3 desiredVelocity,
                                   float frequency, float damping, platform::Rigidbody* body);
  static void RotatePDControllerBody(platform::Quaternion desiredRotation, float frequency,
                                     float damping, platform::Rigidbody* body);
  // Gains per axis: x of the roll torque, y of the yaw torque, z of the pitch torque.
  static void RotatePDControllerBody(platform::Quaternion desiredRotation, FreqDamp roll,
                                     FreqDamp yaw, FreqDamp pitch, platform::Rigidbody* body);
  // Reads the body's rotation again for the inertia frame.
  static void RotatePDControllerBodyRefreshed(platform::Quaternion desiredRotation, float frequency,
                                              float damping, platform::Rigidbody* body);
  // Applies the torque as a force couple at position.
  static void RotatePDControllerBody(platform::Quaternion desiredRotation, float frequency,
                                     float damping, platform::Rigidbody* body, Vector3 position);
  static void AddTorqueAtPosition(platform::Rigidbody* body, Vector3 torque, Vector3 position);

  // --- Rotation helpers ----------------------------------------------------------------------
  // q, or -q when previous is nearer to -q.
  static platform::Quaternion avoidJumps(platform::Quaternion current,
                                         platform::Quaternion previous);
};
