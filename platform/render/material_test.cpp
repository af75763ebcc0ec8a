/*
 * Checks material properties, the separation between shared and per-renderer values, and how
 * render textures treat bad sizes. The plain tests need no scene, while the renderer test uses the
 * engine fixture because it creates and clones game objects.
 */
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"

namespace platform {
namespace {

// Writes by id and reads by name, and the other way round, to show both reach the same entry. An
// unset float reads 0 while HasProperty stays false, which is how the two cases are told apart.
TEST(MaterialTest, PropertiesByNameAndId) {
  auto shader = Shader::Find("Custom/Liquid");
  EXPECT_EQ(Shader::Find("Custom/Liquid"), shader);
  EXPECT_EQ(Shader::PropertyToID("_FillAmount"), Shader::PropertyToID("_FillAmount"));
  EXPECT_NE(Shader::PropertyToID("_FillAmount"), Shader::PropertyToID("_WobbleX"));
  auto mat = Material::Create("Custom/Liquid");
  ASSERT_NE(mat, nullptr);
  EXPECT_FALSE(mat->HasProperty("_FillAmount"));
  EXPECT_EQ(mat->GetFloat("_FillAmount"), 0.0f);
  mat->SetFloat(Shader::PropertyToID("_FillAmount"), 0.4f);
  EXPECT_EQ(mat->GetFloat("_FillAmount"), 0.4f);
  mat->SetColor("_TintColor", Color::Red);
  EXPECT_EQ(mat->GetColor(Shader::PropertyToID("_TintColor")), Color::Red);
  EXPECT_EQ(mat->MainTextureScale(), Vector2(1, 1));
  mat->SetMainTextureOffset({0.5f, 0});
  EXPECT_EQ(mat->GetTextureOffset("_MainTex"), Vector2(0.5f, 0));
  // The copy is changed to 1.0 and the source must still read 0.4, so the value maps are not
  // shared.
  Material copy(*mat);
  copy.SetFloat("_FillAmount", 1.0f);
  EXPECT_EQ(mat->GetFloat("_FillAmount"), 0.4f);
  EXPECT_EQ(Material::Create(""), nullptr);
}

class RendererTest : public EngineFixture {};

// Two renderers start on one material; what is then done through the first must not reach the
// material or the second.
TEST_F(RendererTest, PropertyBlockLeavesSharedMaterialAloneAndInstanceIsOwn) {
  auto shared = Material::Create("Standard");
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);

  MaterialPropertyBlock block;
  block.SetColor("_TintColor", Color::Green);
  block.SetFloat(Shader::PropertyToID("_GrillPower"), 0.7f);
  ra->SetPropertyBlock(block);
  MaterialPropertyBlock read;
  ra->GetPropertyBlock(read);
  EXPECT_EQ(read.GetFloat("_GrillPower"), 0.7f);
  EXPECT_FALSE(shared->HasProperty("_GrillPower"));
  EXPECT_FALSE(rb->HasPropertyBlock());

  // The first GetMaterial() call gives this renderer its own material, and the second must return
  // that same one rather than copy again.
  auto own = ra->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(ra->GetMaterial(), own);
  own->SetFloat("_Transparency", 0.5f);
  EXPECT_EQ(rb->SharedMaterial(), shared);
  EXPECT_FALSE(shared->HasProperty("_Transparency"));

  ra->SetShadowCastingMode(ShadowCastingMode::kOff);
  // The clone is made after the changes, so it must carry the shadow mode and the 0.5
  // transparency, yet in a material separate from the original's.
  GameObject* clone = Instantiate(*a);
  auto* rc = clone->GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->GetShadowCastingMode(), ShadowCastingMode::kOff);
  EXPECT_NE(rc->SharedMaterial(), own);  // its own copy again
  EXPECT_EQ(rc->SharedMaterial()->GetFloat("_Transparency"), 0.5f);
}

TEST(RenderTextureTest, SizeDepthMultisamplingAndRelease) {
  LogCapture capture;
  auto rt = RenderTexture::Create(256, 128, 16, 4);
  EXPECT_EQ(rt->Width(), 256);
  EXPECT_EQ(rt->Depth(), 16);
  EXPECT_EQ(rt->AntiAliasing(), 4);
  EXPECT_TRUE(rt->IsCreated());
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  // Width 0 and 3 samples are both expected to come back as 1, with one error for each, hence the
  // count of 2.
  auto bad = RenderTexture::Create(0, 10, 24, 3);
  EXPECT_EQ(bad->Width(), 1);
  EXPECT_EQ(bad->AntiAliasing(), 1);
  EXPECT_EQ(capture.Count(LogLevel::kError, "RenderTexture"), 2);
}

}  // namespace
}  // namespace platform
