/*
 * Checks the mesh's derived data, its refusal of bad input and the sharing of meshes between
 * cloned objects. The first two tests work on a mesh alone; the last goes through filter and
 * renderer components in an engine fixture.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"

namespace platform {
namespace {

TEST(MeshTest, BoundsNormalsAndLiveCount) {
  // Counts are compared with this starting value because the counter is global to the process.
  const std::size_t before = Mesh::LiveCount();
  {
    auto mesh = Mesh::Create("quad");
    EXPECT_EQ(Mesh::LiveCount(), before + 1);
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // Also sets the bounds checked below, through the default calculateBounds.
    ASSERT_TRUE(mesh->SetIndices({0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->GetBounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().Max(), Vector3(1, 1, 0));
    mesh->RecalculateNormals();
    ASSERT_EQ(mesh->Normals().size(), 4u);
    // Clockwise seen from -z: the face looks towards -z.
    EXPECT_TRUE(Vector3::ApproxEqual(mesh->Normals()[0], {0, 0, -1}));
    mesh->SetSubMeshCount(2);
    ASSERT_TRUE(mesh->SetIndices({0, 2, 1}, 1));
    // Six indices from sub-mesh 0 plus three from sub-mesh 1.
    EXPECT_EQ(mesh->Triangles().size(), 9u);
  }
  EXPECT_EQ(Mesh::LiveCount(), before);
}

TEST(MeshTest, BadInputIsRefusedWithAnError) {
  LogCapture capture;
  Mesh mesh("bad");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_FALSE(mesh.SetIndices({0, 1, 3}));     // out of range
  EXPECT_FALSE(mesh.SetIndices({0, 1}));        // not triangles
  EXPECT_FALSE(mesh.SetIndices({0, 1, 2}, 4));  // no such sub-mesh
  mesh.SetNormals({{0, 0, 1}});                 // wrong length
  EXPECT_TRUE(mesh.Normals().empty());
  // Three refused index lists and one refused normal stream.
  EXPECT_EQ(capture.Count(LogLevel::kError, "Mesh"), 4);
  EXPECT_TRUE(mesh.GetIndices(0).empty());
  // New vertices that the old triangles do not fit drop them.
  ASSERT_TRUE(mesh.SetIndices({0, 1, 2}));
  // With one vertex left, index 1 is out of range, so the whole triangle list goes.
  mesh.SetVertices({{0, 0, 0}});
  EXPECT_TRUE(mesh.GetIndices(0).empty());
}

class MeshFilterTest : public EngineFixture {};

TEST_F(MeshFilterTest, ClonesShareTheMeshUntilOneTakesItsOwn) {
  auto templ = GameObject::CreateTemplate("piece");
  auto shared = Mesh::Create("shared");
  shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});
  // No triangles are set here, so nothing else would calculate the bounds.
  shared->RecalculateBounds();
  templ->AddComponent<MeshFilter>()->SetSharedMesh(shared);
  templ->AddComponent<MeshRenderer>();
  GameObject* clone = Instantiate(*templ, nullptr);
  clone->GetTransform().SetPosition({10, 0, 0});
  auto* filter = clone->GetComponent<MeshFilter>();
  EXPECT_EQ(filter->SharedMesh(), shared);
  EXPECT_NEAR(clone->GetComponent<MeshRenderer>()->GetBounds().Max().y, 2.0f, 1e-5f);
  // The mesh starts at x = 0 and the clone stands at x = 10, so world bounds begin at 10.
  EXPECT_NEAR(clone->GetComponent<MeshRenderer>()->GetBounds().Min().x, 10.0f, 1e-5f);
  // Taking an own copy must give a different mesh with the same three vertices, and asking again
  // must not copy once more.
  auto own = filter->GetMesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(filter->GetMesh(), own);
  EXPECT_EQ(own->VertexCount(), 3u);
}

}  // namespace
}  // namespace platform
