// Generated meshes for tests and benchmarks: closed, outward-wound solids (the cross product
// of a triangle's edges points out of the solid), plus the checks their properties are
// measured with (signed volume, closedness after welding equal positions).
//
// Seam vertices are exact copies, as a modelling tool exports them: equal positions have
// equal bits. Every generator fills normals, tangents and uvs; WithColors adds colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "cutting/slicing/mesh_data.h"

namespace Kerfwright::fixtures {

namespace detail {

inline void AddVertex(MeshData& m, const Vector3& p, const Vector3& n, const Vector4& t,
                      const Vector2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.tangents.push_back(t);
  m.uv.push_back(uv);
}

inline void AddTriangle(MeshData& m, int a, int b, int c) {
  m.triangles.push_back(a);
  m.triangles.push_back(b);
  m.triangles.push_back(c);
}

inline Vector3 Normalized(const Vector3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Vector3(v.x / length, v.y / length, v.z / length) : v;
}

}  // namespace detail

// Triangles of UvSphere(segments, rings): two per quad, one per quad at each pole.
inline int UvSphereTriangleCount(int segments, int rings) { return 2 * segments * (rings - 1); }

// Sphere about the origin; rings >= 2, segments >= 3. The seam and the poles are duplicated.
inline MeshData UvSphere(int segments, int rings, float radius = 0.5f) {
  MeshData m;
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i <= rings; ++i) {
    const float theta = pi * static_cast<float>(i) / static_cast<float>(rings);
    const float sinTheta = (i == 0 || i == rings) ? 0.0f : std::sin(theta);
    const float cosTheta = i == 0 ? 1.0f : (i == rings ? -1.0f : std::cos(theta));
    for (int j = 0; j <= segments; ++j) {
      const int jj = j % segments;  // the seam repeats column 0 exactly
      const float phi = 2.0f * pi * static_cast<float>(jj) / static_cast<float>(segments);
      const Vector3 n(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
      detail::AddVertex(m, Vector3(n.x * radius, n.y * radius, n.z * radius), n,
                        Vector4(-std::sin(phi), 0.0f, std::cos(phi), 1.0f),
                        Vector2(static_cast<float>(j) / segments, static_cast<float>(i) / rings));
    }
  }
  const auto at = [segments](int i, int j) { return i * (segments + 1) + j; };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      if (i > 0) detail::AddTriangle(m, at(i, j), at(i, j + 1), at(i + 1, j));
      if (i < rings - 1) detail::AddTriangle(m, at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }
  }
  return m;
}

// Quads as two triangles, outward for corners a, b, c, d in order about the outward normal.
inline void AddQuad(MeshData& m, int a, int b, int c, int d) {
  detail::AddTriangle(m, a, b, c);
  detail::AddTriangle(m, a, c, d);
}

// Axis-aligned box about the origin with 24 unwelded vertices (four per face, uv 0..1 each).
inline MeshData Cube24(float half = 0.5f) {
  MeshData m;
  struct Face {
    Vector3 n, u, v;  // outward normal and two in-face axes with cross(u, v) == -n
  };
  // cross(u, v) = -n makes (corner, +v, +u+v, +u) run so the triangle cross product points
  // along n.
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const int base = static_cast<int>(m.vertices.size());
    const float su[4] = {-1, -1, 1, 1};
    const float sv[4] = {-1, 1, 1, -1};
    for (int k = 0; k < 4; ++k) {
      const Vector3 p(half * (f.n.x + su[k] * f.u.x + sv[k] * f.v.x),
                      half * (f.n.y + su[k] * f.u.y + sv[k] * f.v.y),
                      half * (f.n.z + su[k] * f.u.z + sv[k] * f.v.z));
      detail::AddVertex(m, p, f.n, Vector4(f.u.x, f.u.y, f.u.z, 1.0f),
                        Vector2((su[k] + 1) * 0.5f, (sv[k] + 1) * 0.5f));
    }
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

// Closed prism of an outline in the xz plane, from y = 0 to `height`. The outline runs
// clockwise when drawn with x to the right and z up. The caps are fans about `center`, which
// must see the whole outline.
inline MeshData Prism(const std::vector<Vector2>& outline, const Vector2& center, float height) {
  MeshData m;
  const int count = static_cast<int>(outline.size());
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? 0.0f : height;
    const Vector3 n(0.0f, cap == 0 ? -1.0f : 1.0f, 0.0f);
    const int base = static_cast<int>(m.vertices.size());
    detail::AddVertex(m, Vector3(center.x, y, center.y), n, Vector4(1, 0, 0, 1), center);
    for (const Vector2& p : outline) {
      detail::AddVertex(m, Vector3(p.x, y, p.y), n, Vector4(1, 0, 0, 1), p);
    }
    for (int k = 0; k < count; ++k) {
      const int a = base + 1 + k, b = base + 1 + (k + 1) % count;
      if (cap == 0) {
        detail::AddTriangle(m, base, a, b);
      } else {
        detail::AddTriangle(m, base, b, a);
      }
    }
  }
  for (int k = 0; k < count; ++k) {
    const Vector2 p = outline[k], q = outline[(k + 1) % count];
    const Vector3 n = detail::Normalized(Vector3(p.y - q.y, 0.0f, q.x - p.x));
    const int base = static_cast<int>(m.vertices.size());
    const Vector4 t(q.x - p.x, 0.0f, q.y - p.y, 1.0f);
    detail::AddVertex(m, Vector3(p.x, 0, p.y), n, t, Vector2(0, 0));
    detail::AddVertex(m, Vector3(q.x, 0, q.y), n, t, Vector2(1, 0));
    detail::AddVertex(m, Vector3(q.x, height, q.y), n, t, Vector2(1, 1));
    detail::AddVertex(m, Vector3(p.x, height, p.y), n, t, Vector2(0, 1));
    AddQuad(m, base, base + 3, base + 2, base + 1);
  }
  for (std::size_t k = 0; k < m.triangles.size(); k += 3) {
    std::swap(m.triangles[k + 1], m.triangles[k + 2]);
  }
  return m;
}

inline std::vector<Vector2> LOutline() { return {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}; }

// Star of `tips` points, radii `outer` and `inner`, clockwise as Prism wants it.
inline std::vector<Vector2> StarOutline(int tips, float outer, float inner) {
  std::vector<Vector2> outline;
  const float pi = std::numbers::pi_v<float>;
  for (int k = 0; k < 2 * tips; ++k) {
    const float angle = -pi * static_cast<float>(k) / static_cast<float>(tips);
    const float r = k % 2 == 0 ? outer : inner;
    outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  return outline;
}

// Star of `tips` points with uneven radii (a fixed pattern), clockwise as Prism wants it: a
// deeply concave outline whose ears meet many concave corners.
inline std::vector<Vector2> SpikyOutline(int tips) {
  std::vector<Vector2> outline;
  const float pi = std::numbers::pi_v<float>;
  std::uint32_t state = 2463534242u;
  for (int k = 0; k < 2 * tips; ++k) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    const float unit = static_cast<float>(state % 1000u) / 1000.0f;
    const float angle = -pi * static_cast<float>(k) / static_cast<float>(tips);
    const float r = k % 2 == 0 ? 0.6f + 0.4f * unit : 0.1f + 0.2f * unit;
    outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  return outline;
}

inline MeshData LPrism() { return Prism(LOutline(), Vector2(0.5f, 0.5f), 0.7f); }
inline MeshData StarPrism() { return Prism(StarOutline(5, 1.0f, 0.4f), Vector2(0, 0), 0.5f); }

// Cylinder along y about the origin, rim vertices not shared between side and caps.
inline MeshData Cylinder(int segments, float radius = 0.5f, float height = 1.0f) {
  std::vector<Vector2> outline;
  const float pi = std::numbers::pi_v<float>;
  for (int k = 0; k < segments; ++k) {
    const float angle = -2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
    outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  MeshData m = Prism(outline, Vector2(0, 0), height);
  for (Vector3& v : m.vertices) v.y -= height * 0.5f;
  return m;
}

// Torus about the y axis: ring radius `major`, tube radius `minor`.
inline MeshData Torus(int majorSegments, int minorSegments, float major = 0.6f,
                      float minor = 0.25f) {
  MeshData m;
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i <= majorSegments; ++i) {
    const int ii = i % majorSegments;
    const float u = 2.0f * pi * static_cast<float>(ii) / static_cast<float>(majorSegments);
    for (int j = 0; j <= minorSegments; ++j) {
      const int jj = j % minorSegments;
      const float v = 2.0f * pi * static_cast<float>(jj) / static_cast<float>(minorSegments);
      const Vector3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
      const float r = major + minor * std::cos(v);
      detail::AddVertex(
          m, Vector3(r * std::cos(u), minor * std::sin(v), r * std::sin(u)), n,
          Vector4(-std::sin(u), 0.0f, std::cos(u), 1.0f),
          Vector2(static_cast<float>(i) / majorSegments, static_cast<float>(j) / minorSegments));
    }
  }
  const auto at = [minorSegments](int i, int j) { return i * (minorSegments + 1) + j; };
  for (int i = 0; i < majorSegments; ++i) {
    for (int j = 0; j < minorSegments; ++j) {
      AddQuad(m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }
  }
  return m;
}

// The mesh with a colour per vertex made from its position.
inline MeshData WithColors(MeshData m) {
  m.colors.clear();
  for (const Vector3& p : m.vertices) {
    const auto channel = [](float f) {
      return static_cast<std::uint8_t>(std::clamp(static_cast<int>((f + 1.0f) * 127.0f), 0, 255));
    };
    m.colors.emplace_back(channel(p.x), channel(p.y), channel(p.z), 255);
  }
  return m;
}

struct NamedMesh {
  std::string name;
  MeshData mesh;
};

// The closed solids the slicer is tested on.
inline std::vector<NamedMesh> ClosedSolids() {
  return {
      {"sphere_8x6", UvSphere(8, 6)},
      {"sphere_24x16", UvSphere(24, 16)},
      {"sphere_64x48", UvSphere(64, 48)},
      {"cube24", Cube24()},
      {"cylinder_20", Cylinder(20)},
      {"torus_24x12", Torus(24, 12)},
      {"l_prism", LPrism()},
      {"star_prism", StarPrism()},
      {"colored_sphere", WithColors(UvSphere(16, 12))},
  };
}

// Six times the signed volume summed over the triangles is dot(a, cross(b, c)).
inline double SignedVolume(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
  double sum = 0.0;
  for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
    const Vector3& a = vertices[indices[k]];
    const Vector3& b = vertices[indices[k + 1]];
    const Vector3& c = vertices[indices[k + 2]];
    const double cx = double(b.y) * c.z - double(b.z) * c.y;
    const double cy = double(b.z) * c.x - double(b.x) * c.z;
    const double cz = double(b.x) * c.y - double(b.y) * c.x;
    sum += a.x * cx + a.y * cy + a.z * cz;
  }
  return sum / 6.0;
}

// Weld ids: positions closer than the engine's equality tolerance (squared distance below
// 1e-10) share an id, chains of such positions included.
inline std::vector<int> WeldIds(const std::vector<Vector3>& vertices) {
  const double cell = 2e-5;  // larger than the tolerance distance 1e-5
  std::map<std::tuple<long long, long long, long long>, std::vector<int>> grid;
  std::vector<int> parent(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) parent[i] = static_cast<int>(i);
  const auto find = [&parent](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  const auto cellOf = [cell](float f) { return static_cast<long long>(std::floor(f / cell)); };
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& p = vertices[i];
    const long long cx = cellOf(p.x), cy = cellOf(p.y), cz = cellOf(p.z);
    for (long long dx = -1; dx <= 1; ++dx) {
      for (long long dy = -1; dy <= 1; ++dy) {
        for (long long dz = -1; dz <= 1; ++dz) {
          const auto it = grid.find({cx + dx, cy + dy, cz + dz});
          if (it == grid.end()) continue;
          for (int j : it->second) {
            const Vector3& q = vertices[j];
            const float ex = p.x - q.x, ey = p.y - q.y, ez = p.z - q.z;
            if (ex * ex + ey * ey + ez * ez < 1e-10f) parent[find(j)] = find(static_cast<int>(i));
          }
        }
      }
    }
    grid[{cx, cy, cz}].push_back(static_cast<int>(i));
  }
  std::vector<int> ids(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) ids[i] = find(static_cast<int>(i));
  return ids;
}

// Directed edges (after welding equal positions) that have no twin running the other way;
// zero for a closed, consistently wound surface. Edges collapsed by the weld are skipped.
inline int UnmatchedEdges(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
  const std::vector<int> id = WeldIds(vertices);
  std::map<std::pair<int, int>, int> directed;
  for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
    for (int e = 0; e < 3; ++e) {
      const int a = id[indices[k + e]], b = id[indices[k + (e + 1) % 3]];
      if (a == b) continue;
      ++directed[{a, b}];
    }
  }
  int unmatched = 0;
  for (const auto& [edge, count] : directed) {
    const auto twin = directed.find({edge.second, edge.first});
    const int twins = twin == directed.end() ? 0 : twin->second;
    unmatched += std::max(0, count - twins);
  }
  return unmatched;
}

}  // namespace Kerfwright::fixtures
