/*
 * Generates ingredient meshes from formulas: tubes swept along a straight or bent axis,
 * ellipsoids, boxes and prisms. The profile functions produce lists of rings, each a distance
 * along the axis and a radius, and SweptTube turns such a list into a surface; the other shapes
 * write their vertices directly. Triangles run counter-clockwise seen from outside, which the last
 * two functions can measure: a positive signed volume for outward winding and no unmatched edges
 * for a closed surface.
 */
#include "app/content/ingredient_meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace content {

namespace {

using Kerfwright::MeshData;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

constexpr float PI = std::numbers::pi_v<float>;

Vector3 Normalized(const Vector3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Vector3(v.x / length, v.y / length, v.z / length) : v;
}

void AddVertex(MeshData& m, const Vector3& p, const Vector3& n, const Vector4& t,
               const Vector2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.tangents.push_back(t);
  m.uv.push_back(uv);
}

void AddTriangle(MeshData& m, int a, int b, int c) {
  m.triangles.push_back(a);
  m.triangles.push_back(b);
  m.triangles.push_back(c);
}

// Corners a, b, c, d in order about the outward normal.
void AddQuad(MeshData& m, int a, int b, int c, int d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// Moves the mesh so its bounds are centred on the origin.
void CenterOnBounds(MeshData& m) {
  // front() needs at least one vertex. The centre is the middle of the extremes, not the average,
  // so the many vertices at a pole do not pull it aside.
  if (m.vertices.empty()) return;
  Vector3 lo = m.vertices.front();
  Vector3 hi = lo;
  for (const Vector3& p : m.vertices) {
    lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  const Vector3 mid((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
  for (Vector3& p : m.vertices) p = Vector3(p.x - mid.x, p.y - mid.y, p.z - mid.z);
}

// Rings x segments grid with a pole at each end: two triangles per quad, one at the poles.
// The frame of each ring has cross(N, B) = T (the axis direction), which winds it outward.
void AddPoleGrid(MeshData& m, int rings, int segments) {
  // Rows are segments + 1 wide because the seam column is stored twice, once for each end of the
  // texture.
  const auto at = [segments](int i, int j) { return i * (segments + 1) + j; };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      // At a pole one triangle of each quad has two corners in the same place and is left out.
      // With 4 rings and 8 segments that gives 8 + 16 + 16 + 8 = 48 triangles.
      if (i > 0) AddTriangle(m, at(i, j), at(i, j + 1), at(i + 1, j));
      if (i < rings - 1) AddTriangle(m, at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }
  }
}

}  // namespace

// Returns an empty mesh for fewer than three rings or for a profile without length. Ring positions
// are read relative to the first ring, and the finished mesh is centred, so the profile may start
// anywhere.
MeshData SweptTube(const std::vector<ProfileRing>& profile, int segments, float bendDegrees) {
  MeshData m;
  if (profile.size() < 3) return m;
  segments = std::max(segments, 3);
  const float start = profile.front().along;
  const float length = profile.back().along - start;
  if (!(length > 0.0f)) return m;
  const float bend = bendDegrees * PI / 180.0f;
  const int rings = static_cast<int>(profile.size()) - 1;
  for (int i = 0; i <= rings; ++i) {
    const float u = (profile[i].along - start) / length - 0.5f;
    Vector3 center(length * u, 0.0f, 0.0f);
    Vector3 axis(1.0f, 0.0f, 0.0f);
    Vector3 up(0.0f, 1.0f, 0.0f);
    // The axis becomes an arc of unchanged length: at length 2 and 90 degrees the radius is about
    // 1.27 and the ends lie at -45 and +45 degrees, both curving towards +y. Near zero bend the
    // radius would grow without limit, so the axis stays straight.
    if (std::fabs(bend) > 1e-4f) {
      const float bendRadius = length / bend;
      const float a = bend * u;
      center = Vector3(bendRadius * std::sin(a), bendRadius * (1.0f - std::cos(a)), 0.0f);
      axis = Vector3(std::cos(a), std::sin(a), 0.0f);
      up = Vector3(-std::sin(a), std::cos(a), 0.0f);
    }
    const Vector3 side(0.0f, 0.0f, 1.0f);
    // The end rings collapse to a point whatever radius the profile gives, which closes the tube.
    const bool pole = i == 0 || i == rings;
    const float radius = pole ? 0.0f : profile[i].radius;
    // Slope of the radius along the axis tilts the normal towards the ends.
    const int prev = std::max(i - 1, 0);
    const int next = std::min(i + 1, rings);
    const float span = profile[next].along - profile[prev].along;
    // A radius that falls by 0.2 over 0.4 gives a slope of -0.5, which tilts the normal forward
    // along the axis. Rings at the same place have no span and count as slope 0.
    const float slope = span > 0.0f ? (profile[next].radius - profile[prev].radius) / span : 0.0f;
    for (int j = 0; j <= segments; ++j) {
      const int jj = j % segments;  // the seam repeats column 0 exactly
      const float phi = 2.0f * PI * static_cast<float>(jj) / static_cast<float>(segments);
      const float c = std::cos(phi);
      const float s = std::sin(phi);
      const Vector3 radial(c * up.x + s * side.x, c * up.y + s * side.y, c * up.z + s * side.z);
      const Vector3 p(center.x + radius * radial.x, center.y + radius * radial.y,
                      center.z + radius * radial.z);
      Vector3 n;
      if (i == 0) {
        n = Vector3(-axis.x, -axis.y, -axis.z);
      } else if (i == rings) {
        n = axis;
      } else {
        n = Normalized(Vector3(radial.x - slope * axis.x, radial.y - slope * axis.y,
                               radial.z - slope * axis.z));
      }
      const Vector3 t(-s * up.x + c * side.x, -s * up.y + c * side.y, -s * up.z + c * side.z);
      // The first uv value is taken from j, not jj, so the last column gets 1 at the same position
      // where column 0 has 0; otherwise the texture would run backwards across the last segment.
      AddVertex(m, p, n, Vector4(t.x, t.y, t.z, 1.0f),
                Vector2(static_cast<float>(j) / static_cast<float>(segments),
                        static_cast<float>(i) / static_cast<float>(rings)));
    }
  }
  AddPoleGrid(m, rings, segments);
  CenterOnBounds(m);
  return m;
}

// Even steps in angle put the rings closer together near the ends. Length 2, radius 0.5 and 4
// rings give distances 0, 0.29, 1, 1.71, 2 with radii 0, 0.35, 0.5, 0.35, 0.
std::vector<ProfileRing> EllipsoidProfile(float length, float radius, int rings) {
  rings = std::max(rings, 3);
  std::vector<ProfileRing> profile;
  for (int i = 0; i <= rings; ++i) {
    const float theta = PI * static_cast<float>(i) / static_cast<float>(rings);
    const float r = (i == 0 || i == rings) ? 0.0f : radius * std::sin(theta);
    profile.push_back({length * 0.5f * (1.0f - std::cos(theta)), r});
  }
  return profile;
}

// With length 4, radius 1 and tipRadius 0.5 the head cap runs from 0 to 1, the body to 3.5 and the
// tip cap to 4. The radius must not be negative, since the clamp needs a lower bound that is not
// above the upper one.
std::vector<ProfileRing> TaperedProfile(float length, float radius, float tipRadius, int capRings,
                                        int bodyRings) {
  capRings = std::max(capRings, 2);
  bodyRings = std::max(bodyRings, 1);
  tipRadius = std::clamp(tipRadius, 0.0f, radius);
  std::vector<ProfileRing> profile;
  // Head cap: quarter circle of `radius`.
  for (int i = 0; i <= capRings; ++i) {
    const float theta = 0.5f * PI * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({radius * (1.0f - std::cos(theta)), radius * std::sin(theta)});
  }
  profile.front().radius = 0.0f;
  // Body: the radius runs linearly from the head to the tip.
  const float bodyStart = radius;
  // If the length is too short for both caps, the body shrinks to nothing and the profile ends at
  // radius + tipRadius, longer than asked.
  const float bodyEnd = std::max(length - tipRadius, bodyStart);
  for (int i = 1; i <= bodyRings; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(bodyRings);
    profile.push_back({bodyStart + (bodyEnd - bodyStart) * f, radius + (tipRadius - radius) * f});
  }
  // Tip cap: quarter circle of `tipRadius` (a point when it is 0).
  if (tipRadius > 0.0f) {
    for (int i = 1; i <= capRings; ++i) {
      const float theta = 0.5f * PI * static_cast<float>(i) / static_cast<float>(capRings);
      profile.push_back({bodyEnd + tipRadius * std::sin(theta), tipRadius * std::cos(theta)});
    }
  } else {
    profile.push_back({bodyEnd + radius * 0.05f, 0.0f});
  }
  profile.back().radius = 0.0f;
  return profile;
}

std::vector<ProfileRing> CapsuleProfile(float length, float radius, int capRings, int bodyRings) {
  // Two caps need twice the radius: length 2 with radius 1.5 is cut to radius 1, which leaves a
  // sphere.
  radius = std::min(radius, length * 0.5f);
  return TaperedProfile(length, radius, radius, capRings, bodyRings);
}

MeshData Ellipsoid(const Vector3& radii, int segments, int rings) {
  MeshData m;
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  for (int i = 0; i <= rings; ++i) {
    const float theta = PI * static_cast<float>(i) / static_cast<float>(rings);
    const float sinTheta = (i == 0 || i == rings) ? 0.0f : std::sin(theta);
    const float cosTheta = i == 0 ? 1.0f : (i == rings ? -1.0f : std::cos(theta));
    for (int j = 0; j <= segments; ++j) {
      const int jj = j % segments;
      const float phi = 2.0f * PI * static_cast<float>(jj) / static_cast<float>(segments);
      const Vector3 unit(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
      const Vector3 p(unit.x * radii.x, unit.y * radii.y, unit.z * radii.z);
      // Dividing by the radii keeps the normal at right angles to a stretched surface: with radii
      // 2, 1, 1 the point at 45 degrees gets about (0.45, 0.89, 0), not (0.71, 0.71, 0). None of
      // the radii may be zero.
      const Vector3 n = Normalized(Vector3(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z));
      AddVertex(m, p, n, Vector4(-std::sin(phi), 0.0f, std::cos(phi), 1.0f),
                Vector2(static_cast<float>(j) / static_cast<float>(segments),
                        static_cast<float>(i) / static_cast<float>(rings)));
    }
  }
  AddPoleGrid(m, rings, segments);
  return m;
}

MeshData Box(const Vector3& size) {
  MeshData m;
  const Vector3 h(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
  struct Face {
    Vector3 n, u, v;  // outward normal and in-face axes with cross(u, v) == n
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  // Corners (-u-v, +u-v, +u+v, -u+v) run counter-clockwise about n.
  const float su[4] = {-1, 1, 1, -1};
  const float sv[4] = {-1, -1, 1, 1};
  // Each face gets four vertices of its own, 24 in all, so that normals stay flat and edges sharp.
  for (const Face& f : faces) {
    const int base = static_cast<int>(m.vertices.size());
    for (int k = 0; k < 4; ++k) {
      const Vector3 p(h.x * (f.n.x + su[k] * f.u.x + sv[k] * f.v.x),
                      h.y * (f.n.y + su[k] * f.u.y + sv[k] * f.v.y),
                      h.z * (f.n.z + su[k] * f.u.z + sv[k] * f.v.z));
      AddVertex(m, p, f.n, Vector4(f.u.x, f.u.y, f.u.z, 1.0f),
                Vector2((su[k] + 1) * 0.5f, (sv[k] + 1) * 0.5f));
    }
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

// The outline must be convex and counter-clockwise in x and y: the caps are fans around the mean
// of its corners, and the side normals point to the right of each edge. Fewer than three corners
// or no depth gives an empty mesh.
MeshData ConvexPrism(const std::vector<Vector2>& outline, float depth) {
  MeshData m;
  const int count = static_cast<int>(outline.size());
  if (count < 3 || !(depth > 0.0f)) return m;
  Vector2 center(0.0f, 0.0f);
  for (const Vector2& p : outline) center = Vector2(center.x + p.x, center.y + p.y);
  center = Vector2(center.x / static_cast<float>(count), center.y / static_cast<float>(count));
  const float half = depth * 0.5f;
  for (int cap = 0; cap < 2; ++cap) {
    const float z = cap == 0 ? -half : half;
    const Vector3 n(0.0f, 0.0f, cap == 0 ? -1.0f : 1.0f);
    const int base = static_cast<int>(m.vertices.size());
    AddVertex(m, Vector3(center.x, center.y, z), n, Vector4(1, 0, 0, 1), center);
    for (const Vector2& p : outline) AddVertex(m, Vector3(p.x, p.y, z), n, Vector4(1, 0, 0, 1), p);
    for (int k = 0; k < count; ++k) {
      const int a = base + 1 + k;
      const int b = base + 1 + (k + 1) % count;
      if (cap == 0) {
        AddTriangle(m, base, b, a);
      } else {
        AddTriangle(m, base, a, b);
      }
    }
  }
  for (int k = 0; k < count; ++k) {
    const Vector2 p = outline[k];
    const Vector2 q = outline[(k + 1) % count];
    // An edge from (0, 0) to (1, 0) gets the normal (0, -1), away from an interior lying above it.
    const Vector3 n = Normalized(Vector3(q.y - p.y, p.x - q.x, 0.0f));
    const Vector4 t(q.x - p.x, q.y - p.y, 0.0f, 1.0f);
    const int base = static_cast<int>(m.vertices.size());
    AddVertex(m, Vector3(p.x, p.y, -half), n, t, Vector2(0, 0));
    AddVertex(m, Vector3(q.x, q.y, -half), n, t, Vector2(1, 0));
    AddVertex(m, Vector3(q.x, q.y, half), n, t, Vector2(1, 1));
    AddVertex(m, Vector3(p.x, p.y, half), n, t, Vector2(0, 1));
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  CenterOnBounds(m);
  return m;
}

// Sums the tetrahedra between the origin and each triangle. For a closed mesh the origin's place
// does not matter: a 1 x 2 x 3 box gives 6, or -6 with its triangles reversed.
double SignedVolume(const MeshData& mesh) {
  double sum = 0.0;
  const auto& v = mesh.vertices;
  const auto& t = mesh.triangles;
  for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
    const Vector3& a = v[static_cast<std::size_t>(t[k])];
    const Vector3& b = v[static_cast<std::size_t>(t[k + 1])];
    const Vector3& c = v[static_cast<std::size_t>(t[k + 2])];
    const double cx = double(b.y) * c.z - double(b.z) * c.y;
    const double cy = double(b.z) * c.x - double(b.x) * c.z;
    const double cz = double(b.x) * c.y - double(b.y) * c.x;
    sum += a.x * cx + a.y * cy + a.z * cz;
  }
  return sum / 6.0;
}

int UnmatchedEdges(const MeshData& mesh) {
  // Seam and pole vertices are exact copies, so welding by equal positions is enough.
  std::map<std::tuple<float, float, float>, int> ids;
  std::vector<int> id(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    id[i] = ids.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(ids.size())).first->second;
  }
  std::map<std::pair<int, int>, int> directed;
  const auto& t = mesh.triangles;
  for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
    for (std::size_t e = 0; e < 3; ++e) {
      const int a = id[static_cast<std::size_t>(t[k + e])];
      const int b = id[static_cast<std::size_t>(t[k + (e + 1) % 3])];
      if (a != b) ++directed[{a, b}];
    }
  }
  int unmatched = 0;
  for (const auto& [edge, count] : directed) {
    const auto twin = directed.find({edge.second, edge.first});
    // In a closed mesh each edge is run through once in each direction. A missing triangle leaves
    // 3 edges without a partner; a flipped one gives 6, since each of its edges is then counted
    // twice the same way.
    unmatched += std::max(0, count - (twin == directed.end() ? 0 : twin->second));
  }
  return unmatched;
}

}  // namespace content
