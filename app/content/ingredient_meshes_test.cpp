/*
 * Runs the mesh generators and the loaded ingredient designs through geometric checks: closed
 * surface, outward winding, matching attribute counts, size and centring. Generator shapes and
 * designs are gathered into one named list, so the same closure test covers both. Further tests
 * look at normals, at the bounds of the designs alone, and at input from which no solid can be
 * made.
 */
#include "app/content/ingredient_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/content/content_test_fixture.h"
#include "app/content/ingredient_templates.h"

namespace {

using Kerfwright::MeshData;
using platform::Vector2;
using platform::Vector3;

// The name goes into the failure trace, since many meshes pass through one loop.
struct NamedMesh {
  std::string name;
  MeshData mesh;
};

// Every generator shape, and the shipped ingredients.
std::vector<NamedMesh> Meshes() {
  // The fixed shapes cover both bend directions, a tip radius of 0 and segment and ring counts of
  // 0, which the generators must raise to workable values.
  std::vector<NamedMesh> meshes = {
      {"ellipsoid", content::Ellipsoid(Vector3(0.5f, 0.3f, 0.4f), 12, 8)},
      {"straight_capsule", content::SweptTube(content::CapsuleProfile(1.0f, 0.2f, 3, 4), 10)},
      {"bent_capsule", content::SweptTube(content::CapsuleProfile(1.2f, 0.2f, 3, 6), 10, 70.0f)},
      {"tapered_to_point",
       content::SweptTube(content::TaperedProfile(1.0f, 0.2f, 0.0f, 3, 5), 8, -20.0f)},
      {"swept_ellipsoid", content::SweptTube(content::EllipsoidProfile(1.0f, 0.3f, 8), 12)},
      {"box", content::Box(Vector3(1.0f, 0.4f, 0.6f))},
      {"prism",
       content::ConvexPrism({Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, 0.5f)},
      {"minimal_counts", content::Ellipsoid(Vector3(0.5f, 0.5f, 0.5f), 0, 0)},
  };
  // Without this an empty design list would pass unnoticed, with just the fixed shapes tested. It
  // has to be EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_FALSE(content::IngredientDesigns().empty());
  for (const auto& design : content::IngredientDesigns()) {
    meshes.push_back({design.templateName, design.mesh.Build()});
  }
  return meshes;
}

// Needs at least one vertex. Starting from the first vertex instead of zero keeps the origin out
// of the box when the mesh lies elsewhere.
void Bounds(const MeshData& m, Vector3& lo, Vector3& hi) {
  lo = hi = m.vertices.front();
  for (const Vector3& p : m.vertices) {
    lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
}

// The shipped ingredients come from the embedded design data.
class IngredientMeshesTest : public ContentFixture {};

TEST_F(IngredientMeshesTest, EveryMeshIsClosedOutwardAndFullyAttributed) {
  for (const NamedMesh& named : Meshes()) {
    SCOPED_TRACE(named.name);
    const MeshData& m = named.mesh;
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    EXPECT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_EQ(m.tangents.size(), m.vertices.size());
    EXPECT_EQ(m.uv.size(), m.vertices.size());
    // Fatal checks, because the closure and volume helpers below work from these indices.
    for (int index : m.triangles) {
      ASSERT_GE(index, 0);
      ASSERT_LT(index, static_cast<int>(m.vertices.size()));
    }
    EXPECT_EQ(content::UnmatchedEdges(m), 0);
    EXPECT_GT(content::SignedVolume(m), 0.0);
  }
}

TEST_F(IngredientMeshesTest, NormalsPointAwayFromTheCentre) {
  // Convex shapes centred on their bounds: every normal faces away from the origin.
  for (const MeshData& m :
       {content::Ellipsoid(Vector3(0.5f, 0.3f, 0.4f), 12, 8), content::Box(Vector3(1, 2, 3)),
        content::SweptTube(content::CapsuleProfile(1.0f, 0.3f, 3, 3), 12)}) {
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      const Vector3& p = m.vertices[i];
      const Vector3& n = m.normals[i];
      // The dot product of position and normal is positive when the normal leaves the centre. For
      // the box, the +x face corner (0.5, 1, 1.5) with normal (1, 0, 0) gives 0.5.
      EXPECT_GT(p.x * n.x + p.y * n.y + p.z * n.z, 0.0f) << i;
    }
  }
}

TEST_F(IngredientMeshesTest, IngredientsAreAboutUnitSizeAndCentred) {
  ASSERT_FALSE(content::IngredientDesigns().empty());
  for (const auto& design : content::IngredientDesigns()) {
    SCOPED_TRACE(design.templateName);
    const MeshData m = design.mesh.Build();
    Vector3 lo, hi;
    Bounds(m, lo, hi);
    const float longest = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    EXPECT_GE(longest, 0.5f);
    EXPECT_LE(longest, 2.0f);
    // The sum of both bounds is twice the centre, so -0.5 and 0.5 give 0 and the tolerance allows
    // a centre 0.00005 off.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lo.y + hi.y, 0.0f, 1e-4f);
    EXPECT_NEAR(lo.z + hi.z, 0.0f, 1e-4f);
  }
}

// Covers an empty profile, a tube of zero length, an outline of two points and a prism without
// depth. ReadDesign relies on this empty result to refuse a design.
TEST_F(IngredientMeshesTest, DegenerateInputGivesAnEmptyMesh) {
  EXPECT_TRUE(content::SweptTube({}, 8).vertices.empty());
  EXPECT_TRUE(content::SweptTube({{0, 0}, {0, 0.2f}, {0, 0}}, 8).vertices.empty());
  EXPECT_TRUE(content::ConvexPrism({Vector2(0, 0), Vector2(1, 0)}, 1.0f).vertices.empty());
  EXPECT_TRUE(
      content::ConvexPrism({Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)}, 0.0f).vertices.empty());
}

}  // namespace
