// Mesh slicing: hull splits of closed spheres, the cut-face triangulator alone, and a chain of
// successive cuts. Counters give the time per triangle ("per_tri", inverted rate).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "cutting/slicing/fast_hull.h"
#include "cutting/slicing/mesh_fixtures.h"
#include "cutting/slicing/triangulator.h"
#include "cutting/slicing/uv_mapper.h"

namespace {

using namespace Kerfwright;

// Sphere resolutions of about 500, 2,000, 8,000, 32,000 and 65,000 triangles.
MeshData SphereFor(int triangles) {
  switch (triangles) {
    // Each count follows 2 x first x (second - 1): 16 x 15 x 2 = 480 and 256 x 127 x 2 = 65,024.
    // The labels are rounded, so SetCounters takes its figure from the real index count.
    case 500:
      return fixtures::UvSphere(16, 16);  // 480
    case 2000:
      return fixtures::UvSphere(32, 32);  // 1,984
    case 8000:
      return fixtures::UvSphere(64, 64);  // 8,064
    case 65000:
      return fixtures::UvSphere(256, 128);  // 65,024
    // 32000 has no case of its own: it lands here, and so does an unlisted argument, which would
    // then be measured on 32,000 triangles under the wrong label.
    default:
      return fixtures::UvSphere(128, 126);  // 32,000
  }
}

void SetCounters(benchmark::State& state, std::size_t triangles) {
  state.counters["tris"] = static_cast<double>(triangles);
  // The rate is triangles x iterations / time; kInvert turns it over, so the counter reads as
  // seconds per triangle.
  state.counters["per_tri"] = benchmark::Counter(
      static_cast<double>(triangles),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SplitSphere(benchmark::State& state, bool fillCut) {
  // The hull is built once, before the timed loop. Every iteration splits this same hull, while
  // the two results are made and freed inside the loop and so count towards the time.
  FastHull hull(SphereFor(static_cast<int>(state.range(0))));
  WorldUvMapper uv;
  // Through the centre, tilted so the plane does not run along the equator's vertex ring.
  const Vector3 point(0.0f, 0.0f, 0.0f);
  const Vector3 normal = Vector3(0.1f, 1.0f, 0.05f).Normalized();
  for (auto _ : state) {
    std::unique_ptr<IHull> a, b;
    Vector3 center;
    hull.Split(point, normal, fillCut, &uv, nullptr, a, b, center);
    benchmark::DoNotOptimize(a.get());
    benchmark::DoNotOptimize(b.get());
  }
  // Counts the triangles of the hull being split, not those of the two results.
  SetCounters(state, hull.indices.size() / 3);
}

void BM_SplitSphereCapped(benchmark::State& state) { SplitSphere(state, true); }
void BM_SplitSphereOpen(benchmark::State& state) { SplitSphere(state, false); }
// Capped and open runs share the sizes up to 32000, so their difference at one size shows what
// filling the cut costs.
BENCHMARK(BM_SplitSphereCapped)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(65000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitSphereOpen)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMicrosecond);

// One closed loop of `points` corners in the z = 0 plane: a circle, or a star whose inner
// corners are concave.
struct Loop {
  std::vector<Vector3> points;
  // Flat index pairs, two entries per edge; four points give 0 1, 1 2, 2 3, 3 0.
  std::vector<int> edges;
};

Loop MakeLoop(int points, bool star) {
  Loop loop;
  for (int k = 0; k < points; ++k) {
    const float angle = 2.0f * std::numbers::pi_v<float> * k / points;
    // Odd corners move in to 0.6. The star needs an even point count: with an odd one, the last
    // and first corners would both lie on the outer radius.
    const float r = star && k % 2 == 1 ? 0.6f : 1.0f;
    loop.points.emplace_back(r * std::cos(angle), r * std::sin(angle), 0.0f);
    loop.edges.push_back(k);
    // The modulo joins the last corner back to corner 0, which closes the loop.
    loop.edges.push_back((k + 1) % points);
  }
  return loop;
}

void Triangulate(benchmark::State& state, bool star, int jobMinCorners) {
  const Loop loop = MakeLoop(static_cast<int>(state.range(0)), star);
  // The threshold is a static shared with the other benchmarks, so it is saved here and put back
  // after the loop; otherwise a run with 1 would change the serial runs that follow.
  const int saved = Triangulator::overlapJobMinCorners;
  Triangulator::overlapJobMinCorners = jobMinCorners;
  for (auto _ : state) {
    // Built anew in each iteration, so the time covers construction as well as Fill. Forward is
    // the normal of the loop's z = 0 plane.
    Triangulator triangulator(loop.points, loop.edges, Vector3::Forward);
    std::optional<std::vector<int>> newEdges, newTriangleEdges;
    std::vector<int> triangles;
    triangulator.Fill(newEdges, triangles, newTriangleEdges);
    benchmark::DoNotOptimize(triangles.data());
  }
  Triangulator::overlapJobMinCorners = saved;
  state.counters["points"] = static_cast<double>(state.range(0));
}

void BM_TriangulateCircle(benchmark::State& state) {
  // Passing the current threshold back in leaves it unchanged.
  Triangulate(state, false, Triangulator::overlapJobMinCorners);
}
void BM_TriangulateStar(benchmark::State& state) {
  Triangulate(state, true, Triangulator::overlapJobMinCorners);
}
// The overlap test on the job system for every ear, to compare with the serial default.
void BM_TriangulateStarOnJobs(benchmark::State& state) { Triangulate(state, true, 1); }
// Runs 16, 64, 256 and 1024 points, all even as the star needs.
BENCHMARK(BM_TriangulateCircle)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateStar)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateStarOnJobs)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMicrosecond);

// Six successive cuts, each through every piece of the previous one, as a chopping run does.
void BM_SixSuccessiveCuts(benchmark::State& state) {
  const FastHull source(SphereFor(static_cast<int>(state.range(0))));
  WorldUvMapper uv;
  const Vector3 normals[6] = {
      Vector3(1, 0.1f, 0).Normalized(),  Vector3(0.1f, 1, 0.2f).Normalized(),
      Vector3(0, 0.1f, 1).Normalized(),  Vector3(1, 1, 0.3f).Normalized(),
      Vector3(-1, 0.4f, 1).Normalized(), Vector3(0.3f, -1, 1).Normalized(),
  };
  std::size_t splits = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<IHull>> pieces;
    // Each iteration starts from a fresh copy of the source, and that copy is part of the measured
    // time.
    pieces.push_back(std::make_unique<FastHull>(source));
    for (int cut = 0; cut < 6; ++cut) {
      std::vector<std::unique_ptr<IHull>> next;
      for (auto& piece : pieces) {
        std::unique_ptr<IHull> a, b;
        Vector3 center;
        // The normals have unit length, so cut k lies 0.02 x k from the origin along its own
        // normal: the first passes through the centre, the last is 0.1 away.
        piece->Split(normals[cut] * 0.02f * static_cast<float>(cut), normals[cut], true, &uv,
                     nullptr, a, b, center);
        ++splits;
        // A plane that misses a piece leaves one side empty. Dropping it keeps later cuts from
        // splitting nothing, so an iteration makes at most 1 + 2 + 4 + 8 + 16 + 32 = 63 splits.
        if (!a->IsEmpty()) next.push_back(std::move(a));
        if (!b->IsEmpty()) next.push_back(std::move(b));
      }
      pieces = std::move(next);
    }
    benchmark::DoNotOptimize(pieces.data());
  }
  // The total runs over all iterations; kAvgIterations divides it down to splits per iteration.
  state.counters["splits"] =
      benchmark::Counter(static_cast<double>(splits), benchmark::Counter::kAvgIterations);
  // Here per_tri is the time of the whole six-cut chain over the source's triangles, not the cost
  // of a single split.
  SetCounters(state, source.indices.size() / 3);
}
BENCHMARK(BM_SixSuccessiveCuts)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
