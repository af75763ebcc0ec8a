// Mesh filter and mesh renderer: which mesh the object draws, and the renderer that draws it.
//
// The shared mesh is shared with everyone using it (clones share their template's mesh);
// GetMesh() gives this filter its own copy on first call, as cut pieces need.
#pragma once

#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

namespace platform {

class MeshFilter : public Component {
  PLATFORM_COMPONENT(MeshFilter)

 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter& other) : Component(other), _mesh(other._mesh) {}

  const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _ownsMesh = false;
  }
  // This filter's own copy of the mesh (an empty new mesh when there is none).
  std::shared_ptr<Mesh> GetMesh();

 private:
  std::shared_ptr<Mesh> _mesh;
  bool _ownsMesh = false;
};

class MeshRenderer : public Renderer {
  PLATFORM_COMPONENT(MeshRenderer)

 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;

  // The filter's mesh bounds in world space (the object's position when there is no mesh).
  Bounds GetBounds() const override;
};

}  // namespace platform
