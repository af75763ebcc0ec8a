/*
 * Checks the grid both as scene objects and as plain chunk data. Make returns a generator whose
 * build has already run, and the tests compare its counts, uv range, chunk placement and index
 * order with numbers worked out by hand. Rebuilding is tested by calling CreateGrid again, and the
 * setters by not calling it.
 */
#include "stages/dough/grid_generator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/log.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace {

using platform::Vector2;
using platform::Vector3;

class GridGeneratorTest : public platform::EngineFixture {
 protected:
  GridGenerator* Make(float width, float height, float density, int chunk = 255) {
    platform::GameObject* object = platform::GameObject::Create("Dough");
    // Kept inactive while the fields are set, because OnCreate builds the grid and has to see
    // these values instead of the defaults.
    object->SetActive(false);
    auto* generator = object->AddComponent<GridGenerator>();
    generator->gridWidth = width;
    generator->gridHeight = height;
    generator->vertexDensityPerUnit = density;
    generator->maxChunkSize = chunk;
    object->SetActive(true);
    return generator;
  }
};

TEST_F(GridGeneratorTest, MeshTable) {
  struct Case {
    const char* why;
    float width, height, density;
    int chunk;
    int chunks, vertices, triangles;
  };
  // In the chunks-of-3 case the parts have 3 x 3, 1 x 3, 3 x 1 and 1 x 1 cells, hence 16, 8, 8 and
  // 4 vertices. The doubled edges raise the total from 25 to 36, while 16 cells still make 32
  // triangles.
  const Case cases[] = {
      {"2 x 2 at 2: one chunk of 4 x 4 cells", 2, 2, 2, 255, 1, 25, 32},
      {"fractional cells round up", 1.1f, 1, 2, 255, 1, 3 * 4, 2 * 3 * 2},
      {"chunks of 3: 4 cells make 3 + 1 a side", 2, 2, 2, 3, 4, 16 + 8 + 8 + 4, 32},
      {"no cells: refused", 0, 2, 2, 255, 0, 0, 0},
      {"chunk size 0: refused", 2, 2, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    platform::LogCapture log;
    GridGenerator* g = Make(c.width, c.height, c.density, c.chunk);
    EXPECT_EQ(static_cast<int>(g->Meshes().size()), c.chunks);
    EXPECT_EQ(g->VertexCount(), c.vertices);
    EXPECT_EQ(g->TrianglesCount(), c.triangles);
    // Each starts at the opposite end of the range, so the uvs pull them out to the real extremes.
    float lo = 1.0f, hi = 0.0f;
    for (const auto& mesh : g->Meshes()) {
      for (const Vector2& uv : mesh->Uv()) {
        lo = std::min({lo, uv.x, uv.y});
        hi = std::max({hi, uv.x, uv.y});
      }
    }
    if (c.chunks > 0) {
      EXPECT_NEAR(lo, 0.0f, 1e-6f);
      EXPECT_NEAR(hi, 1.0f, 1e-6f);
      ASSERT_NE(g->Grid(), nullptr);
      EXPECT_EQ(g->Grid()->GetTransform().ChildCount(), static_cast<std::size_t>(c.chunks));
    } else {
      EXPECT_FALSE(log.Entries().empty());
    }
  }
}

TEST_F(GridGeneratorTest, WideGridsSplitIntoChunksOfAtMostTheChunkSize) {
  GridGenerator* g = Make(2, 2, 2);
  // 600 cells over 60 units are 0.1 wide each, so the full chunks span 25.5 units and the last one
  // 9.
  const auto chunks = g->CreateGridMesh(600, 1, Vector2(60, 1));
  ASSERT_EQ(chunks.size(), 3u);
  const int cells[] = {255, 255, 90};
  float x = -30.0f;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(chunks[i].vertices.size(), static_cast<std::size_t>((cells[i] + 1) * 2));
    EXPECT_NEAR(chunks[i].meshPosition.x, x, 1e-3f);
    EXPECT_NEAR(chunks[i].meshPosition.z, -0.5f, 1e-6f);
    EXPECT_NEAR(chunks[i].meshSize.x, 0.1f * cells[i], 1e-3f);
    x += 0.1f * cells[i];
  }
  // The second chunk starts 25.5 units in, and 25.5 / 60 = 0.425; the third covers 9 / 60 = 0.15
  // of the width.
  EXPECT_NEAR(chunks[1].textureOffset.x, 0.425f, 1e-5f);
  EXPECT_NEAR(chunks[2].textureSize.x, 0.15f, 1e-5f);
}

TEST_F(GridGeneratorTest, ChunkTrianglesAndPlacement) {
  GridGenerator* g = Make(2, 1, 1, 1);  // two chunks of one cell
  ASSERT_EQ(g->Meshes().size(), 2u);
  const auto one =
      g->CreateGridMesh(1, 1, Vector2(1, 1), Vector3::Zero, Vector2(0, 0), Vector2(1, 1));
  EXPECT_EQ(one.indeces, (std::vector<int>{0, 2, 1, 1, 2, 3}));
  EXPECT_EQ(one.vertices[3], Vector3(1, 0, 1));
  // Chunk objects sit at their mesh positions, whatever the generator's scale.
  g->GetTransform().SetLocalScale(Vector3(2, 2, 2));
  g->CreateGrid();
  platform::Transform* second = g->Grid()->GetTransform().GetChild(1);
  EXPECT_EQ(second->GetGameObject().Name(), "GridPart1");
  // The second of two unit cells starts in the middle of the width, at x 0, and a depth of 1
  // starts at -0.5.
  EXPECT_EQ(second->LocalPosition(), Vector3(0, 0, -0.5f));
  EXPECT_EQ(second->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(GridGeneratorTest, SettersStoreWithoutRebuilding) {
  GridGenerator* g = Make(2, 2, 2);
  g->SetGridWidth(4);
  g->SetMaxChunkSize(10);
  EXPECT_FLOAT_EQ(g->GridWidth(), 4.0f);
  // Still the 5 x 5 vertices of the first build; a rebuild at width 4 would give 9 x 5 = 45.
  EXPECT_EQ(g->VertexCount(), 25);
}

}  // namespace
