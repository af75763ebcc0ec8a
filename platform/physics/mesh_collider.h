// Mesh collider: the shape of a run-time mesh.
//
// Convex: the convex hull of the mesh's vertices (cut pieces); dynamic bodies need it, so a
// non-convex mesh collider on a dynamic body is taken as convex (warned once). Non-convex: the
// triangles themselves, for static and kinematic objects. Changing the mesh (or its contents)
// rebuilds the shape at the next step. A mesh with too few points to span a volume collides
// with nothing and logs an error.
#pragma once

#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshCollider : public Collider {
  PLATFORM_COMPONENT(MeshCollider)

 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider&) = default;

  const std::shared_ptr<Mesh>& SharedMesh() const { return _sharedMesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  bool Convex() const { return _convex; }
  void SetConvex(bool convex);

 protected:
  bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;
  Vector3 ClosestLocalPoint(const Vector3& local, const Vector3& scale) const override;
  bool ShapeOutdated() const override;

 private:
  std::shared_ptr<Mesh> _sharedMesh;
  bool _convex = false;
  mutable std::uint64_t _builtVersion = 0;
  mutable const Mesh* _builtMesh = nullptr;
  mutable bool _warnedConvex = false;  // warned once per collider
};

}  // namespace platform
