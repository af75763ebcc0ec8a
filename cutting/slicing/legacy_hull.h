// LegacyHull: the older hull kind, with unique points, edges and triangles kept beside its
// vertex channels (positions, normals, tangents, uvs; no colours).
//
// Its split runs under a lock on the hull and clears the source afterwards, so a legacy hull
// can be split once. Its halves never become pieces; the cut centre stays zero.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "cutting/slicing/hull.h"

namespace Kerfwright {

class LegacyHull : public IHull {
 public:
  static inline float smallestValidLength = 0.01f;
  static inline float smallestValidRatio = 0.05f;

  struct Point {
    int index = -1;
    Vector3 position;
    Point() = default;
    explicit Point(const Vector3& p) : position(p) {}
  };
  // An edge between two points (indices into `points`); `line` = point1 - point0.
  struct Edge {
    int index = -1;
    int point0 = -1;
    int point1 = -1;
    Vector3 line;
    Edge(int index_, const Point& p0, const Point& p1)
        : index(index_), point0(p0.index), point1(p1.index), line(p1.position - p0.position) {}
  };
  // Vertex, point and edge indices of one triangle.
  struct Triangle {
    int vertex0, vertex1, vertex2;
    int point0, point1, point2;
    int edge0, edge1, edge2;
  };
  struct EdgeHit {
    float scalar = 0.0f;
    int splitA = -1;
    int splitB = -1;
  };

  LegacyHull() = default;
  // Channels are taken when the mesh's list is not empty and has one entry per vertex.
  explicit LegacyHull(const MeshData& mesh);

  bool IsEmpty() const override;
  std::unique_ptr<MeshData> GetMesh() const override;
  void Split(const Vector3& localPointOnPlane, const Vector3& localPlaneNormal, bool fillCut,
             const UvMapper* uvMapper, const ColorMapper* colorMapper,
             std::unique_ptr<IHull>& resultA, std::unique_ptr<IHull>& resultB,
             Vector3& center) override;

  bool isValid = true;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty: no channel
  std::vector<Vector4> tangents;
  std::vector<Vector2> uvs;
  std::vector<int> indices;
  std::vector<Point> points;
  std::vector<int> vertexPoints;  // point of every vertex
  std::vector<Edge> edges;
  std::vector<Triangle> triangles;

 private:
  // Rebuilds points, edges and triangles from the vertex channels.
  void BuildTopology();
  void Clear();

  std::mutex _key;
};

}  // namespace Kerfwright
