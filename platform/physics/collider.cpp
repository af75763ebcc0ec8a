/*
 * Turns the settings of box, sphere, capsule and mesh colliders into Bullet shapes and answers
 * bounds and nearest-point queries about them. Setters store a value and set dirty flags;
 * BuildShape later fills a ShapeBuild with shape, offset, centroid and volume under the object's
 * scale. Registration with the physics world follows the component callbacks, and the per-collider
 * state holds the link to that world, the attached body and the built shape. Nearest-point queries
 * skip Bullet and work from the settings alone. The contact records at the end reach scene objects
 * through their collider pointer.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_state.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/hull_shape.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Smallest half extent or radius handed to Bullet, in scaled units, so a zero size or scale still
// gives a shape with some thickness.
constexpr float MIN_EXTENT = 1e-4f;

}  // namespace

// --- Collider ---------------------------------------------------------------------------------

Collider::Collider() = default;
// Only the trigger flag is carried over. The state is left null because it owns Bullet objects and
// a link to the world that belong to the source collider alone.
Collider::Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger) {}
// Defined here because destroying the state pointer needs the complete ColliderState, which the
// header only declares.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  // Stored before the world is told, so OnTriggerChanged reads the new value.
  _isTrigger = trigger;
  if (_state && _state->world) _state->world->OnTriggerChanged(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  if (!_state || !_state->world) return nullptr;
  // Prepare must come before the read of the body, so that the result reflects whatever it
  // updates.
  _state->world->Prepare(nullptr);
  return _state->body;
}

void Collider::OnActivate() {
  // Without a world the collider simply stays unregistered.
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(this);
}

void Collider::OnDeactivate() {
  if (_state && _state->world) _state->world->Remove(this);
}

void Collider::OnRemove() {
  // The world has to let go first: the state owns the collision object, and resetting it earlier
  // would leave the world with a dangling pointer.
  if (_state && _state->world) _state->world->Remove(this);
  _state.reset();
}

void Collider::MarkShapeDirty() {
  // Nothing to mark without state, since a new ColliderState starts with shapeDirty set.
  if (!_state) return;
  _state->shapeDirty = true;
  // The body's compound refers to this collider's shape as a child, so it is marked for rebuilding
  // along with the shape.
  if (_state->body && _state->body->_state) _state->body->_state->compoundDirty = true;
}

Bounds Collider::GetBounds() const {
  const Transform& t = GetTransform();
  // Runs before hasShape and the build are read, as both may change here.
  if (_state && _state->world) _state->world->Prepare(_state->body);
  if (!_state || !_state->hasShape) return Bounds(t.Position(), Vector3::Zero);
  const detail::ShapeBuild& b = _state->build;
  const Quaternion rot = t.Rotation();
  // Composes the object's pose with the shape's pose inside the object. The offset is already
  // scaled, so it is only rotated and no scale is applied again.
  btTransform xf(detail::ToBt(rot * b.rotation), detail::ToBt(t.Position() + rot * b.offset));
  btVector3 lo, hi;
  b.shape->getAabb(xf, lo, hi);
  Bounds out;
  out.SetMinMax(detail::FromBt(lo), detail::FromBt(hi));
  return out;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
  const Transform& t = GetTransform();
  const Quaternion rot = t.Rotation();
  const Vector3 origin = t.Position();
  // Undoes position and rotation but not scale, so lengths stay in world units and the nearest
  // point is right under uneven scale. Example: a default box at x = 1 with scale 2, asked for x =
  // 3, gives local 2, clamps to the half size 1 and returns x = 2.
  const Vector3 local = Quaternion::Inverse(rot) * (position - origin);
  return origin + rot * ClosestLocalPoint(local, Abs(t.LossyScale()));
}

// --- Box --------------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& center) {
  _center = center;
  MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
  _size = Abs(size);
  MarkShapeDirty();
}

bool BoxCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
  const Vector3 full = Vector3::Scale(_size, scale);
  // Clamps each half extent separately, so a flat box stays flat in one axis and keeps its true
  // size in the others.
  const Vector3 half = Vector3::Max(full * 0.5f, Vector3(MIN_EXTENT, MIN_EXTENT, MIN_EXTENT));
  // The margin shrinks with thin boxes to stay below the half extent: a smallest half of 0.5 keeps
  // 0.002, one of 0.001 gets 0.0005.
  out.shape = detail::BuildBoxShape(detail::ToBt(half),
                                    std::min(MARGIN, std::min({half.x, half.y, half.z}) * 0.5f));
  out.offset = Vector3::Scale(_center, scale);
  out.rotation = Quaternion::Identity;
  out.centroid = out.offset;
  // Uses the unclamped size, so a box with a zero side reports zero volume even though its shape
  // has thickness.
  out.volume = full.x * full.y * full.z;
  return true;
}

Vector3 BoxCollider::ClosestLocalPoint(const Vector3& local, const Vector3& scale) const {
  const Vector3 c = Vector3::Scale(_center, scale);
  const Vector3 half = Vector3::Scale(_size, scale) * 0.5f;
  return Vector3::Min(Vector3::Max(local, c - half), c + half);
}

// --- Sphere -----------------------------------------------------------------------------------

void SphereCollider::SetCenter(const Vector3& center) {
  _center = center;
  MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  MarkShapeDirty();
}

bool SphereCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
  // The largest scale component wins, because the shape must stay round: radius 0.5 under scale
  // (1, 2, 1) becomes 1.
  const float r = std::max(_radius * std::max({scale.x, scale.y, scale.z}), MIN_EXTENT);
  out.shape = std::make_unique<btSphereShape>(r);
  out.offset = Vector3::Scale(_center, scale);
  out.rotation = Quaternion::Identity;
  out.centroid = out.offset;
  out.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
  return true;
}

Vector3 SphereCollider::ClosestLocalPoint(const Vector3& local, const Vector3& scale) const {
  const Vector3 c = Vector3::Scale(_center, scale);
  const float r = _radius * std::max({scale.x, scale.y, scale.z});
  const Vector3 d = local - c;
  // Also catches a query exactly at the centre, so Normalized below never gets a zero vector.
  if (d.SqrMagnitude() <= r * r) return local;
  return c + d.Normalized() * r;
}

// --- Capsule ----------------------------------------------------------------------------------

void CapsuleCollider::SetCenter(const Vector3& center) {
  _center = center;
  MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::fabs(height);
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  // Checked here because the axis later indexes vector components directly.
  if (axis < 0 || axis > 2) {
    LogError("CapsuleCollider::SetDirection: axis ", axis, " is not 0, 1 or 2");
    return;
  }
  _direction = axis;
  MarkShapeDirty();
}

namespace {
// Radius and half segment length of a capsule under `scale`.
void CapsuleDims(float radius, float height, int axis, const Vector3& scale, float& r,
                 float& halfSegment) {
  const float along = scale[axis];
  // The modulo picks the two other axes, for example 0 and 1 for axis 2.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  r = std::max(radius * across, MIN_EXTENT);
  // The caps take one radius from each end. Radius 0.5 and height 2 at scale 1 leave a half
  // segment of 0.5; doubling the scale across makes r = 1 and leaves 0, a plain sphere.
  halfSegment = std::max(height * along * 0.5f - r, 0.0f);
}
}  // namespace

bool CapsuleCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
  float r = 0.0f, halfSegment = 0.0f;
  CapsuleDims(_radius, _height, _direction, scale, r, halfSegment);
  // Bullet's capsule height counts only the part between the cap centres.
  const float cylinder = halfSegment * 2.0f;
  // Bullet has a class per axis, so the shape needs no rotation of its own.
  if (_direction == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  } else if (_direction == 1) {
    out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  } else {
    out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  }
  out.offset = Vector3::Scale(_center, scale);
  out.rotation = Quaternion::Identity;
  out.centroid = out.offset;
  // Cylinder plus the two caps as one sphere, with the common factor pi r² taken out.
  out.volume = Mathf::PI * r * r * (cylinder + 4.0f / 3.0f * r);
  return true;
}

Vector3 CapsuleCollider::ClosestLocalPoint(const Vector3& local, const Vector3& scale) const {
  float r = 0.0f, halfSegment = 0.0f;
  CapsuleDims(_radius, _height, _direction, scale, r, halfSegment);
  const Vector3 c = Vector3::Scale(_center, scale);
  Vector3 axis;
  axis[_direction] = 1.0f;
  // Projects the point onto the capsule's axis and limits it to the segment; the rest is then a
  // sphere test around that spot.
  const float t = Mathf::Clamp(Vector3::Dot(local - c, axis), -halfSegment, halfSegment);
  const Vector3 onSegment = c + axis * t;
  const Vector3 d = local - onSegment;
  if (d.SqrMagnitude() <= r * r) return local;
  return onSegment + d.Normalized() * r;
}

// --- Mesh -------------------------------------------------------------------------------------

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  _sharedMesh = std::move(mesh);
  MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
  _convex = convex;
  MarkShapeDirty();
}

// Compares identity and version, so both a swapped mesh and one edited in place are noticed.
bool MeshCollider::ShapeOutdated() const {
  return _sharedMesh.get() != _builtMesh ||
         (_sharedMesh && _sharedMesh->Version() != _builtVersion);
}

bool MeshCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
  // Recorded before any early return, so a failed build also counts as current until the mesh or
  // its version changes.
  _builtMesh = _sharedMesh.get();
  _builtVersion = _sharedMesh ? _sharedMesh->Version() : 0;
  const std::string& name = GetGameObject().Name();
  if (!_sharedMesh) return false;  // not given yet
  if (_sharedMesh->VertexCount() < 3) {
    LogError("MeshCollider on '", name, "': mesh '", _sharedMesh->Name(),
             "' has fewer than 3 vertices; it collides with nothing");
    return false;
  }
  const auto& vertices = _sharedMesh->Vertices();
  std::vector<Vector3> points;
  points.reserve(vertices.size());
  for (const Vector3& v : vertices) points.push_back(Vector3::Scale(v, scale));
  const std::vector<std::uint32_t> triangles = _sharedMesh->Triangles();

  // Volume and centre from the closed surface (signed tetrahedra); vertex mean as fallback.
  double volume = 0.0;
  Vector3 weighted;
  // Stops before an incomplete last triple: 7 indices give two triangles.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vector3& a = points[triangles[t]];
    const Vector3& b = points[triangles[t + 1]];
    const Vector3& c = points[triangles[t + 2]];
    // Signed volume of the tetrahedron from the origin to the triangle. Corners (1,0,0), (0,1,0),
    // (0,0,1) give 1/6, and its centre is their sum over 4, here 0.25 on each axis. Parts outside
    // a closed surface cancel by sign.
    const float v = Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
    volume += v;
    weighted += (a + b + c) * (v / 4.0f);
  }
  Vector3 lo = points[0], hi = points[0];
  Vector3 mean;
  for (const Vector3& p : points) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
    mean += p;
  }
  mean /= static_cast<float>(points.size());
  const Vector3 extent = hi - lo;
  const float boxVolume = extent.x * extent.y * extent.z;
  if (std::fabs(volume) > 1e-12) {
    // Dividing by the signed volume keeps the centre right for inward winding too, since both sums
    // change sign together.
    out.centroid = weighted / static_cast<float>(volume);
    out.volume = static_cast<float>(std::fabs(volume));
  } else {
    out.centroid = mean;
    // A flat mesh has a bounding box of zero volume; the floor keeps the result positive.
    out.volume = std::max(boxVolume, 1e-9f);
  }
  out.offset = Vector3::Zero;
  out.rotation = Quaternion::Identity;

  // Warns once per collider, however often the shape is rebuilt.
  if (!_convex && out.needConvex && !_warnedConvex) {
    _warnedConvex = true;
    LogWarning("MeshCollider on '", name,
               "': a non-convex mesh on a dynamic body collides as its convex hull");
  }
  if (_convex || out.needConvex) {
    // Centred on its centre of mass, so a body can use it without a compound.
    out.offset = out.centroid;
    // Moves the points by the opposite of the offset, so the placed hull still coincides with the
    // mesh.
    for (Vector3& p : points) p -= out.centroid;
    if (auto built =
            detail::BuildHullShape(points, MARGIN, triangles.empty() ? nullptr : &triangles)) {
      out.shape = std::move(built);
      return true;
    }
    // Flat or degenerate: Bullet's own path copes with the lower-dimensional hull.
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips the bounds update per point; one recalculation after the loop covers
    // them all.
    for (const Vector3& p : points) hull->addPoint(detail::ToBt(p), false);
    hull->recalcLocalAabb();
    if (points.size() > 8) hull->optimizeConvexHull();
    hull->setMargin(MARGIN);
    // The cached bounds include the margin, so they are computed again once the margin and the
    // final points are set.
    hull->recalcLocalAabb();
    // Face clipping gives flat faces full contact patches (no rocking on a counter).
    hull->initializePolyhedralFeatures();
    out.shape = std::move(hull);
    return true;
  }
  if (triangles.empty()) {
    LogError("MeshCollider on '", name, "': a non-convex mesh needs triangles");
    return false;
  }
  auto tri = std::make_unique<btTriangleMesh>(true, false);
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    tri->addTriangle(detail::ToBt(points[triangles[t]]), detail::ToBt(points[triangles[t + 1]]),
                     detail::ToBt(points[triangles[t + 2]]), false);
  }
  // Constructed after the triangles are added, because the constructor builds its tree from them.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true);
  shape->setMargin(MARGIN);
  // The shape only points at the triangle storage, so the two must be kept together; moving the
  // owner leaves the address unchanged.
  out.triangles = std::move(tri);
  out.shape = std::move(shape);
  return true;
}

Vector3 MeshCollider::ClosestLocalPoint(const Vector3& local, const Vector3& scale) const {
  // With no mesh there is nothing to clamp against, and the query point comes back unchanged.
  if (!_sharedMesh) return local;
  const Bounds& b = _sharedMesh->GetBounds();
  const Vector3 lo = Vector3::Scale(b.Min(), scale), hi = Vector3::Scale(b.Max(), scale);
  // Clamps to the scaled bounding box of the mesh, not to its triangles. Ordering lo and hi again
  // keeps the clamp valid if a scale component is negative.
  return Vector3::Min(Vector3::Max(local, Vector3::Min(lo, hi)), Vector3::Max(lo, hi));
}

// --- Records ----------------------------------------------------------------------------------

GameObject* Collision::GetGameObject() const {
  return collider ? &collider->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
  return collider ? &collider->GetTransform() : nullptr;
}

ContactPoint Collision::GetContact(int index) const {
  // Negative values are rejected before the cast to an unsigned index. An exit record has no
  // contacts, so every index fails there.
  if (index < 0 || index >= ContactCount()) {
    LogError("Collision::GetContact: index ", index, " out of range");
    return {};
  }
  return contacts[static_cast<std::size_t>(index)];
}

Transform* RaycastHit::GetTransform() const {
  // Null when no collider is set, as in a default-constructed hit.
  return collider ? &collider->GetTransform() : nullptr;
}

}  // namespace platform
