/*
 * Turns a width, a height and a density into mesh objects under the generator. CreateGrid rounds
 * the sides to whole cells and asks the first CreateGridMesh for the chunks, which calls the
 * second one for each chunk's vertices, uvs and indices; CreateGrid then makes a child object and
 * a mesh per chunk. The CreateGridMesh pair adds nothing to the scene, so it can be called alone.
 * The totals, the grid handle and the mesh list describe the last build and are reset together
 * when the next one starts.
 */
#include "stages/dough/grid_generator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"

using platform::Vector2;
using platform::Vector3;

// The counts, the grid handle and the mesh list are left at their empty defaults, so a copy
// reports no grid until its own CreateGrid has run.
GridGenerator::GridGenerator(const GridGenerator& other)
    : Component(other),
      vertexDensityPerUnit(other.vertexDensityPerUnit),
      gridWidth(other.gridWidth),
      gridHeight(other.gridHeight),
      maxChunkSize(other.maxChunkSize),
      gridMaterial(other.gridMaterial) {}

void GridGenerator::SetVertexDensityPerUnit(float value) {
  // A value within float tolerance of the stored one is dropped and the old number stays.
  if (!platform::Mathf::Approximately(value, vertexDensityPerUnit)) vertexDensityPerUnit = value;
}

void GridGenerator::SetGridWidth(float value) {
  if (!platform::Mathf::Approximately(value, gridWidth)) gridWidth = value;
}

void GridGenerator::SetGridHeight(float value) {
  if (!platform::Mathf::Approximately(value, gridHeight)) gridHeight = value;
}

void GridGenerator::OnCreate() { CreateGrid(); }

void GridGenerator::OnRemove() { ClearMeshes(); }

void GridGenerator::ClearMeshes() {
  // Shared meshes die with their last holder; the filters let go when their objects go.
  meshes.clear();
}

namespace {

// Cells along one side, or -1 when the side holds none or too many.
int CellCount(float extent, float density) {
  // The product of two floats is exact in double, so ceil sees no extra rounding error: 2 x 2
  // gives 4 cells, 1.1 x 2 gives about 2.2 and so 3.
  const double cells = std::ceil(static_cast<double>(extent) * static_cast<double>(density));
  // Tested while still a double, because converting NaN, infinity or a number too big for int is
  // undefined.
  if (!std::isfinite(cells) || cells < 1.0 || cells > GridGenerator::MAX_GRID_CELLS) return -1;
  return static_cast<int>(cells);
}

}  // namespace

void GridGenerator::CreateGrid() {
  // Every child goes, whatever made it, so nothing else placed under the generator outlasts a
  // rebuild. The destroy must be immediate: the loop ends only when ChildCount falls.
  platform::Transform& own = GetTransform();
  while (own.ChildCount() > 0) platform::DestroyImmediate(&own.GetChild(0)->GetGameObject());
  ClearMeshes();
  vertexCount = 0;
  trianglesCount = 0;
  grid = nullptr;

  const int w = CellCount(gridWidth, vertexDensityPerUnit);
  const int h = CellCount(gridHeight, vertexDensityPerUnit);
  if (w < 0 || h < 0) {
    platform::LogError(GetGameObject().Name(), ": a dough grid of ", gridWidth, " x ", gridHeight,
                       " at ", vertexDensityPerUnit, " cells per unit has no cells or more than ",
                       MAX_GRID_CELLS, " a side; no grid");
    return;
  }
  // A chunk size below 1 yields an empty list, so the Grid object is then made without parts,
  // while a refused side has already returned without one.
  const std::vector<MeshData> chunks = CreateGridMesh(w, h, Vector2(gridWidth, gridHeight));

  platform::GameObject* gridObject = platform::GameObject::Create("Grid", &own);
  grid = gridObject;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const MeshData& chunk = chunks[i];
    vertexCount += static_cast<int>(chunk.vertices.size());
    trianglesCount += static_cast<int>(chunk.indeces.size() / 3);
    platform::GameObject* part =
        platform::GameObject::Create("GridPart" + std::to_string(i), &gridObject->GetTransform());
    auto mesh = platform::Mesh::Create("GridPart" + std::to_string(i));
    mesh->SetVertices(chunk.vertices);
    mesh->SetUv(chunk.uvs);
    std::vector<std::uint32_t> indices(chunk.indeces.begin(), chunk.indeces.end());
    mesh->SetIndices(std::move(indices), 0);
    // Bounds and normals are worked out from the vertices and indices, so both must be set by now.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    part->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = part->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(gridMaterial);
    renderer->SetShadowCastingMode(platform::ShadowCastingMode::kOff);
    meshes.push_back(std::move(mesh));
    // Chunk corners are measured from the generator's origin, so they are local positions and
    // follow the generator when it moves or scales.
    part->GetTransform().SetLocalPosition(chunk.meshPosition);
    part->GetTransform().SetLocalScale(Vector3(1, 1, 1));
  }
}

std::vector<GridGenerator::MeshData> GridGenerator::CreateGridMesh(int widthCount, int heightCount,
                                                                   Vector2 size) const {
  std::vector<MeshData> chunks;
  if (widthCount < 1 || heightCount < 1) return chunks;
  if (maxChunkSize < 1) {
    platform::LogError(GetGameObject().Name(), ": chunk size ", maxChunkSize,
                       " is below 1; no grid");
    return chunks;
  }
  const float cellWidth = size.x / static_cast<float>(widthCount);
  const float cellHeight = size.y / static_cast<float>(heightCount);
  float z = -size.y * 0.5f;
  for (int rowStart = 0; rowStart < heightCount;) {
    // The start advances by the cells really taken, so the last chunk may be smaller: 4 cells with
    // a chunk size of 3 give 3 and 1. The check above keeps this at 1 or more, without which the
    // loops would not end.
    const int hr = std::min(maxChunkSize, heightCount - rowStart);
    const float rowHeight = cellHeight * static_cast<float>(hr);
    float x = -size.x * 0.5f;
    for (int columnStart = 0; columnStart < widthCount;) {
      const int wc = std::min(maxChunkSize, widthCount - columnStart);
      const float chunkWidth = cellWidth * static_cast<float>(wc);
      // Adding half the size turns the centred corner into a distance from the grid's own corner,
      // which the callee divides by the total to get the uv start.
      chunks.push_back(CreateGridMesh(wc, hr, Vector2(chunkWidth, rowHeight), Vector3(x, 0, z),
                                      Vector2(x, z) + size * 0.5f, size));
      x += chunkWidth;
      columnStart += wc;
    }
    z += rowHeight;
    rowStart += hr;
  }
  return chunks;
}

GridGenerator::MeshData GridGenerator::CreateGridMesh(int widthCount, int heightCount, Vector2 size,
                                                      Vector3 position, Vector2 offset,
                                                      Vector2 totalSize) const {
  MeshData data;
  data.meshPosition = position;
  data.meshSize = size;
  if (widthCount < 1 || heightCount < 1) return data;
  const float w = static_cast<float>(widthCount);
  const float h = static_cast<float>(heightCount);
  // A total of zero on an axis gives uv 0 there instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  data.textureOffset = Vector2(safeDiv(offset.x, totalSize.x), safeDiv(offset.y, totalSize.y));
  data.textureSize = Vector2(safeDiv(size.x, totalSize.x), safeDiv(size.y, totalSize.y));
  // A side has one vertex more than it has cells, so 4 x 4 cells need 25. Neighbouring chunks each
  // hold their own copy of the edge they share.
  const std::size_t columns = static_cast<std::size_t>(widthCount) + 1;
  const std::size_t rows = static_cast<std::size_t>(heightCount) + 1;
  data.vertices.reserve(columns * rows);
  data.uvs.reserve(columns * rows);
  for (int i = 0; i <= heightCount; ++i) {
    for (int j = 0; j <= widthCount; ++j) {
      const float u = static_cast<float>(j) / w;
      const float v = static_cast<float>(i) / h;
      data.vertices.emplace_back(size.x * u, 0.0f, size.y * v);
      data.uvs.emplace_back(data.textureOffset.x + data.textureSize.x * u,
                            data.textureOffset.y + data.textureSize.y * v);
    }
  }
  data.indeces.reserve(static_cast<std::size_t>(widthCount) * heightCount * 6);
  for (int i = 0; i < heightCount; ++i) {
    for (int j = 0; j < widthCount; ++j) {
      // The corner with the lowest x and z; the next row of vertices starts widthCount + 1 further
      // on. A single cell gives 0, 2, 1 and 1, 2, 3, both wound the same way so that their normals
      // agree.
      const int a = i * (widthCount + 1) + j;
      data.indeces.insert(data.indeces.end(), {a, a + widthCount + 1, a + 1, a + 1,
                                               a + widthCount + 1, a + widthCount + 2});
    }
  }
  return data;
}
