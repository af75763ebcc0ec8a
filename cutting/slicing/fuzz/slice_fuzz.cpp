// Feeds arbitrary vertex and index arrays, channels and planes to the hull split and the
// triangulator; aborts when a result indexes out of range or a channel length is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "cutting/slicing/color_mapper.h"
#include "cutting/slicing/fast_hull.h"
#include "cutting/slicing/legacy_hull.h"
#include "cutting/slicing/triangulator.h"
#include "cutting/slicing/uv_mapper.h"
#include "platform/log/log.h"

namespace {

using namespace Kerfwright;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  bool Empty() const { return _at >= _size; }
  std::uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
  float Float() {
    // Small grid values mostly (coincident points, points on the plane), raw bits sometimes.
    const std::uint8_t kind = Byte();
    if (kind < 200) return static_cast<float>(static_cast<std::int8_t>(Byte())) / 16.0f;
    float f = 0.0f;
    std::uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
    std::memcpy(&f, bytes, sizeof f);
    return f;
  }
  int Index(int range) {
    const std::uint8_t b = Byte();
    if (b == 255) return -1 - Byte();        // negative
    if (b == 254) return range + Byte();     // past the end
    return range > 0 ? b % (range + 1) : b;  // sometimes exactly `range`
  }
  Vector3 Vec3() { return Vector3(Float(), Float(), Float()); }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _at = 0;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckHull(const IHull* hull) {
  const auto* fast = dynamic_cast<const FastHull*>(hull);
  if (fast == nullptr) return;
  const std::size_t count = fast->vertices.size();
  Check(fast->indices.size() % 3 == 0);
  for (int index : fast->indices) Check(index >= 0 && static_cast<std::size_t>(index) < count);
  if (fast->normals) Check(fast->normals->size() == count);
  if (fast->colors) Check(fast->colors->size() == count);
  if (fast->tangents) Check(fast->tangents->size() == count);
  if (fast->uvs) Check(fast->uvs->size() == count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    // Above kError: bad input is logged on every run, which would only slow the fuzzer down.
    platform::SetMinLogLevel(static_cast<platform::LogLevel>(3));
    return true;
  }();
  (void)quiet;
  Reader in(data, size);
  const std::uint8_t flags = in.Byte();
  const int vertexCount = in.Byte() % 64;
  const int indexCount = in.Byte() % 193;

  MeshData mesh;
  for (int i = 0; i < vertexCount; ++i) mesh.vertices.push_back(in.Vec3());
  for (int i = 0; i < indexCount; ++i) mesh.triangles.push_back(in.Index(vertexCount));
  // Channel lengths are usually right and sometimes not.
  const auto length = [&](int bit) {
    if (!(flags & bit)) return 0;
    return (flags & 0x80) ? static_cast<int>(in.Byte() % 64) : vertexCount;
  };
  for (int i = 0, n = length(0x01); i < n; ++i) mesh.normals.push_back(in.Vec3());
  for (int i = 0, n = length(0x02); i < n; ++i) {
    mesh.colors.emplace_back(in.Byte(), in.Byte(), in.Byte(), in.Byte());
  }
  for (int i = 0, n = length(0x04); i < n; ++i) {
    mesh.tangents.emplace_back(in.Float(), in.Float(), in.Float(), in.Float());
  }
  for (int i = 0, n = length(0x08); i < n; ++i) mesh.uv.emplace_back(in.Float(), in.Float());
  const Vector3 point = in.Vec3();
  const Vector3 normal = in.Vec3();
  const bool fillCut = (flags & 0x10) == 0;

  SolidColorMapper colors;
  TargetUvMapper target;
  target.square = (flags & 0x20) != 0;
  target.centerMeshOrigo = (flags & 0x40) != 0;
  if (in.Byte() == 0) target.textureSize = Vector2(0.0f, 0.0f);

  FastHull hull(mesh);
  std::unique_ptr<IHull> a, b;
  Vector3 center;
  hull.Split(point, normal, fillCut, &target, &colors, a, b, center);
  CheckHull(a.get());
  CheckHull(b.get());
  if (a) {
    // A second cut of a half, as the knife makes them.
    std::unique_ptr<IHull> c, d;
    a->Split(center, Vector3(normal.y, normal.z, normal.x), fillCut, &target, &colors, c, d,
             center);
    CheckHull(c.get());
    CheckHull(d.get());
  }

  LegacyHull legacy(mesh);
  legacy.Split(point, normal, fillCut, &target, nullptr, a, b, center);

  // The triangulator on its own, with arbitrary loops over the mesh's positions.
  std::vector<int> edges;
  for (int i = 0; i < indexCount; ++i) edges.push_back(mesh.triangles[i]);
  Triangulator triangulator(mesh.vertices, edges, normal);
  std::optional<std::vector<int>> newEdges, newTriangleEdges;
  std::vector<int> triangles;
  triangulator.Fill(newEdges, triangles, newTriangleEdges);
  for (int index : triangles) {
    Check(index >= 0 && static_cast<std::size_t>(index) < mesh.vertices.size());
  }
  return 0;
}
