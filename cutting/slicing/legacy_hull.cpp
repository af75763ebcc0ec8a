/*
 * Cuts a triangle mesh by a plane into two new hulls and keeps welded topology beside the vertex
 * data. The constructor copies the mesh channels and runs BuildTopology, which merges vertices of
 * equal position into points and numbers the edges and triangles between them. Split passes the
 * lists to a HullSplitter that fills two fresh hulls, caps the cut when asked, has the halves'
 * lengths judged, rebuilds their topology and empties this hull. Points, edges and triangles are
 * derived from the vertex and index lists and go stale if those change without another
 * BuildTopology.
 */
#include "cutting/slicing/legacy_hull.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "cutting/slicing/hull_splitter.h"
#include "cutting/slicing/triangulator.h"
#include "platform/log/log.h"

namespace Kerfwright {
namespace {

struct PositionKey {
  std::uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};

PositionKey KeyOf(const Vector3& p) {
  PositionKey key;
  // Adding 0.0f turns -0.0f into +0.0f, so vertices at x = -0 and x = 0 get the same key. Beyond
  // that the bits must match: positions one rounding step apart stay separate points.
  const float x = p.x + 0.0f, y = p.y + 0.0f, z = p.z + 0.0f;
  std::memcpy(&key.x, &x, sizeof x);
  std::memcpy(&key.y, &y, sizeof y);
  std::memcpy(&key.z, &z, sizeof z);
  return key;
}

struct PositionKeyHash {
  std::size_t operator()(const PositionKey& k) const {
    // Colliding hashes cost only time, since the map still compares all three words.
    return (static_cast<std::size_t>(k.x) * 73856093u) ^
           (static_cast<std::size_t>(k.y) * 19349663u) ^
           (static_cast<std::size_t>(k.z) * 83492791u);
  }
};

template <class T>
std::vector<T> ChannelFrom(const std::vector<T>& list, std::size_t count, const char* name) {
  if (list.empty()) return {};
  // A list of the wrong length cannot be paired with the vertices, so it is dropped whole: 23
  // normals for 24 vertices give no normals. Split and GetMesh then treat the channel as absent.
  if (list.size() != count) {
    platform::LogError("LegacyHull: the ", name, " channel has ", list.size(), " entries for ",
                       count, " vertices; it is left out");
    return {};
  }
  return list;
}

}  // namespace

LegacyHull::LegacyHull(const MeshData& mesh)
    : vertices(mesh.vertices),
      normals(ChannelFrom(mesh.normals, mesh.vertices.size(), "normal")),
      tangents(ChannelFrom(mesh.tangents, mesh.vertices.size(), "tangent")),
      uvs(ChannelFrom(mesh.uv, mesh.vertices.size(), "uv")),
      indices(mesh.triangles) {
  BuildTopology();
}

bool LegacyHull::IsEmpty() const { return !isValid || vertices.size() < 3 || indices.size() < 3; }

std::unique_ptr<MeshData> LegacyHull::GetMesh() const {
  if (!isValid) return nullptr;
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices = vertices;
  mesh->triangles = indices;
  mesh->normals = normals;
  mesh->tangents = tangents;
  mesh->uv = uvs;
  return mesh;
}

void LegacyHull::BuildTopology() {
  points.clear();
  vertexPoints.assign(vertices.size(), -1);
  edges.clear();
  triangles.clear();
  std::unordered_map<PositionKey, int, PositionKeyHash> pointOf;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // points.size() is the index a new point is about to take; a repeated position gets the index
    // made for its first vertex.
    auto [it, added] = pointOf.try_emplace(KeyOf(vertices[i]), static_cast<int>(points.size()));
    if (added) {
      points.emplace_back(vertices[i]);
      points.back().index = it->second;
    }
    vertexPoints[i] = it->second;
  }
  std::unordered_map<std::uint64_t, int> edgeOf;
  const auto edge = [&](int p0, int p1) {
    // The smaller point index goes into the high 32 bits, so edge(5, 2) and edge(2, 5) both give
    // (2 << 32) | 5 and share one entry. The stored edge keeps the direction of its first use.
    const std::uint64_t key =
        p0 < p1 ? (static_cast<std::uint64_t>(p0) << 32) | static_cast<std::uint32_t>(p1)
                : (static_cast<std::uint64_t>(p1) << 32) | static_cast<std::uint32_t>(p0);
    auto [it, added] = edgeOf.try_emplace(key, static_cast<int>(edges.size()));
    if (added) edges.emplace_back(it->second, points[p0], points[p1]);
    return it->second;
  };
  const auto count = static_cast<unsigned>(vertices.size());
  for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
    const int v0 = indices[k], v1 = indices[k + 1], v2 = indices[k + 2];
    // As unsigned, -1 becomes 4294967295, so one comparison rejects negative and too large indices
    // alike. A skipped triangle stays in indices, so positions in triangles need not equal k / 3.
    if (static_cast<unsigned>(v0) >= count || static_cast<unsigned>(v1) >= count ||
        static_cast<unsigned>(v2) >= count) {
      continue;
    }
    const int p0 = vertexPoints[v0], p1 = vertexPoints[v1], p2 = vertexPoints[v2];
    triangles.push_back(Triangle{v0, v1, v2, p0, p1, p2, edge(p0, p1), edge(p1, p2), edge(p2, p0)});
  }
}

// Leaves isValid as it is; IsEmpty turns true because no vertices remain.
void LegacyHull::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  uvs.clear();
  indices.clear();
  points.clear();
  vertexPoints.clear();
  edges.clear();
  triangles.clear();
}

void LegacyHull::Split(const Vector3& localPointOnPlane, const Vector3& localPlaneNormal,
                       bool fillCut, const UvMapper* uvMapper, const ColorMapper* /*colorMapper*/,
                       std::unique_ptr<IHull>& resultA, std::unique_ptr<IHull>& resultB,
                       Vector3& center) {
  std::lock_guard<std::mutex> lock(_key);
  center = Vector3(0.0f, 0.0f, 0.0f);
  resultA.reset();
  resultB.reset();
  // This return leaves both results null and the hull uncleared, so a caller has to check the
  // results before using them.
  if (!detail::SplitInputFinite(vertices, localPointOnPlane, localPlaneNormal, "LegacyHull"))
    return;
  Vector3 n = localPlaneNormal;
  if (detail::SameAsZero(n)) n = Vector3(0.0f, 1.0f, 0.0f);

  detail::HullSource source;
  source.vertices = vertices;
  source.indices = indices;
  source.normals = normals;
  source.tangents = tangents;
  source.uvs = uvs;
  source.hasNormals = !normals.empty();
  source.hasTangents = !tangents.empty();
  source.hasUvs = !uvs.empty();
  source = detail::CheckedSource(source, "LegacyHull");

  auto a = std::make_unique<LegacyHull>();
  auto b = std::make_unique<LegacyHull>();
  const auto lists = [&source](LegacyHull& h) {
    // A null list marks a channel the half does not carry. The flags are read from the source that
    // CheckedSource returned, so both halves get the same set.
    return detail::HalfLists{&h.vertices,
                             &h.indices,
                             source.hasNormals ? &h.normals : nullptr,
                             nullptr,
                             source.hasTangents ? &h.tangents : nullptr,
                             source.hasUvs ? &h.uvs : nullptr};
  };
  const detail::HalfLists listsA = lists(*a), listsB = lists(*b);

  bool cap = fillCut;
  // A mesh with neither tangents nor uvs can be capped without a mapper. With either one and no
  // mapper, the split still goes on but the cut stays open.
  if (cap && (source.hasTangents || source.hasUvs) && uvMapper == nullptr) {
    platform::LogWarning(
        "Fill cut failed: A UvMapper was not provided even though the mesh has a tangent/uv "
        "channel");
    cap = false;
  }
  detail::SplitWork& work = detail::ThreadSplitWork();
  detail::HullSplitter splitter(source, localPointOnPlane, n, work);
  splitter.AssignVertices(listsA, listsB);
  splitter.AssignTriangles(listsA, listsB, cap);
  if (cap) {
    std::vector<Vector3>& loopPoints = work.loopPoints;
    std::vector<int>& loopEdges = work.loopEdges;
    splitter.BuildLoops(loopPoints, loopEdges);
    // Without loop points there is no outline to fill, and the halves stay as the splitter left
    // them.
    if (!loopPoints.empty()) {
      Triangulator triangulator(loopPoints, loopEdges, n);
      std::optional<std::vector<int>> newEdges, newTriangleEdges;
      std::vector<int>& capTriangles = work.capTriangles;
      triangulator.Fill(newEdges, capTriangles, newTriangleEdges);
      splitter.AppendCap(listsA, listsB, loopPoints, capTriangles, uvMapper, nullptr);
    }
  }
  detail::ValidateHalves(detail::LengthAlongAxis(a->vertices, n),
                         detail::LengthAlongAxis(b->vertices, n), smallestValidLength,
                         smallestValidRatio, a->isValid, b->isValid);
  // Has to follow AppendCap, so that the cap's vertices and triangles are part of the halves'
  // topology.
  a->BuildTopology();
  b->BuildTopology();
  // Has to follow the splitter's last use, because source was set up from these lists.
  Clear();
  resultA = std::move(a);
  resultB = std::move(b);
}

}  // namespace Kerfwright
