/*
 * Cuts a triangle mesh, held as per-vertex lists, into two new hulls along a plane, optionally
 * capping the cut. Split clears its outputs, checks the input, decides whether a cap is possible,
 * then runs the splitter: vertices, triangles, cap, and last the thickness check. The source is
 * read through spans, while the halves are filled through pointers to their own lists. The
 * splitter and the cap step both take their scratch lists from detail::ThreadSplitWork().
 */
#include "cutting/slicing/fast_hull.h"

#include "cutting/slicing/triangulator.h"
#include "platform/log/log.h"

namespace Kerfwright {
namespace {

// In MeshData an empty list means no channel; the optional makes that explicit, so later code
// tests presence instead of size.
template <class T>
std::optional<std::vector<T>> ChannelFrom(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list;
}

// Presence comes from the flag, not from the reference, because the check may have turned down a
// channel that the reference still holds.
template <class T>
std::optional<std::vector<T>> ReservedLike(const std::optional<std::vector<T>>& reference,
                                           bool present) {
  if (!present) return std::nullopt;
  std::vector<T> list;
  list.reserve(reference ? reference->size() : 0);
  return list;
}

// An empty half with the channels of the (checked) source and the source counts as capacity.
std::unique_ptr<FastHull> MakeHalf(const FastHull& source, const detail::HullSource& checked) {
  auto half = std::make_unique<FastHull>();
  half->vertices.reserve(source.vertices.size());
  half->indices.reserve(source.indices.size());
  half->normals = ReservedLike(source.normals, checked.hasNormals);
  half->colors = ReservedLike(source.colors, checked.hasColors);
  half->tangents = ReservedLike(source.tangents, checked.hasTangents);
  half->uvs = ReservedLike(source.uvs, checked.hasUvs);
  return half;
}

// An absent channel and a present but empty one give the same empty span, which is why HullSource
// carries separate has flags.
template <class T>
std::span<const T> View(const std::optional<std::vector<T>>& list) {
  return list ? std::span<const T>(*list) : std::span<const T>();
}

template <class T>
std::vector<T>* Target(std::optional<std::vector<T>>& list) {
  return list ? &*list : nullptr;
}

}  // namespace

FastHull::FastHull(const MeshData& mesh)
    : vertices(mesh.vertices),
      normals(ChannelFrom(mesh.normals)),
      colors(ChannelFrom(mesh.colors)),
      tangents(ChannelFrom(mesh.tangents)),
      uvs(ChannelFrom(mesh.uv)),
      indices(mesh.triangles) {
  // Source() reads all the lists, so the check has to wait for the body, when every member is
  // initialised. Resetting a rejected channel here makes later splits see it as absent.
  const detail::HullSource checked = detail::CheckedSource(Source(), "FastHull");
  if (!checked.hasNormals) normals.reset();
  if (!checked.hasColors) colors.reset();
  if (!checked.hasTangents) tangents.reset();
  if (!checked.hasUvs) uvs.reset();
}

std::unique_ptr<FastHull> FastHull::CreateLike(const FastHull& reference) {
  // Takes the flags straight from the reference without CheckedSource, so the channels follow
  // has_value() alone.
  return MakeHalf(reference, reference.Source());
}

bool FastHull::IsEmpty() const { return !isValid || vertices.size() < 3 || indices.size() < 3; }

std::unique_ptr<MeshData> FastHull::GetMesh() const {
  // Null stands for an invalid hull only; a valid hull without triangles still returns a mesh.
  if (!isValid) return nullptr;
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices = vertices;
  mesh->triangles = indices;
  if (normals) mesh->normals = *normals;
  if (colors) mesh->colors = *colors;
  if (tangents) mesh->tangents = *tangents;
  if (uvs) mesh->uv = *uvs;
  return mesh;
}

float FastHull::LengthAlongAxis(const Vector3& axis) const {
  return detail::LengthAlongAxis(vertices, axis);
}

// The spans point into this hull's own lists, so those must not grow or be reset while the result
// is in use.
detail::HullSource FastHull::Source() const {
  detail::HullSource source;
  source.vertices = vertices;
  source.indices = indices;
  source.normals = View(normals);
  source.colors = View(colors);
  source.tangents = View(tangents);
  source.uvs = View(uvs);
  source.hasNormals = normals.has_value();
  source.hasColors = colors.has_value();
  source.hasTangents = tangents.has_value();
  source.hasUvs = uvs.has_value();
  return source;
}

detail::HalfLists FastHull::Lists() {
  return detail::HalfLists{&vertices,      &indices,         Target(normals),
                           Target(colors), Target(tangents), Target(uvs)};
}

void FastHull::Split(const Vector3& localPointOnPlane, const Vector3& localPlaneNormal,
                     bool fillCut, const UvMapper* uvMapper, const ColorMapper* colorMapper,
                     std::unique_ptr<IHull>& resultA, std::unique_ptr<IHull>& resultB,
                     Vector3& center) {
  // Clearing first means a refused split leaves two null halves and a zero centre, whatever the
  // caller passed in.
  center = Vector3(0.0f, 0.0f, 0.0f);
  resultA.reset();
  resultB.reset();
  if (!detail::SplitInputFinite(vertices, localPointOnPlane, localPlaneNormal, "FastHull")) return;
  Vector3 n = localPlaneNormal;
  if (detail::SameAsZero(n)) n = Vector3(0.0f, 1.0f, 0.0f);

  const detail::HullSource source = detail::CheckedSource(Source(), "FastHull");
  // Built from the checked flags, so both halves have the same channels.
  std::unique_ptr<FastHull> a = MakeHalf(*this, source);
  std::unique_ptr<FastHull> b = MakeHalf(*this, source);
  const detail::HalfLists listsA = a->Lists();
  const detail::HalfLists listsB = b->Lists();

  bool cap = false;
  if (fillCut) {
    // Colours are tested first, so a mesh lacking both mappers logs one warning. The split still
    // goes on, with the cut left open.
    if (source.hasColors && colorMapper == nullptr) {
      platform::LogWarning(
          "Fill cut failed: A ColorMapper was not provided even though the mesh has a color "
          "channel");
    } else if ((source.hasTangents || source.hasUvs) && uvMapper == nullptr) {
      platform::LogWarning(
          "Fill cut failed: A UvMapper was not provided even though the mesh has a tangent/uv "
          "channel");
    } else {
      cap = true;
    }
  }

  detail::HullSplitter splitter(source, localPointOnPlane, n, detail::ThreadSplitWork());
  splitter.AssignVertices(listsA, listsB);
  splitter.AssignTriangles(listsA, listsB, cap);
  if (cap) FillCutEdges(splitter, *a, *b, n, uvMapper, colorMapper, center);
  // Measured along n, not the caller's normal, so a zero normal is judged along up. Invalid halves
  // are still handed over; callers must test IsEmpty.
  ValidateOutput(*a, *b, n);
  resultA = std::move(a);
  resultB = std::move(b);
}

void FastHull::FillCutEdges(detail::HullSplitter& splitter, FastHull& a, FastHull& b,
                            const Vector3& n, const UvMapper* uvMapper,
                            const ColorMapper* colorMapper, Vector3& center) {
  detail::SplitWork& work = detail::ThreadSplitWork();
  std::vector<Vector3>& loopPoints = work.loopPoints;
  std::vector<int>& loopEdges = work.loopEdges;
  splitter.BuildLoops(loopPoints, loopEdges);
  // Without a closed loop there is nothing to cap, and center keeps the zero set by Split.
  if (loopPoints.empty()) return;
  center = detail::MeanPoint(loopPoints);
  Triangulator triangulator(loopPoints, loopEdges, n);
  std::optional<std::vector<int>> newEdges, newTriangleEdges;
  std::vector<int>& triangles = work.capTriangles;
  triangulator.Fill(newEdges, triangles, newTriangleEdges);
  splitter.AppendCap(a.Lists(), b.Lists(), loopPoints, triangles, uvMapper, colorMapper);
}

void FastHull::ValidateOutput(FastHull& a, FastHull& b, const Vector3& n) {
  detail::ValidateHalves(a.LengthAlongAxis(n), b.LengthAlongAxis(n), smallestValidLength,
                         smallestValidRatio, a.isValid, b.isValid);
}

}  // namespace Kerfwright
