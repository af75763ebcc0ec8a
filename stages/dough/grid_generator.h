// GridGenerator: the flat dough surface, a grid of square-ish cells in the generator's xz plane
// centred on its origin, cut into chunk meshes of at most maxChunkSize cells a side (so no chunk
// passes 65,536 vertices). The whole grid spans uv 0..1 once.
//
// The grid is built at creation (CreateGrid) and its meshes are destroyed with the generator.
// The property setters store only; nothing rebuilds until CreateGrid runs again. A grid with
// no cell along a side, or a chunk size below 1, is refused (logged) and left empty.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {
class Material;
class Mesh;
}  // namespace platform

class GridGenerator : public platform::Component {
  PLATFORM_COMPONENT(GridGenerator)

 public:
  // The most cells along one side of the whole grid (bounds hostile design data).
  static constexpr int MAX_GRID_CELLS = 4096;

  struct MeshData {
    std::vector<platform::Vector3> vertices;
    std::vector<platform::Vector2> uvs;
    std::vector<int> indeces;
    platform::Vector3 meshPosition;
    platform::Vector2 meshSize;
    platform::Vector2 textureOffset;
    platform::Vector2 textureSize;
  };

  GridGenerator() = default;
  // Design data only.
  GridGenerator(const GridGenerator& other);

  float vertexDensityPerUnit = 2.0f;
  float gridWidth = 2.0f;
  float gridHeight = 2.0f;
  int maxChunkSize = 255;
  std::shared_ptr<platform::Material> gridMaterial;

  float VertexDensityPerUnit() const { return vertexDensityPerUnit; }
  void SetVertexDensityPerUnit(float value);
  float GridWidth() const { return gridWidth; }
  void SetGridWidth(float value);
  float GridHeight() const { return gridHeight; }
  void SetGridHeight(float value);
  int MaxChunkSize() const { return maxChunkSize; }
  void SetMaxChunkSize(int value) { maxChunkSize = value; }
  int VertexCount() const { return vertexCount; }
  int TrianglesCount() const { return trianglesCount; }
  platform::GameObject* Grid() const { return grid.Get(); }
  const std::vector<std::shared_ptr<platform::Mesh>>& Meshes() const { return meshes; }

  void CreateGrid();
  // The chunks of a grid of widthCount x heightCount cells over size (x and z), row by row
  // from -z, each row in +x order.
  std::vector<MeshData> CreateGridMesh(int widthCount, int heightCount,
                                       platform::Vector2 size) const;
  // One chunk of widthCount x heightCount cells with its corner at position.
  MeshData CreateGridMesh(int widthCount, int heightCount, platform::Vector2 size,
                          platform::Vector3 position, platform::Vector2 offset,
                          platform::Vector2 totalSize) const;
  void ClearMeshes();

  void OnCreate() override;
  void OnRemove() override;

 private:
  int vertexCount = 0;
  int trianglesCount = 0;
  platform::Handle<platform::GameObject> grid;
  std::vector<std::shared_ptr<platform::Mesh>> meshes;
};
