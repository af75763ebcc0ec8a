/*
 * Solve lets Bullet build the islands, and Bullet calls processIsland back for each one to be
 * solved. That call files the island into the parallel or the serial list, where small islands are
 * packed into groups. Solve then runs the parallel groups, each on a solver slot it claims, and
 * afterwards the serial ones. The lists, `_info` and `_dispatcher` are members shared by all of
 * these steps, so one object can run only one Solve at a time.
 */
#include "platform/physics/island_solver.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace platform::detail {
namespace {

bool IsKinematic(const btCollisionObject* o) {
  return o && o->isKinematicObject() && btRigidBody::upcast(o) != nullptr;
}

// An exact test: even the slightest velocity counts as moving and sends the island to the serial
// list.
bool Moves(const btRigidBody& body) {
  return !body.getLinearVelocity().isZero() || !body.getAngularVelocity().isZero();
}

}  // namespace

// A solver keeps working arrays between calls, so two groups must not use one at once. Slots are
// held by pointer because an atomic cannot be moved when the vector grows.
struct IslandSolver::Slot {
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver =
      std::make_unique<btSequentialImpulseConstraintSolver>();
  std::atomic<bool> busy{false};
};

// Defined here, where Slot is complete, as destroying a unique_ptr<Slot> requires.
IslandSolver::IslandSolver() = default;
IslandSolver::~IslandSolver() = default;

void IslandSolver::IslandList::Clear() {
  bodies.clear();
  manifolds.clear();
  groups.clear();
  open = false;
}

// Appends an island to the open group or starts a new one. Islands are not split: with 10 contact
// manifolds each, three fill a group (10, 20, 30) and the fourth opens another.
void IslandSolver::IslandList::Add(btCollisionObject** b, int numBodies, btPersistentManifold** m,
                                   int numManifolds) {
  if (!open) {
    Group g;
    g.firstBody = static_cast<int>(bodies.size());
    g.firstManifold = static_cast<int>(manifolds.size());
    groups.push_back(g);
    open = true;
  }
  bodies.insert(bodies.end(), b, b + numBodies);
  // Manifolds without points (pairs whose boxes merely overlap) give the solver nothing to do.
  const std::size_t before = manifolds.size();
  for (int i = 0; i < numManifolds; ++i) {
    if (m[i]->getNumContacts() > 0) manifolds.push_back(m[i]);
  }
  Group& g = groups.back();
  g.numBodies += numBodies;
  g.numManifolds += static_cast<int>(manifolds.size() - before);
  if (g.numManifolds >= MANIFOLDS_PER_GROUP) open = false;
}

void IslandSolver::processIsland(btCollisionObject** bodies, int numBodies,
                                 btPersistentManifold** manifolds, int numManifolds, int) {
  if (numBodies <= 0) return;
  bool serial = false;
  for (int i = 0; i < numManifolds; ++i) {
    // Add drops these manifolds too, so a mere box overlap with a moving body does not force the
    // serial path.
    if (manifolds[i]->getNumContacts() == 0) continue;
    for (const btCollisionObject* o : {manifolds[i]->getBody0(), manifolds[i]->getBody1()}) {
      if (!IsKinematic(o)) continue;
      auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(o));
      if (Moves(*body)) {
        serial = true;
      } else if (std::find(_still.begin(), _still.end(), body) == _still.end()) {
        // Each body is listed once. A second entry would save flags already changed to static, and
        // restoring in order would leave the body static.
        _still.push_back(body);
      }
    }
  }
  (serial ? _serial : _parallel).Add(bodies, numBodies, manifolds, numManifolds);
}

void IslandSolver::SolveGroup(btConstraintSolver& solver, IslandList& list,
                              const IslandList::Group& group) {
  // A group without contacts may start at the end of the vector, where indexing is out of range.
  btPersistentManifold** manifolds =
      group.numManifolds > 0 ? &list.manifolds[static_cast<std::size_t>(group.firstManifold)]
                             : nullptr;
  solver.solveGroup(&list.bodies[static_cast<std::size_t>(group.firstBody)], group.numBodies,
                    manifolds, group.numManifolds, nullptr, 0, *_info, nullptr, _dispatcher);
}

void IslandSolver::SolveParallelGroup(int index) {
  // At most one group runs per thread, and there is a solver for every thread.
  Slot* slot = nullptr;
  while (!slot) {
    for (const std::unique_ptr<Slot>& s : _solvers) {
      // Reset on each try, since a failed exchange overwrites it.
      bool expected = false;
      if (s->busy.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
        slot = s.get();
        break;
      }
    }
    if (!slot) std::this_thread::yield();
  }
  struct Release {
    Slot* s;
    ~Release() { s->busy.store(false, std::memory_order_release); }
  } release{slot};
  SolveGroup(*slot->solver, _parallel,
             _parallel.groups[static_cast<std::size_t>(_order[static_cast<std::size_t>(index)])]);
}

void IslandSolver::Solve(btSimulationIslandManager& islands, btCollisionWorld& world,
                         btConstraintSolver& serialSolver, const btContactSolverInfo& info,
                         JobSystem::Burst* burst) {
  _parallel.Clear();
  _serial.Clear();
  _still.clear();
  _dispatcher = world.getDispatcher();
  _info = &info;
  islands.buildAndProcessIslands(_dispatcher, &world, this);

  // The extra one is for the calling thread, which runs groups too.
  const auto threads = static_cast<std::size_t>(JobSystem::WorkerCount()) + 1;
  while (_solvers.size() < threads) _solvers.push_back(std::make_unique<Slot>());
  // The largest groups first, so the last to finish is a small one.
  _order.resize(_parallel.groups.size());
  for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<int>(i);
  std::sort(_order.begin(), _order.end(), [this](int a, int b) {
    const int ma = _parallel.groups[static_cast<std::size_t>(a)].numManifolds;
    const int mb = _parallel.groups[static_cast<std::size_t>(b)].numManifolds;
    // Equal sizes fall back to the index, which keeps the order repeatable.
    return ma != mb ? ma > mb : a < b;
  });

  _stillFlags.resize(_still.size());
  for (std::size_t i = 0; i < _still.size(); ++i) {
    _stillFlags[i] = _still[i]->getCollisionFlags();
    _still[i]->setCollisionFlags((_stillFlags[i] & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                                 btCollisionObject::CF_STATIC_OBJECT);
  }
  const int groups = static_cast<int>(_order.size());
  // With 95 manifolds all groups form one chunk; from 96 on, each group is its own.
  const bool parallel = _parallel.manifolds.size() >= MIN_PARALLEL_MANIFOLDS;
  if (!parallel && burst) burst->End();
  JobSystem::ParallelFor(0, groups, parallel ? 1 : groups,
                         [this](int i) { SolveParallelGroup(i); });
  if (burst) burst->End();
  // Must come before the serial groups, which need to see these bodies as kinematic again.
  for (std::size_t i = 0; i < _still.size(); ++i) _still[i]->setCollisionFlags(_stillFlags[i]);

  for (const IslandList::Group& group : _serial.groups) SolveGroup(serialSolver, _serial, group);
  _info = nullptr;
}

}  // namespace platform::detail
