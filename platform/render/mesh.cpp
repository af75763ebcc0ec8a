/*
 * Keeps a mesh's streams and triangle lists consistent with its vertices, so code that walks the
 * indices can use them without checking. Vertices go in first: the stream setters and SetIndices
 * check against the current vertex count and leave the mesh as it was when they refuse. Accepted
 * changes to vertices, streams or triangles end in Touch(), which lets a user of the mesh notice
 * them through Version().
 */
#include "platform/render/mesh.h"

#include <atomic>

#include "platform/log/log.h"

namespace platform {

namespace {
std::atomic<std::size_t> g_liveMeshes{0};

// An empty stream passes, which is how a caller removes an optional stream.
template <class T>
bool CheckStream(const char* what, const std::vector<T>& stream, std::size_t vertexCount) {
  if (!stream.empty() && stream.size() != vertexCount) {
    LogError("Mesh: ", what, " count ", stream.size(), " does not match vertex count ",
             vertexCount);
    return false;
  }
  return true;
}
}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)) { ++g_liveMeshes; }

// The version is not copied, so the new mesh counts its own changes from 0.
Mesh::Mesh(const Mesh& other)
    : _name(other._name),
      _vertices(other._vertices),
      _normals(other._normals),
      _tangents(other._tangents),
      _uv(other._uv),
      _colors(other._colors),
      _subMeshes(other._subMeshes),
      _bounds(other._bounds) {
  ++g_liveMeshes;
}

Mesh::~Mesh() { --g_liveMeshes; }

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  return std::make_shared<Mesh>(std::move(name));
}

std::size_t Mesh::LiveCount() { return g_liveMeshes.load(); }

// Streams of the same length are kept even though the positions changed, and the bounds are not
// recalculated. One index that no longer fits drops its whole sub-mesh: going from 4 vertices to 3
// empties {0, 1, 2, 0, 2, 3} because of the 3, while other sub-meshes stay.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
  _vertices = std::move(vertices);
  const std::size_t n = _vertices.size();
  if (_normals.size() != n) _normals.clear();
  if (_tangents.size() != n) _tangents.clear();
  if (_uv.size() != n) _uv.clear();
  if (_colors.size() != n) _colors.clear();
  for (auto& indices : _subMeshes) {
    for (std::uint32_t i : indices) {
      if (i >= n) {
        LogWarning("Mesh '", _name, "': triangles dropped, they index past the new vertices");
        indices.clear();
        // Clearing invalidated the iterators of this loop, so it must not go on.
        break;
      }
    }
  }
  Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!CheckStream("normal", normals, _vertices.size())) return;
  _normals = std::move(normals);
  Touch();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
  if (!CheckStream("tangent", tangents, _vertices.size())) return;
  _tangents = std::move(tangents);
  Touch();
}

void Mesh::SetUv(std::vector<Vector2> uv) {
  if (!CheckStream("uv", uv, _vertices.size())) return;
  _uv = std::move(uv);
  Touch();
}

void Mesh::SetColors32(std::vector<Color32> colors) {
  if (!CheckStream("colour", colors, _vertices.size())) return;
  _colors = std::move(colors);
  Touch();
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 1) {
    LogError("Mesh '", _name, "': sub-mesh count ", count, " refused");
    return;
  }
  _subMeshes.resize(static_cast<std::size_t>(count));
  Touch();
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int subMesh) const {
  // The result is a reference, so the empty list has to outlive the call.
  static const std::vector<std::uint32_t> kEmpty;
  if (subMesh < 0 || subMesh >= SubMeshCount()) {
    LogError("Mesh '", _name, "': no sub-mesh ", subMesh);
    return kEmpty;
  }
  return _subMeshes[static_cast<std::size_t>(subMesh)];
}

// All checks come before the move, so a refused list leaves the old triangles in place. An empty
// list passes and empties the sub-mesh.
bool Mesh::SetIndices(std::vector<std::uint32_t> indices, int subMesh, bool calculateBounds) {
  if (subMesh < 0 || subMesh >= SubMeshCount()) {
    LogError("Mesh '", _name, "': no sub-mesh ", subMesh);
    return false;
  }
  if (indices.size() % 3 != 0) {
    LogError("Mesh '", _name, "': index count ", indices.size(), " is not a multiple of 3");
    return false;
  }
  for (std::uint32_t i : indices) {
    if (i >= _vertices.size()) {
      LogError("Mesh '", _name, "': index ", i, " out of range (", _vertices.size(), " vertices)");
      return false;
    }
  }
  _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(indices);
  // Covers all vertices of the mesh, not just those this sub-mesh uses.
  if (calculateBounds) RecalculateBounds();
  Touch();
  return true;
}

std::vector<std::uint32_t> Mesh::Triangles() const {
  std::vector<std::uint32_t> all;
  all.reserve(IndexCount());
  for (const auto& s : _subMeshes) all.insert(all.end(), s.begin(), s.end());
  return all;
}

std::size_t Mesh::IndexCount() const {
  std::size_t n = 0;
  for (const auto& s : _subMeshes) n += s.size();
  return n;
}

void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = Bounds();
    return;
  }
  Vector3 lo = _vertices[0], hi = _vertices[0];
  for (const Vector3& v : _vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  _bounds.SetMinMax(lo, hi);
}

// Sums the face normals at each vertex over all sub-meshes, then normalises, so vertices shared
// between faces are smoothed. The winding gives the direction: (0,0,0), (0,1,0), (1,1,0) yields
// (0, 0, -1).
void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(_vertices.size(), Vector3::Zero);
  for (const auto& s : _subMeshes) {
    for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
      const Vector3& a = _vertices[s[t]];
      const Vector3& b = _vertices[s[t + 1]];
      const Vector3& c = _vertices[s[t + 2]];
      // Unnormalised: weights each face by its area.
      const Vector3 n = Vector3::Cross(b - a, c - a);
      normals[s[t]] += n;
      normals[s[t + 1]] += n;
      normals[s[t + 2]] += n;
    }
  }
  for (Vector3& n : normals) n = n.Normalized();
  _normals = std::move(normals);
  Touch();
}

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _tangents.clear();
  _uv.clear();
  _colors.clear();
  // One sub-mesh must remain so that SetIndices with its default sub-mesh 0 still works.
  _subMeshes.assign(1, {});
  _bounds = Bounds();
  Touch();
}

}  // namespace platform
