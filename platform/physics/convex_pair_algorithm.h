// Internal to platform/physics: the narrowphase for pairs of convex polyhedra (hulls and boxes
// with face data) that remembers what kept the pair apart.
//
// In a pile most pairs whose boxes overlap do not touch. Bullet runs its full GJK (an
// intersection pass, a distance pass from a fixed axis, and EPA where the cores meet) on every one
// of them every step. This algorithm first runs a short GJK started from the axis that separated
// the pair last step; when that shows the cores farther apart than the pair's contact-breaking
// distance, Bullet's pass could add no contact point, so only the existing points are refreshed,
// as Bullet would. Every other case runs Bullet's own algorithm unchanged.
#pragma once

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletCollisionCommon.h>

namespace platform::detail {

// Whether the cores (shapes without margin) of `a` at `ta` and `b` at `tb` lie more than
// `distance` apart. `axis` (world space, from b towards a; zero for none) starts the search and
// is left at the best separating direction found.
bool CoresApart(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                const btTransform& tb, btScalar distance, btVector3& axis);

class ConvexPairAlgorithm final : public btConvexConvexAlgorithm {
 public:
  ConvexPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                      btConvexPenetrationDepthSolver* solver);

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;

  // Whether the algorithm of `pair` is one of these with its own manifold made: processing it
  // then changes that manifold only, so pairs like it may run at the same time.
  static bool Prepared(const btBroadphasePair& pair);

  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btGjkEpaPenetrationDepthSolver solver;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
  };

 private:
  btVector3 _axis{0, 0, 0};
  bool _ownManifold;
};

// Makes `dispatcher` use ConvexPairAlgorithm for hull-hull and box-hull pairs. The collision
// configuration's algorithm pool must hold ConvexPairAlgorithm (see
// btDefaultCollisionConstructionInfo::m_customCollisionAlgorithmMaxElementSize).
void UseConvexPairAlgorithm(btCollisionDispatcher& dispatcher,
                            ConvexPairAlgorithm::CreateFunc& create);

}  // namespace platform::detail
