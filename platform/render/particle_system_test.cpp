/*
 * Steps particle systems by hand with Simulate in fixed 0.1 s steps and checks their counts,
 * positions and collision events. Make configures a template, keeps it in the fixture and hands
 * back a clone, so each test starts from the same one-second, non-looping system. Play drives
 * timed emission, while Emit adds particles directly without it.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

class ParticleSystemTest : public EngineFixture {
 protected:
  ParticleSystem* Make() {
    auto templ = GameObject::CreateTemplate("fx");
    auto* ps = templ->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 10.0f;
    // Equal bounds leave the random range a single value, so the expected counts are exact.
    ps->startLifetimeMin = ps->startLifetimeMax = 0.5f;
    // The move hands over ownership but leaves the object in place, so ps still points at the live
    // template component on the next line.
    _templ = std::move(templ);
    return Instantiate(*ps);
  }
  std::unique_ptr<GameObject> _templ;
};

TEST_F(ParticleSystemTest, EmitsForItsDurationThenStopsByItself) {
  ParticleSystem* ps = Make();
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 5);  // half a second of 10 a second still alive
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsAlive());
  // 0.6 s outlasts the 0.5 s lifetime of even the youngest particle.
  for (int i = 0; i < 6; ++i) ps->Simulate(0.1f);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesReadWrittenBackTintedAndCleared) {
  ParticleSystem* ps = Make();
  ps->Emit(3);
  std::vector<Particle> buffer;
  ASSERT_EQ(ps->GetParticles(buffer), 3);
  for (Particle& p : buffer) p.velocity = {0, 1, 0};
  buffer[2].remainingLifetime = 0.0f;  // written back dead: dropped
  ps->SetParticles(buffer, 3);
  EXPECT_EQ(ps->ParticleCount(), 2);
  ps->Simulate(0.1f);
  ps->GetParticles(buffer);
  EXPECT_NEAR(buffer[0].position.y, 0.1f, 1e-5f);
  ps->SetStartColor(Color::Red);
  ps->GetParticles(buffer);
  EXPECT_EQ(buffer[0].startColor, Color32(255, 0, 0, 255));
  ps->Play();
  ps->Stop(ParticleStopBehavior::kStopEmittingAndClear);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, CollisionQueryRaisesEvent) {
  ParticleSystem* ps = Make();
  ps->killOnCollision = true;
  GameObject* wall = GameObject::Create("wall");
  ps->SetCollisionQuery(
      [wall](const Vector3&, const Vector3& to, ParticleCollisionEvent& hit, GameObject*& other) {
        hit.intersection = to;
        other = wall;
        return true;
      });
  int hits = 0;
  ps->OnParticleCollision.Add([&](GameObject* o, const std::vector<ParticleCollisionEvent>& e) {
    // Summing event sizes gives 2 whether the hits arrive in one call or two.
    hits += (o == wall) ? static_cast<int>(e.size()) : 0;
  });
  ps->Emit(2);
  ps->Simulate(0.1f);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

}  // namespace
}  // namespace platform
