/*
 * Cuts a triangle mesh by a plane into two hulls whose vertex, index and channel lists come from
 * pools. SetRef copies a mesh into the lists, Split reads them through views and writes the halves
 * into lists drawn from the same pools, and Clear gives the lists back. EnsureLists fetches
 * whichever lists are missing, so it has to run before code that dereferences them. Split does not
 * change this hull's own lists.
 */
#include "cutting/slicing/pooled_fast_hull.h"

#include "cutting/slicing/hull_splitter.h"
#include "cutting/slicing/pooled_lists.h"
#include "cutting/slicing/pooled_triangulator.h"
#include "foundation/pool/pool_manager.h"
#include "platform/log/log.h"

namespace Kerfwright {
namespace {

template <class T>
PoolHandle<T> ManagerPool(PoolManager* manager) {
  // With no manager, or no pool for this type, the result is an empty handle, so a hull can be
  // built either way.
  if (manager == nullptr) return {};
  Pool<T>* pool = manager->GetTypePool<T>();
  return pool ? pool->Handle() : PoolHandle<T>();
}

template <class List, class Source>
void CopyChannel(List& list, const Source& source, std::size_t count, const char* name) {
  // Clearing first means that an absent or mismatched channel ends up empty instead of keeping the
  // list's earlier contents.
  list.clear();
  if (source.empty()) return;
  if (source.size() != count) {
    platform::LogError("FastHullTest: the ", name, " channel has ", source.size(), " entries for ",
                       count, " vertices; it is left out");
    return;
  }
  list.assign(source.begin(), source.end());
}

template <class List>
std::span<const typename List::value_type> View(const std::unique_ptr<List>& list) {
  // A missing list reads as an empty one. The view does not own the elements, so the list must
  // outlive it and not be resized meanwhile.
  if (!list) return {};
  return std::span<const typename List::value_type>(list->data(), list->size());
}

template <class List>
auto Copy(const std::unique_ptr<List>& list) {
  using Element = typename List::value_type;
  return list ? std::vector<Element>(list->begin(), list->end()) : std::vector<Element>();
}

}  // namespace

FastHullTest::Pools FastHullTest::Pools::FromPoolManager() {
  PoolManager* manager = PoolManager::Instance();
  // The handles are given by position, so their order has to match the order of the fields in
  // Pools.
  return Pools{ManagerPool<PoolableVector3List>(manager), ManagerPool<PoolableColor32List>(manager),
               ManagerPool<PoolableVector2List>(manager), ManagerPool<PoolableIntList>(manager),
               ManagerPool<PoolableVector4List>(manager)};
}

FastHullTest::FastHullTest() : FastHullTest(Pools::FromPoolManager()) {}

// The handles have to be in _pools before EnsureLists runs, since it draws from them.
FastHullTest::FastHullTest(Pools pools) : _pools(std::move(pools)) { EnsureLists(); }

void FastHullTest::EnsureLists() {
  // Only null pointers are filled, so lists already held keep their contents and repeated calls
  // change nothing.
  if (!vertices) vertices = detail::PopList(_pools.vector3);
  if (!normals) normals = detail::PopList(_pools.vector3);
  if (!colors) colors = detail::PopList(_pools.color32);
  if (!uvs) uvs = detail::PopList(_pools.vector2);
  if (!indices) indices = detail::PopList(_pools.ints);
  if (!tangents) tangents = detail::PopList(_pools.vector4);
}

void FastHullTest::SetRef(const MeshData& mesh) {
  // Fetches the lists again if they were given back by Clear, so a hull can be refilled.
  EnsureLists();
  vertices->assign(mesh.vertices.begin(), mesh.vertices.end());
  indices->assign(mesh.triangles.begin(), mesh.triangles.end());
  const std::size_t count = mesh.vertices.size();
  CopyChannel(*normals, mesh.normals, count, "normal");
  CopyChannel(*colors, mesh.colors, count, "colour");
  CopyChannel(*uvs, mesh.uv, count, "uv");
  CopyChannel(*tangents, mesh.tangents, count, "tangent");
}

// Copies nothing from its argument: it leaves this hull with its lists present and empty, ready
// for Split to write a half into.
void FastHullTest::SetRef(const FastHullTest& /*reference*/) {
  EnsureLists();
  vertices->clear();
  normals->clear();
  colors->clear();
  uvs->clear();
  indices->clear();
  tangents->clear();
}

void FastHullTest::Clear() {
  detail::GiveBack(vertices);
  detail::GiveBack(normals);
  detail::GiveBack(colors);
  detail::GiveBack(uvs);
  detail::GiveBack(indices);
  detail::GiveBack(tangents);
}

bool FastHullTest::IsEmpty() const {
  // The pointer checks come before the size checks, so a hull without lists counts as empty.
  return !isValid || !vertices || vertices->size() < 3 || !indices || indices->size() < 3;
}

std::unique_ptr<MeshData> FastHullTest::GetMesh() const {
  if (!isValid) return nullptr;
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices = Copy(vertices);
  mesh->triangles = Copy(indices);
  mesh->normals = Copy(normals);
  mesh->colors = Copy(colors);
  mesh->uv = Copy(uvs);
  if (tangents && !tangents->empty()) mesh->tangents = Copy(tangents);
  return mesh;
}

void FastHullTest::Split(const Vector3& localPointOnPlane, const Vector3& localPlaneNormal,
                         bool fillCut, const UvMapper* uvMapper, const ColorMapper* /*colorMapper*/,
                         std::unique_ptr<IHull>& resultA, std::unique_ptr<IHull>& resultB,
                         Vector3& center) {
  center = Vector3(0.0f, 0.0f, 0.0f);
  resultA.reset();
  resultB.reset();
  // On this return both results are null and the centre is zero; nothing has been taken from a
  // pool yet.
  if (!detail::SplitInputFinite(View(vertices), localPointOnPlane, localPlaneNormal,
                                "FastHullTest"))
    return;
  Vector3 n = localPlaneNormal;
  if (detail::SameAsZero(n)) n = Vector3(0.0f, 1.0f, 0.0f);

  // The halves get copies of this hull's handles, so their lists come from the same pools.
  auto a = std::make_unique<FastHullTest>(_pools);
  auto b = std::make_unique<FastHullTest>(_pools);
  a->SetRef(*this);
  b->SetRef(*this);

  detail::HullSource source;
  source.vertices = View(vertices);
  source.indices = View(indices);
  source.normals = View(normals);
  source.tangents = View(tangents);
  source.uvs = View(uvs);
  source.hasNormals = !source.normals.empty();
  source.hasTangents = !source.tangents.empty();
  source.hasUvs = !source.uvs.empty();
  source = detail::CheckedSource(source, "FastHullTest");

  const auto lists = [&source](FastHullTest& h) {
    // Room for the whole source is set aside in each half, as one side may receive nearly
    // everything. Vertices added along the cut can still make a list grow.
    h.vertices->reserve(source.vertices.size());
    h.indices->reserve(source.indices.size());
    return detail::HalfLists{h.vertices.get(),
                             h.indices.get(),
                             source.hasNormals ? h.normals.get() : nullptr,
                             nullptr,
                             source.hasTangents ? h.tangents.get() : nullptr,
                             source.hasUvs ? h.uvs.get() : nullptr};
  };
  const detail::HalfLists listsA = lists(*a), listsB = lists(*b);

  bool cap = fillCut;
  // Here a missing mapper rules out the cap for every mesh, even one without tangents and uvs.
  if (cap && uvMapper == nullptr) {
    platform::LogWarning(
        "Fill cut failed: A UvMapper was not provided even though the mesh has a tangent/uv "
        "channel");
    cap = false;
  }

  // The work lists are reused from split to split through their own pool.
  PoolManager* manager = PoolManager::Instance();
  Pool<detail::SplitWork>* workPool =
      manager != nullptr ? manager->GetTypePool<detail::SplitWork>() : nullptr;
  std::unique_ptr<detail::SplitWork> work = workPool ? workPool->Pop() : nullptr;
  // Covers a missing manager, a missing pool and a Pop that returns null; the splitter needs a
  // work object in each case.
  if (!work) work = std::make_unique<detail::SplitWork>();

  detail::HullSplitter splitter(source, localPointOnPlane, n, *work);
  splitter.AssignVertices(listsA, listsB);
  splitter.AssignTriangles(listsA, listsB, cap);
  if (cap) {
    std::unique_ptr<PoolableVector3List> loopPoints = detail::PopList(_pools.vector3);
    std::unique_ptr<PoolableIntList> loopEdges = detail::PopList(_pools.ints);
    splitter.BuildLoops(*loopPoints, *loopEdges);
    if (!loopPoints->empty()) {
      // The centre is set only when a cap outline exists. A split without fill, or one that yields
      // no loop points, reports zero.
      center = detail::MeanPoint(*loopPoints);
      TriangulatorTest triangulator;
      triangulator.Initialize(*loopPoints, *loopEdges, n);
      std::optional<std::vector<int>> newEdges, newTriangleEdges;
      std::vector<int> capTriangles;
      triangulator.Fill(newEdges, capTriangles, newTriangleEdges);
      // Fill has already written capTriangles, a local vector, so the triangulator can be released
      // before AppendCap reads the indices.
      triangulator.Release();
      splitter.AppendCap(listsA, listsB, *loopPoints, capTriangles, uvMapper, nullptr);
    }
    // The loop lists go back only after AppendCap, their last reader; giving them back sooner
    // would let another user of the pool overwrite them.
    detail::GiveBack(loopPoints);
    detail::GiveBack(loopEdges);
  }
  if (workPool != nullptr) {
    // The splitter works on this object, so it must not be used after the push. Without a pool,
    // the object is freed when Split returns.
    workPool->Push(std::move(work));
  }

  // Measures both halves along the normal and sets their isValid flags. A rejected half is still
  // returned, but its IsEmpty is true and its GetMesh gives null.
  detail::ValidateHalves(detail::LengthAlongAxis(*a->vertices, n),
                         detail::LengthAlongAxis(*b->vertices, n), smallestValidLength,
                         smallestValidRatio, a->isValid, b->isValid);
  resultA = std::move(a);
  resultB = std::move(b);
}

}  // namespace Kerfwright
