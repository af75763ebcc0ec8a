// Mesh: vertex streams and 32-bit triangle lists (sub-meshes), made and changed at run time.
//
// Meshes are shared (std::shared_ptr) by filters, renderers and mesh colliders; a mesh goes when
// its last user lets go, and LiveCount() counts the ones alive (leak checks). Optional streams
// (normals, tangents, uv0, colours) are either empty or as long as the vertices. Triangles whose
// indices fall outside the vertices are refused with an error. Every change bumps Version().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace platform {

class Mesh {
 public:
  explicit Mesh(std::string name = {});
  // A copy is a new mesh with the same data.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh();

  static std::shared_ptr<Mesh> Create(std::string name = {});

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const std::vector<Vector3>& Vertices() const { return _vertices; }
  // New vertices; streams of another length are cleared, sub-meshes that no longer fit too.
  void SetVertices(std::vector<Vector3> vertices);
  std::size_t VertexCount() const { return _vertices.size(); }

  const std::vector<Vector3>& Normals() const { return _normals; }
  void SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector4>& Tangents() const { return _tangents; }
  void SetTangents(std::vector<Vector4> tangents);
  const std::vector<Vector2>& Uv() const { return _uv; }
  void SetUv(std::vector<Vector2> uv);
  const std::vector<Color32>& Colors32() const { return _colors; }
  void SetColors32(std::vector<Color32> colors);

  int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
  // At least 1; new sub-meshes start empty, dropped ones lose their triangles.
  void SetSubMeshCount(int count);
  // Empty (with an error) for a sub-mesh out of range.
  const std::vector<std::uint32_t>& GetIndices(int subMesh) const;
  // Refused with an error when the count is not a multiple of 3, an index is out of range or
  // the sub-mesh does not exist. Recalculates the bounds when asked.
  bool SetIndices(std::vector<std::uint32_t> indices, int subMesh = 0, bool calculateBounds = true);
  // Every sub-mesh's triangles, in sub-mesh order.
  std::vector<std::uint32_t> Triangles() const;
  std::size_t IndexCount() const;

  const Bounds& GetBounds() const { return _bounds; }
  void SetBounds(const Bounds& bounds) { _bounds = bounds; }
  // Bounds of the vertices (zero bounds for no vertices).
  void RecalculateBounds();
  // Area-weighted smooth normals from the triangles; vertices no triangle uses get zero.
  void RecalculateNormals();
  // Drops every vertex, stream and triangle (one empty sub-mesh remains).
  void Clear();

  std::uint64_t Version() const { return _version; }
  static std::size_t LiveCount();

 private:
  void Touch() { ++_version; }

  std::string _name;
  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<Vector4> _tangents;
  std::vector<Vector2> _uv;
  std::vector<Color32> _colors;
  std::vector<std::vector<std::uint32_t>> _subMeshes{1};
  Bounds _bounds;
  std::uint64_t _version = 0;
};

}  // namespace platform
