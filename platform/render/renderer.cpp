/*
 * Implements copy-on-first-use for materials and meshes, plus world bounds for renderers. An
 * ownership flag tells whether the held pointer is shared or private: the getters copy once and
 * set it, and assigning shared materials clears it, so the next GetMaterial copies again.
 */
#include "platform/render/renderer.h"

#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"

namespace platform {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      _materials(other._materials),
      _block(other._block),
      _shadows(other._shadows),
      _receiveShadows(other._receiveShadows),
      _sortingOrder(other._sortingOrder) {
  // A clone of a renderer with its own material gets its own copy too.
  if (other._ownsFirstMaterial && !_materials.empty() && _materials[0]) {
    // Without this copy, the clone and its source would edit the same material. When the source
    // owns none, the flag keeps its default of false and the pointer stays shared.
    _materials[0] = std::make_shared<Material>(*_materials[0]);
    _ownsFirstMaterial = true;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  _materials = std::move(materials);
  _ownsFirstMaterial = false;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return _materials.empty() ? nullptr : _materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (_materials.empty()) {
    _materials.push_back(std::move(material));
  } else {
    // Only the first slot is replaced; materials for later sub-meshes stay.
    _materials[0] = std::move(material);
  }
  _ownsFirstMaterial = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (_materials.empty() || !_materials[0]) return nullptr;
  if (!_ownsFirstMaterial) {
    _materials[0] = std::make_shared<Material>(*_materials[0]);
    _materials[0]->SetName(_materials[0]->Name() + " (Instance)");
    _ownsFirstMaterial = true;
  }
  return _materials[0];
}

Bounds Renderer::GetBounds() const { return Bounds(GetTransform().Position(), Vector3::Zero); }

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
  if (!_mesh) {
    _mesh = Mesh::Create();
    _ownsMesh = true;
  } else if (!_ownsMesh) {
    _mesh = std::make_shared<Mesh>(*_mesh);
    _mesh->SetName(_mesh->Name() + " Instance");
    _ownsMesh = true;
  }
  return _mesh;
}

Bounds MeshRenderer::GetBounds() const {
  const Transform& t = GetTransform();
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->SharedMesh()) return Bounds(t.Position(), Vector3::Zero);
  const Bounds& local = filter->SharedMesh()->GetBounds();
  const Vector3 lo = local.Min(), hi = local.Max();
  Bounds out(t.TransformPoint(lo), Vector3::Zero);
  // Each bit of i picks the high or low side of one axis, so i = 5 gives (hi.x, lo.y, hi.z). All
  // eight corners are needed because a rotation can make any of them the outermost.
  for (int i = 1; i < 8; ++i) {
    out.Encapsulate(
        t.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  }
  return out;
}

}  // namespace platform
