/*
 * Copies meshes between the engine's type and the Kerfwright library's plain arrays, converting
 * triangle indices between unsigned and signed.
 */
#include "cutting/mesh_conversion.h"

#include <cstdint>
#include <vector>

namespace mesh_conversion {

Kerfwright::MeshData ToMeshData(const platform::Mesh& mesh) {
  Kerfwright::MeshData data;
  data.vertices = mesh.Vertices();
  data.normals = mesh.Normals();
  data.colors = mesh.Colors32();
  data.tangents = mesh.Tangents();
  data.uv = mesh.Uv();
  const std::vector<std::uint32_t> triangles = mesh.Triangles();
  data.triangles.reserve(triangles.size());
  for (std::uint32_t index : triangles) data.triangles.push_back(static_cast<int>(index));
  return data;
}

std::shared_ptr<platform::Mesh> ToMesh(const Kerfwright::MeshData& data, std::string name) {
  auto mesh = platform::Mesh::Create(std::move(name));
  mesh->SetVertices(data.vertices);
  const std::size_t count = data.vertices.size();
  // An attribute is copied only with exactly one entry per vertex: 3 normals for 4 vertices are
  // dropped, as is an empty array.
  if (data.normals.size() == count) mesh->SetNormals(data.normals);
  if (data.tangents.size() == count) mesh->SetTangents(data.tangents);
  if (data.uv.size() == count) mesh->SetUv(data.uv);
  if (data.colors.size() == count) mesh->SetColors32(data.colors);
  std::vector<std::uint32_t> indices;
  indices.reserve(data.triangles.size());
  bool valid = true;
  for (int index : data.triangles) {
    // Cast to unsigned, -1 would become 4294967295. One negative index therefore discards the
    // whole triangle list, and the mesh keeps only its vertices and attributes.
    if (index < 0) valid = false;
    indices.push_back(static_cast<std::uint32_t>(index));
  }
  if (valid) {
    mesh->SetIndices(std::move(indices), 0, true);
  } else {
    mesh->RecalculateBounds();
  }
  return mesh;
}

}  // namespace mesh_conversion
