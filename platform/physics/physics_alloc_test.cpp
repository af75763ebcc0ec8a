// The physics step in steady state makes no heap allocation: contact reports, pair lists and
// Bullet's own arrays keep their storage from step to step.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

// The replacements below pair malloc with free; GCC cannot see that through inlined new/delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

namespace {
void* Allocate(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Every form of new and delete, so each pair matches.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace platform {
namespace {

// Counts the trigger's stays so the test knows reports are delivered while it counts.
class StayCounter : public Component {
  PLATFORM_COMPONENT(StayCounter)

 public:
  StayCounter() = default;
  StayCounter(const StayCounter&) = default;
  int stays = 0;
  void OnContactStay(Collider*) override { ++stays; }
};

std::shared_ptr<Mesh> PieceMesh() {
  auto mesh = Mesh::Create("piece");
  std::vector<Vector3> v;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 0.5236f;
    v.push_back({0.015f * std::cos(a), (i % 2 ? 0.012f : -0.012f), 0.015f * std::sin(a)});
  }
  mesh->SetVertices(std::move(v));
  return mesh;
}

class PhysicsAllocationTest : public EngineFixture {};

TEST_F(PhysicsAllocationTest, SteadyStepsAllocateNothing) {
  GameObject* board = GameObject::Create("board");
  board->GetTransform().SetPosition({0, -0.02f, 0});
  board->AddComponent<BoxCollider>()->SetSize({0.5f, 0.04f, 0.5f});
  // A pile of touching pieces, one trigger around part of it.
  auto mesh = PieceMesh();
  for (int i = 0; i < 36; ++i) {
    GameObject* p = GameObject::Create("piece");
    p->GetTransform().SetPosition({-0.09f + 0.03f * static_cast<float>(i % 6),
                                   0.015f + 0.03f * static_cast<float>(i / 18),
                                   -0.09f + 0.03f * static_cast<float>((i / 6) % 3)});
    auto* c = p->AddComponent<MeshCollider>();
    c->SetConvex(true);
    c->SetSharedMesh(mesh);
    p->AddComponent<Rigidbody>()->SetMass(0.02f);
  }
  GameObject* area = GameObject::Create("area");
  auto* trigger = area->AddComponent<SphereCollider>();
  trigger->SetRadius(0.06f);
  trigger->SetIsTrigger(true);
  auto* stays = area->AddComponent<StayCounter>();

  PhysicsWorld* world = PhysicsWorld::Get();
  ASSERT_NE(world, nullptr);
  for (int i = 0; i < 40; ++i) world->Step(0.02f);  // landed, pairs formed, storage grown
  for (int i = 0; i < 200; ++i) world->Step(0.02f);
  const int staysBefore = stays->stays;

  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 60; ++i) world->Step(0.02f);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(stays->stays, staysBefore);
}

}  // namespace
}  // namespace platform
