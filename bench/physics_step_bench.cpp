// One physics step of N small convex pieces (cut-piece hulls) resting and tumbling on a board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/events/test_reset.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/hull_shape.h"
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
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
      GameObject* p = GameObject::Create("piece");
      p->GetTransform().SetPosition({-half + spacing * static_cast<float>(i % side), 0.022f,
                                     -half + spacing * static_cast<float>(i / side)});
      p->GetTransform().SetEulerAngles({0, 17.0f * static_cast<float>(i), 0});
      auto* c = p->AddComponent<MeshCollider>();
      c->SetConvex(true);
      c->SetSharedMesh(mesh);
      bodies.push_back(p->AddComponent<Rigidbody>());
      bodies.back()->SetMass(0.02f);
    }
    PhysicsWorld* world = PhysicsWorld::Get();
    for (int i = 0; i < 50; ++i) world->Step(0.02f);  // let them land
    for (auto _ : state) world->Step(0.02f);
    state.SetItemsProcessed(state.iterations() * count);
    // Pieces still awake after five more seconds at rest, and pieces that fell off the board.
    for (int i = 0; i < 250; ++i) world->Step(0.02f);
    int awake = 0;
    for (Rigidbody* body : bodies) awake += body->IsSleeping() ? 0 : 1;
    state.counters["awake_after_5s"] = awake;
    int fell = 0;
    for (Rigidbody* body : bodies) fell += body->GetTransform().Position().y < -0.05f ? 1 : 0;
    state.counters["fell_off"] = fell;
  }
  ResetForTests();
}

}  // namespace

// One collision-hull build from the points of a round ingredient or a half of one (a flat face
// at y = 0), as a cut piece builds it: `rings` x `segments` points.
void BM_BuildHullShape(benchmark::State& state) {
  const int rings = static_cast<int>(state.range(0));
  const int segments = rings * 2;
  const bool half = state.range(1) != 0;
  std::vector<Vector3> points;
  for (int i = 0; i <= rings; ++i) {
    const float a = 3.14159265f * (static_cast<float>(i) / rings - 0.5f);
    for (int j = 0; j < segments; ++j) {
      const float b = 6.2831853f * static_cast<float>(j) / segments;
      Vector3 p{0.3f * std::cos(a) * std::cos(b), 0.27f * std::sin(a),
                0.3f * std::cos(a) * std::sin(b)};
      if (half && p.y > 0.0f) p.y = 0.0f;
      points.push_back(p);
    }
  }
  int kept = 0;
  for (auto _ : state) {
    auto shape = detail::BuildHullShape(points, 0.002f);
    kept = shape ? shape->getNumPoints() : 0;
    benchmark::DoNotOptimize(shape.get());
  }
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["kept"] = kept;
}
BENCHMARK(BM_BuildHullShape)
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({12, 0})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
