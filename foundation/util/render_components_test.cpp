/*
 * Runs the material optimizer, the particle gravity and the collision relay on scene objects made
 * by the engine fixture. The optimizer needs one frame to do its work, while the particle tests
 * call the component or raise the event directly, so no frame has to pass.
 */
#include <gtest/gtest.h>

#include "foundation/util/materials_manager.h"
#include "foundation/util/particle_components.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace {

using platform::GameObject;

class RenderComponentsTest : public platform::EngineFixture {};

TEST_F(RenderComponentsTest, OptimizerSharesTheMaterialAndKeepsItsTint) {
  auto shader = platform::Shader::Find("Toon");
  auto shared = platform::Material::Create(shader);
  // Offers one shared material, made with the Toon shader. The tinted renderer's own material has
  // the same shader and can be replaced by it; the Unlit one has no counterpart here.
  MaterialsManager::Instance()->materials = {shared};

  auto own = platform::Material::Create(shader);
  own->SetColor("_TintColor", platform::Color::Red);
  own->SetFloat("_Shininess", 0.25f);
  auto other = platform::Material::Create(platform::Shader::Find("Unlit"));

  GameObject* root = GameObject::Create("root");
  root->AddComponent<MaterialsOptimizer>();
  GameObject* tinted = GameObject::Create("tinted", &root->GetTransform());
  auto* tintedRenderer = tinted->AddComponent<platform::MeshRenderer>();
  tintedRenderer->SetSharedMaterial(own);
  GameObject* unlit = GameObject::Create("unlit", &root->GetTransform());
  auto* unlitRenderer = unlit->AddComponent<platform::MeshRenderer>();
  unlitRenderer->SetSharedMaterial(other);
  // The renderers and their materials must be in place below the root before this frame, in which
  // the optimizer swaps them.
  RunFrames(1);

  EXPECT_EQ(tintedRenderer->SharedMaterial(), shared);
  // The tint and shininess must survive as overrides on this renderer, since the shared material
  // may serve other renderers with different values.
  platform::MaterialPropertyBlock block;
  tintedRenderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_TintColor"), platform::Color::Red);
  EXPECT_FLOAT_EQ(block.GetFloat("_Shininess"), 0.25f);
  EXPECT_EQ(unlitRenderer->SharedMaterial(), other);  // no material with its shader
  MaterialsManager::Instance()->Optimize(nullptr);    // ignored
}

TEST_F(RenderComponentsTest, ParticleGravitySwapsTheStoredYAndZ) {
  GameObject* object = GameObject::Create("sparks");
  auto* system = object->AddComponent<platform::ParticleSystem>();
  // Keeps the system from starting by itself, so the three particles come from Emit alone.
  system->playOnAwake = false;
  system->Emit(3);
  auto* gravity = object->AddComponent<CustomParticleSystemGravity>();
  gravity->gravity = {0.0f, -10.0f, 2.0f};
  // The velocities are compared as differences, so the speed the particles were emitted with does
  // not matter.
  std::vector<platform::Particle> before;
  system->GetParticles(before);
  gravity->CustomUpdate(0.5f);
  std::vector<platform::Particle> after;
  ASSERT_EQ(system->GetParticles(after), 3);
  // The velocity gains gravity times dt with the axes swapped: y gains 2 * 0.5 = 1 and z gains -10
  // * 0.5 = -5.
  EXPECT_NEAR(after[0].velocity.y - before[0].velocity.y, 1.0f, 1e-5f);
  EXPECT_NEAR(after[0].velocity.z - before[0].velocity.z, -5.0f, 1e-5f);
}

TEST_F(RenderComponentsTest, ParticleCollisionRelayCarriesTheHandler) {
  GameObject* object = GameObject::Create("spray");
  auto* system = object->AddComponent<platform::ParticleSystem>();
  auto* handler = object->AddComponent<ParticleCollisionHandler>();
  GameObject* wall = GameObject::Create("wall");
  // Starts at -1 so that a listener that is never called cannot be mistaken for one that received
  // zero events.
  int count = -1;
  handler->GetParticleCollisionEvent().Add(
      [&](ParticleCollisionHandler* h, GameObject* other,
          const std::vector<platform::ParticleCollisionEvent>& events, int n) {
        EXPECT_EQ(h, handler);
        EXPECT_EQ(other, wall);
        EXPECT_EQ(static_cast<int>(events.size()), n);
        count = n;
      });
  // Raises the system's event by hand with two default collisions, so n is 2. No frame has run, so
  // the handler must already be subscribed when AddComponent returns.
  system->OnParticleCollision.Raise(wall, {platform::ParticleCollisionEvent{}, {}});
  EXPECT_EQ(count, 2);
}

}  // namespace
