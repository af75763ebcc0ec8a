// One physics step of N small convex pieces (cut-piece hulls) resting and tumbling on a board.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/events/test_reset.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace {

using namespace platform;

// A rough 12-point piece of about 3 cm.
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

void BM_PhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ResetForTests();
  {
    Engine engine;
    // A square grid of pieces 3.5 cm apart, dropped from 1 cm onto a board that holds them all.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = 0.035f;
    const float half = 0.5f * spacing * static_cast<float>(side - 1);
    GameObject* board = GameObject::Create("board");
    board->GetTransform().SetPosition({0, -0.02f, 0});
    board->AddComponent<BoxCollider>()->SetSize({2 * half + 0.1f, 0.04f, 2 * half + 0.1f});
    auto mesh = PieceMesh();
    for (int i = 0; i < count; ++i) {
      GameObject* p = GameObject::Create("piece");
      p->GetTransform().SetPosition({-half + spacing * static_cast<float>(i % side), 0.022f,
                                     -half + spacing * static_cast<float>(i / side)});
      p->GetTransform().SetEulerAngles({0, 17.0f * static_cast<float>(i), 0});
      auto* c = p->AddComponent<MeshCollider>();
      c->SetConvex(true);
      c->SetSharedMesh(mesh);
      p->AddComponent<Rigidbody>()->SetMass(0.02f);
    }
    PhysicsWorld* world = PhysicsWorld::Get();
    for (int i = 0; i < 50; ++i) world->Step(0.02f);  // let them land
    for (auto _ : state) world->Step(0.02f);
    state.SetItemsProcessed(state.iterations() * count);
  }
  ResetForTests();
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
