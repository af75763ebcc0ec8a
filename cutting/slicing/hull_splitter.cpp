/*
 * Cuts an indexed triangle mesh along a plane into two halves and builds the cap that closes the
 * opening. AssignVertices records a signed distance and a new index per source vertex;
 * AssignTriangles reads both to pass whole triangles on, and hands crossing ones to SplitTriangle,
 * which adds the points on the plane and collects the cut edges. BuildLoops chains those edges
 * into closed outlines, and AppendCap adds the outline points and cap triangles to both halves.
 * The steps communicate through the shared SplitWork, so each relies on what the one before left
 * there. The free functions check the input and measure point sets.
 */
#include "cutting/slicing/hull_splitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cutting/slicing/color_mapper.h"
#include "cutting/slicing/uv_mapper.h"
#include "platform/log/log.h"

namespace Kerfwright::detail {
namespace {

// Copies one channel of every vertex into the half it was sorted to.
template <class T>
void Scatter(std::span<const T> source, std::vector<T>* a, std::vector<T>* b, int countA,
             int countB, const std::vector<float>& distances, const std::vector<int>& map) {
  if (a == nullptr || b == nullptr) return;
  const std::size_t baseA = a->size(), baseB = b->size();
  a->resize(baseA + static_cast<std::size_t>(countA));
  b->resize(baseB + static_cast<std::size_t>(countB));
  T* const pa = a->data();
  T* const pb = b->data();
  const std::size_t count = source.size();
  for (std::size_t i = 0; i < count; ++i) {
    // This must be the same test that AssignVertices used to fill map, since map[i] is an index
    // into that particular half's list.
    T* const target = distances[i] >= 0.0f ? pa : pb;
    target[map[i]] = source[i];
  }
}

inline void PushTriangle(std::vector<int>& indices, int i0, int i1, int i2) {
  indices.push_back(i0);
  indices.push_back(i1);
  indices.push_back(i2);
}

// Blends per channel and drops the fraction rather than rounding: 10 to 20 at t = 0.55 gives 15.5,
// stored as 15.
inline Color32 LerpColor(const Color32& a, const Color32& b, float t) {
  const auto channel = [t](std::uint8_t from, std::uint8_t to) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
  };
  return Color32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

// Points are looked up by hash first and compared second, so two coordinates that compare equal
// must give the same bits here.
inline std::uint32_t FloatBits(float f) {
  f += 0.0f;  // -0 and +0 hash alike
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The caller keeps just the low bits of the hash. A float such as 1.0 has its low 23 bits zero,
// and multiplying leaves them zero, so without the shifts that bring high bits down, points with
// such round coordinates would crowd into slot 0. The different factors keep points with swapped
// coordinates apart.
inline std::uint32_t HashPoint(const Vector3& p) {
  std::uint32_t h = FloatBits(p.x) * 0x9E3779B1u;
  h ^= FloatBits(p.y) * 0x85EBCA77u;
  h ^= FloatBits(p.z) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 13;
  return h;
}

// Forces a mapper's output to one entry per loop point, cutting a long list and padding a short
// one, so that the channel stays in step with the vertices. A null mapper leaves the list empty,
// so it also ends up here and gets the fill value throughout.
template <class T>
void FixLength(std::vector<T>& values, std::size_t count, const T& fill, const char* what) {
  if (values.size() == count) return;
  platform::LogError("Cut face: the ", what, " mapper gave ", values.size(), " entries for ", count,
                     " points; the rest is filled in");
  values.resize(count, fill);
}

template <class T>
void Append(std::vector<T>* target, const std::vector<T>& values) {
  if (target != nullptr) target->insert(target->end(), values.begin(), values.end());
}

}  // namespace

// One instance per thread, living until the thread ends. It still holds the previous split's
// contents, so a step has to clear, resize or overwrite a list before reading it.
SplitWork& ThreadSplitWork() {
  thread_local SplitWork work;
  return work;
}

// The axis is not normalised here, so the result scales with its length. Projections of -1, 0 and
// 3 give 4.
float LengthAlongAxis(std::span<const Vector3> vertices, const Vector3& axis) {
  if (vertices.empty()) return 0.0f;
  float lo = Dot(vertices[0], axis), hi = lo;
  for (const Vector3& v : vertices) {
    const float d = Dot(v, axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  return hi - lo;
}

Vector3 MeanPoint(std::span<const Vector3> points) {
  if (points.empty()) return Vector3(0.0f, 0.0f, 0.0f);
  // Summed in double so that many points, or points far from the origin, lose less precision than
  // in float.
  double x = 0.0, y = 0.0, z = 0.0;
  for (const Vector3& p : points) {
    x += p.x;
    y += p.y;
    z += p.z;
  }
  const double count = static_cast<double>(points.size());
  return Vector3(static_cast<float>(x / count), static_cast<float>(y / count),
                 static_cast<float>(z / count));
}

// Works on its own copy and clears flags there; the spans themselves stay as they were.
// HullSplitter indexes a flagged channel by vertex number without looking at its length, so this
// check has to come first: with 24 vertices and 20 normals, hasNormals becomes false.
HullSource CheckedSource(HullSource source, const char* hullKind) {
  const std::size_t count = source.vertices.size();
  const auto check = [&](bool& has, std::size_t size, const char* channel) {
    if (has && size != count) {
      platform::LogError(hullKind, ": the ", channel, " channel has ", size, " entries for ", count,
                         " vertices; it is left out");
      has = false;
    }
  };
  check(source.hasNormals, source.normals.size(), "normal");
  check(source.hasColors, source.colors.size(), "colour");
  check(source.hasTangents, source.tangents.size(), "tangent");
  check(source.hasUvs, source.uvs.size(), "uv");
  return source;
}

// Stops at the first bad value, so a broken mesh logs one line rather than one per vertex. It
// tests finiteness alone: a plane normal of zero length passes.
bool SplitInputFinite(std::span<const Vector3> vertices, const Vector3& point,
                      const Vector3& normal, const char* hullKind) {
  const auto finite = [](const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  if (!finite(point) || !finite(normal)) {
    platform::LogError(hullKind, ": the cut plane is not finite; the split is refused");
    return false;
  }
  for (const Vector3& v : vertices) {
    if (!finite(v)) {
      platform::LogError(hullKind,
                         ": the mesh has a position that is not finite; the split is "
                         "refused");
      return false;
    }
  }
  return true;
}

// Fills distances and map, which the triangle step depends on. The distances scale with the length
// of the normal, but later steps use just their signs and ratios. With empty lists, distances 2,
// -1, 0 give map 0, 0, 1: the first and third vertex become A's 0 and 1, the second becomes B's 0.
void HullSplitter::AssignVertices(const HalfLists& a, const HalfLists& b) {
  const int count = static_cast<int>(_src.vertices.size());
  std::vector<float>& distances = _work.distances;
  std::vector<int>& map = _work.map;
  distances.resize(static_cast<std::size_t>(count));
  map.resize(static_cast<std::size_t>(count));
  // The halves may already hold vertices; new indices start after them. Both vertex lists must be
  // non-null.
  const int baseA = static_cast<int>(a.vertices->size());
  const int baseB = static_cast<int>(b.vertices->size());
  int countA = 0, countB = 0;
  const Vector3* const v = _src.vertices.data();
  for (int i = 0; i < count; ++i) {
    const float d = Dot(Sub(v[i], _p), _n);
    distances[i] = d;
    const bool onA = d >= 0.0f;  // on the plane: A; not a number: B
    map[i] = onA ? baseA + countA : baseB + countB;
    countA += onA ? 1 : 0;
    countB += onA ? 0 : 1;
  }
  // Scatter writes at map[i], which already includes the base counts.
  const auto scatter = [&](auto source, auto* listA, auto* listB) {
    if (listA == nullptr || listB == nullptr) return;
    // Brings the channel list to the vertex count the half had before this call, so that entry i
    // of the channel still belongs to vertex i after the copy.
    listA->resize(static_cast<std::size_t>(baseA));
    listB->resize(static_cast<std::size_t>(baseB));
    Scatter(source, listA, listB, countA, countB, distances, map);
  };
  scatter(_src.vertices, a.vertices, b.vertices);
  if (_src.hasNormals) scatter(_src.normals, a.normals, b.normals);
  if (_src.hasColors) scatter(_src.colors, a.colors, b.colors);
  if (_src.hasTangents) scatter(_src.tangents, a.tangents, b.tangents);
  if (_src.hasUvs) scatter(_src.uvs, a.uvs, b.uvs);
}

// Needs the distances and map of AssignVertices for the same source. One or two indices left over
// after the last full triple are ignored.
void HullSplitter::AssignTriangles(const HalfLists& a, const HalfLists& b, bool collectCutEdges) {
  _work.cutEdges.clear();
  const std::span<const int> indices = _src.indices;
  if (indices.size() < 3) return;
  const auto count = static_cast<unsigned>(_src.vertices.size());
  const float* const distances = _work.distances.data();
  const int* const map = _work.map.data();
  std::vector<int>& indicesA = *a.indices;
  std::vector<int>& indicesB = *b.indices;
  int refused = 0;
  const std::size_t triangles = indices.size() / 3;
  for (std::size_t k = 0; k < triangles; ++k) {
    const int i0 = indices[3 * k], i1 = indices[3 * k + 1], i2 = indices[3 * k + 2];
    // The cast turns a negative index into a huge unsigned number, so a single comparison rejects
    // both ends of the range.
    if (static_cast<unsigned>(i0) >= count || static_cast<unsigned>(i1) >= count ||
        static_cast<unsigned>(i2) >= count) {
      ++refused;
      continue;
    }
    const bool a0 = distances[i0] >= 0.0f, a1 = distances[i1] >= 0.0f, a2 = distances[i2] >= 0.0f;
    if (a0 && a1 && a2) {
      PushTriangle(indicesA, map[i0], map[i1], map[i2]);
    } else if (!a0 && !a1 && !a2) {
      PushTriangle(indicesB, map[i0], map[i1], map[i2]);
    } else if (a1 == a2) {  // i0 is the lone corner
      if (a0) {
        SplitTriangle(a, b, i0, i1, i2, true, collectCutEdges);
      } else {
        SplitTriangle(b, a, i0, i1, i2, false, collectCutEdges);
      }
    } else if (a0 == a2) {  // i1
      if (a1) {
        SplitTriangle(a, b, i1, i2, i0, true, collectCutEdges);
      } else {
        SplitTriangle(b, a, i1, i2, i0, false, collectCutEdges);
      }
    } else if (a2) {  // i2
      // Neither a1 nor a0 equals a2 here, so i2 is the lone corner.
      SplitTriangle(a, b, i2, i0, i1, true, collectCutEdges);
    } else {
      SplitTriangle(b, a, i2, i0, i1, false, collectCutEdges);
    }
  }
  if (refused > 0) {
    platform::LogError("Hull split: ", refused,
                       " triangles name vertices that do not exist; they are left out");
  }
}

// Cuts off the lone corner t: its half, top, gets one triangle and the other half gets the
// remaining quad as two. The new points are appended to both halves and are not shared with
// neighbouring triangles. Both halves must carry the same channels, since only top's pointers are
// tested before bottom's lists are written.
void HullSplitter::SplitTriangle(const HalfLists& top, const HalfLists& bottom, int t, int cw,
                                 int ccw, bool topOnA, bool collect) {
  const float* const distances = _work.distances.data();
  // Each crossing edge is interpolated from its corner on A to its corner on B with
  // t = d_A / (d_A - d_B), so a shared edge gives bit-identical points in both triangles.
  struct Crossing {
    int from, to;
    float t;
  };
  const auto crossing = [&](int x) {
    Crossing c = topOnA ? Crossing{t, x, 0.0f} : Crossing{x, t, 0.0f};
    const float dFrom = distances[c.from], dTo = distances[c.to];
    // With 3 on the A side and -1 on the B side this gives 3 / 4 = 0.75, three quarters of the way
    // to B. A corner lying on the plane has distance 0 and gives 0, so the crossing falls on that
    // corner.
    float s = dFrom / (dFrom - dTo);
    if (!(s >= 0.0f)) s = 0.0f;  // also catches not-a-number
    if (s > 1.0f) s = 1.0f;
    c.t = s;
    return c;
  };
  const Crossing c0 = crossing(cw), c1 = crossing(ccw);
  const Vector3* const v = _src.vertices.data();
  const Vector3 cwPoint = Lerp(v[c0.from], v[c0.to], c0.t);
  const Vector3 ccwPoint = Lerp(v[c1.from], v[c1.to], c1.t);
  const int* const map = _work.map.data();

  std::vector<Vector3>& topVertices = *top.vertices;
  const int a0 = static_cast<int>(topVertices.size());
  topVertices.push_back(cwPoint);
  topVertices.push_back(ccwPoint);
  PushTriangle(*top.indices, map[t], a0, a0 + 1);

  std::vector<Vector3>& bottomVertices = *bottom.vertices;
  const int b0 = static_cast<int>(bottomVertices.size());
  bottomVertices.push_back(cwPoint);
  bottomVertices.push_back(ccwPoint);
  // The quad runs cw, ccw, ccwPoint, cwPoint; both triangles follow that order and so keep the
  // source winding.
  PushTriangle(*bottom.indices, map[cw], map[ccw], b0 + 1);
  PushTriangle(*bottom.indices, map[cw], b0 + 1, b0);

  if (_src.hasNormals && top.normals != nullptr) {
    const Vector3* const n = _src.normals.data();
    // Blending shortens unit vectors: halfway between (1,0,0) and (0,1,0) the length is about
    // 0.71, hence the renormalising.
    const Vector3 n0 = NormalizeOrZero(Lerp(n[c0.from], n[c0.to], c0.t));
    const Vector3 n1 = NormalizeOrZero(Lerp(n[c1.from], n[c1.to], c1.t));
    top.normals->push_back(n0);
    top.normals->push_back(n1);
    bottom.normals->push_back(n0);
    bottom.normals->push_back(n1);
  }
  if (_src.hasColors && top.colors != nullptr) {
    const Color32* const c = _src.colors.data();
    const Color32 k0 = LerpColor(c[c0.from], c[c0.to], c0.t);
    const Color32 k1 = LerpColor(c[c1.from], c[c1.to], c1.t);
    top.colors->push_back(k0);
    top.colors->push_back(k1);
    bottom.colors->push_back(k0);
    bottom.colors->push_back(k1);
  }
  if (_src.hasTangents && top.tangents != nullptr) {
    const Vector4* const g = _src.tangents.data();
    const auto tangent = [&](const Crossing& c, int corner) {
      const Vector4& from = g[c.from];
      const Vector4& to = g[c.to];
      const Vector3 xyz =
          NormalizeOrZero(Lerp(Vector3(from.x, from.y, from.z), Vector3(to.x, to.y, to.z), c.t));
      // The w component acts as a sign, and blending 1 with -1 could give 0, so it is taken whole
      // from the corner opposite t on that edge.
      return Vector4(xyz.x, xyz.y, xyz.z, g[corner].w);
    };
    const Vector4 g0 = tangent(c0, cw), g1 = tangent(c1, ccw);
    top.tangents->push_back(g0);
    top.tangents->push_back(g1);
    bottom.tangents->push_back(g0);
    bottom.tangents->push_back(g1);
  }
  if (_src.hasUvs && top.uvs != nullptr) {
    const Vector2* const uv = _src.uvs.data();
    const Vector2 u0 = Lerp(uv[c0.from], uv[c0.to], c0.t);
    const Vector2 u1 = Lerp(uv[c1.from], uv[c1.to], c1.t);
    top.uvs->push_back(u0);
    top.uvs->push_back(u1);
    bottom.uvs->push_back(u0);
    bottom.uvs->push_back(u1);
  }

  // Only exactly coincident points make no edge: dropping short edges too would leave the cap
  // rim off the side's rim, and later cuts of the piece would then find edges that never meet.
  if (collect && !(cwPoint == ccwPoint)) {
    std::vector<Vector3>& edges = _work.cutEdges;
    // The edge runs the way the piece on side A walks it: cwPoint to ccwPoint when A has the
    // single triangle, reversed when A has the quad. In a consistently wound mesh one edge
    // therefore ends where its neighbour starts, which BuildLoops relies on.
    edges.push_back(topOnA ? cwPoint : ccwPoint);
    edges.push_back(topOnA ? ccwPoint : cwPoint);
  }
}

void HullSplitter::BuildLoops(std::vector<Vector3>& loopPoints, std::vector<int>& loopEdges) {
  loopPoints.clear();
  loopEdges.clear();
  const std::vector<Vector3>& cut = _work.cutEdges;
  const int edgeCount = static_cast<int>(cut.size() / 2);
  if (edgeCount == 0) return;
  const auto start = [&cut](int e) -> const Vector3& { return cut[2 * e]; };
  const auto end = [&cut](int e) -> const Vector3& { return cut[2 * e + 1]; };

  // A power of two lets the mask replace a modulo. At least two slots per edge means free slots
  // always remain, so probing ends. For 20 edges the size goes 16, 32, 64.
  std::size_t tableSize = 16;
  while (tableSize < static_cast<std::size_t>(edgeCount) * 2) tableSize *= 2;
  const std::uint32_t mask = static_cast<std::uint32_t>(tableSize - 1);
  std::vector<int>& table = _work.table;
  table.assign(tableSize, -1);
  for (int e = 0; e < edgeCount; ++e) {
    // Edges sharing a start point each get their own slot, so points where several outlines touch
    // keep all their continuations.
    std::uint32_t slot = HashPoint(start(e)) & mask;
    while (table[slot] >= 0) slot = (slot + 1) & mask;
    table[slot] = e;
  }
  std::vector<std::uint8_t>& used = _work.used;
  used.assign(static_cast<std::size_t>(edgeCount), 0);

  // The unused edge starting exactly at p.
  const auto exactSuccessor = [&](const Vector3& p) {
    // Used edges stay in the table and are skipped by flag; emptying their slots would break the
    // probe chains that run through them.
    for (std::uint32_t slot = HashPoint(p) & mask; table[slot] >= 0; slot = (slot + 1) & mask) {
      const int e = table[slot];
      if (!used[e] && start(e) == p) return e;
    }
    return -1;
  };
  // The unused edge starting nearest to p within the equality tolerance.
  const auto nearSuccessor = [&](const Vector3& p) {
    int best = -1;
    // This is a squared distance, so the reach is 1e-5 units. The scan covers all edges and is
    // therefore kept for tails that have no exact continuation.
    float bestDistance = 1e-10f;
    for (int e = 0; e < edgeCount; ++e) {
      if (used[e]) continue;
      const float d = SqrDistance(start(e), p);
      if (d < bestDistance) {
        bestDistance = d;
        best = e;
      }
    }
    return best;
  };

  int leftOut = 0;
  for (int first = 0; first < edgeCount; ++first) {
    if (used[first]) continue;
    // An edge is marked as soon as it is taken and never released, so the walk ends and no edge
    // serves two loops.
    used[first] = 1;
    const int f = static_cast<int>(loopPoints.size());
    loopPoints.push_back(start(first));
    int current = first;
    int length = 1;
    while (true) {
      // Exact meetings first, so a short edge next to the start is not skipped by closing
      // early; then the tolerance.
      const Vector3& tail = end(current);
      const bool closesExactly = length >= 2 && tail == start(first);
      int next = closesExactly ? -1 : exactSuccessor(tail);
      if (closesExactly || (next < 0 && length >= 2 && SamePoint(tail, start(first)))) {
        // A loop of 3 edges whose points start at f = 4 gives the pairs 4-5, 5-6, 6-4.
        for (int j = 0; j < length; ++j) {
          loopEdges.push_back(f + j);
          loopEdges.push_back(j + 1 < length ? f + j + 1 : f);
        }
        break;
      }
      if (next < 0) next = nearSuccessor(tail);
      if (next < 0) {
        // The chain is a dead end. Its points are removed again, while loopEdges needs no undoing
        // because it is written only on closing. The edges stay marked as used.
        leftOut += length;
        loopPoints.resize(static_cast<std::size_t>(f));
        break;
      }
      used[next] = 1;
      // Stores the start of the next edge rather than the tail, so a small gap closes onto that
      // start.
      loopPoints.push_back(start(next));
      current = next;
      ++length;
    }
  }
  if (leftOut > 0) {
    platform::LogWarning("Cut face: ", leftOut,
                         " cut edges close no loop and are left out of the cap");
  }
}

void HullSplitter::AppendCap(const HalfLists& a, const HalfLists& b,
                             std::span<const Vector3> loopPoints, std::span<const int> capTriangles,
                             const UvMapper* uvMapper, const ColorMapper* colorMapper) {
  // Cap points are new vertices even though they coincide with the rim, because the cap needs its
  // own flat normal and mapped channels.
  const std::size_t count = loopPoints.size();
  // Taken before the points are inserted; these offsets turn loop indices into indices of each
  // half.
  const int offA = static_cast<int>(a.vertices->size());
  const int offB = static_cast<int>(b.vertices->size());
  a.vertices->insert(a.vertices->end(), loopPoints.begin(), loopPoints.end());
  b.vertices->insert(b.vertices->end(), loopPoints.begin(), loopPoints.end());
  // Only the list pointers are tested here, not the source's channel flags. A channel the source
  // lacks must therefore be null in the halves, or its entries would no longer line up with the
  // vertices.
  if (a.normals != nullptr && b.normals != nullptr) {
    a.normals->insert(a.normals->end(), count, Vector3(-_n.x, -_n.y, -_n.z));
    b.normals->insert(b.normals->end(), count, _n);
  }
  if (a.colors != nullptr && b.colors != nullptr) {
    _work.colorsA.clear();
    _work.colorsB.clear();
    if (colorMapper != nullptr) colorMapper->Map(loopPoints, _n, _work.colorsA, _work.colorsB);
    const Color32 white(255, 255, 255, 255);
    FixLength(_work.colorsA, count, white, "colour");
    FixLength(_work.colorsB, count, white, "colour");
    Append(a.colors, _work.colorsA);
    Append(b.colors, _work.colorsB);
  }
  const bool tangents = a.tangents != nullptr && b.tangents != nullptr;
  const bool uvs = a.uvs != nullptr && b.uvs != nullptr;
  if (tangents || uvs) {
    _work.tangentsA.clear();
    _work.tangentsB.clear();
    _work.uvsA.clear();
    _work.uvsB.clear();
    if (uvMapper != nullptr) {
      uvMapper->Map(loopPoints, _n, _work.tangentsA, _work.tangentsB, _work.uvsA, _work.uvsB);
    }
    if (tangents) {
      // The fallback tangents differ in the sign of w because the two caps face opposite ways.
      FixLength(_work.tangentsA, count, Vector4(1.0f, 0.0f, 0.0f, 1.0f), "uv");
      FixLength(_work.tangentsB, count, Vector4(1.0f, 0.0f, 0.0f, -1.0f), "uv");
      Append(a.tangents, _work.tangentsA);
      Append(b.tangents, _work.tangentsB);
    }
    if (uvs) {
      FixLength(_work.uvsA, count, Vector2(0.0f, 0.0f), "uv");
      FixLength(_work.uvsB, count, Vector2(0.0f, 0.0f), "uv");
      Append(a.uvs, _work.uvsA);
      Append(b.uvs, _work.uvsB);
    }
  }
  if (capTriangles.size() < 3) return;
  const std::size_t triangles = capTriangles.size() / 3;
  for (std::size_t k = 0; k < triangles; ++k) {
    const int t0 = capTriangles[3 * k], t1 = capTriangles[3 * k + 1], t2 = capTriangles[3 * k + 2];
    // A negative index becomes huge in the cast and is skipped along with those past the end.
    if (static_cast<std::size_t>(t0) >= count || static_cast<std::size_t>(t1) >= count ||
        static_cast<std::size_t>(t2) >= count) {
      continue;
    }
    // A's cap faces against the normal, so its last two corners are swapped. With offsets 10 and
    // 7, triangle 0, 1, 2 becomes 10, 12, 11 on A and 7, 8, 9 on B.
    PushTriangle(*a.indices, t0 + offA, t2 + offA, t1 + offA);
    PushTriangle(*b.indices, t0 + offB, t1 + offB, t2 + offB);
  }
}

}  // namespace Kerfwright::detail
