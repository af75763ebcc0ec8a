// Internal to platform/physics: solves a step's islands on the worker threads.
//
// Islands share no dynamic body, so each can be solved on its own, each group of islands with its
// own sequential-impulse solver. What they share are static and kinematic bodies, and Bullet's
// solver writes its working index onto every kinematic body it meets. A kinematic body standing
// still acts on the solver exactly as a static one does (no mass, no velocity), so it is shown as
// static while the groups run side by side and never written. An island touching a kinematic body
// that moves this step is solved afterwards on the calling thread. An island's result depends on
// that island alone: the grouping and the threads change no outcome.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/jobs/job_system.h"

namespace platform::detail {

class IslandSolver final : public btSimulationIslandManager::IslandCallback {
 public:
  IslandSolver();
  ~IslandSolver() override;
  IslandSolver(const IslandSolver&) = delete;
  IslandSolver& operator=(const IslandSolver&) = delete;

  // Builds the islands of `world` (waking and putting them to sleep as Bullet does) and solves
  // every awake one: what btDiscreteDynamicsWorld::solveConstraints does for a world without
  // joints. `serialSolver` takes the islands that touch a moving kinematic body.
  // `burst` (may be null) is ended once no more work goes to the workers.
  void Solve(btSimulationIslandManager& islands, btCollisionWorld& world,
             btConstraintSolver& serialSolver, const btContactSolverInfo& info,
             JobSystem::Burst* burst);

  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                     int numManifolds, int islandId) override;

  // Islands are gathered into groups of at least this many manifolds; with fewer than
  // MIN_PARALLEL_MANIFOLDS in all, every group is solved on the calling thread.
  static constexpr int MANIFOLDS_PER_GROUP = 24;
  static constexpr std::size_t MIN_PARALLEL_MANIFOLDS = 96;

 private:
  // Islands laid end to end; a group is a run of them.
  struct IslandList {
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
    struct Group {
      int firstBody = 0, numBodies = 0, firstManifold = 0, numManifolds = 0;
    };
    std::vector<Group> groups;
    bool open = false;  // the last group takes more islands

    void Clear();
    void Add(btCollisionObject** b, int numBodies, btPersistentManifold** m, int numManifolds);
  };

  void SolveGroup(btConstraintSolver& solver, IslandList& list, const IslandList::Group& group);
  void SolveParallelGroup(int index);

  IslandList _parallel;
  IslandList _serial;
  std::vector<int> _order;           // the parallel groups, largest first
  std::vector<btRigidBody*> _still;  // kinematic bodies shown as static while groups run
  std::vector<int> _stillFlags;
  struct Slot;
  std::vector<std::unique_ptr<Slot>> _solvers;  // one per thread that may run a group
  btDispatcher* _dispatcher = nullptr;
  const btContactSolverInfo* _info = nullptr;
};

}  // namespace platform::detail
