#include "platform/physics/convex_pair_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btPolyhedralConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <new>

namespace platform::detail {

namespace {

// Resting pieces move little between steps: the last axis is nearly right, and one or two
// rounds decide. Undecided after this many, Bullet's pass decides.
constexpr int MAX_ROUNDS = 8;
constexpr btScalar RELATIVE_ERROR = btScalar(1e-6);
constexpr btScalar TINY = btScalar(1e-12);

bool HasFaces(const btCollisionShape* shape) {
  const int type = shape->getShapeType();
  if (type != BOX_SHAPE_PROXYTYPE && type != CONVEX_HULL_SHAPE_PROXYTYPE) return false;
  return static_cast<const btPolyhedralConvexShape*>(shape)->getConvexPolyhedron() != nullptr;
}

btScalar BoxMargin(const btConvexShape& shape) {
  return shape.getShapeType() == BOX_SHAPE_PROXYTYPE ? shape.getMarginNonVirtual() : btScalar(0);
}

// Whether the objects' broadphase boxes already hold the cores more than `distance` apart. The
// boxes hold the shapes with their margins; Bullet pairs objects whose boxes come within its tree
// margin, so in a pile most pairs end here.
bool BoundsApart(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                 btScalar distance) {
  const btBroadphaseProxy* pa = a.getCollisionObject()->getBroadphaseHandle();
  const btBroadphaseProxy* pb = b.getCollisionObject()->getBroadphaseHandle();
  if (!pa || !pb) return false;
  btScalar gap = 0;
  for (int i = 0; i < 3; ++i) {
    gap = std::max({gap, pb->m_aabbMin[i] - pa->m_aabbMax[i], pa->m_aabbMin[i] - pb->m_aabbMax[i]});
  }
  return gap > 0 &&
         gap + a.getCollisionShape()->getMargin() + b.getCollisionShape()->getMargin() > distance;
}

}  // namespace

bool CoresApart(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                const btTransform& tb, btScalar distance, btVector3& axis) {
  btVector3 v = axis;
  if (v.length2() < TINY) v = ta.getOrigin() - tb.getOrigin();
  if (v.length2() < TINY) v.setValue(0, 1, 0);
  // Points relative to the pair's middle keep the sums small.
  const btVector3 middle = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
  const btVector3 oa = ta.getOrigin() - middle;
  const btVector3 ob = tb.getOrigin() - middle;
  const btScalar limit2 = distance * distance;
  btVoronoiSimplexSolver simplex;
  simplex.reset();
  for (int round = 0; round < MAX_ROUNDS; ++round) {
    const btVector3 p =
        ta.getBasis() * a.localGetSupportVertexWithoutMarginNonVirtual((-v) * ta.getBasis()) + oa;
    const btVector3 q =
        tb.getBasis() * b.localGetSupportVertexWithoutMarginNonVirtual(v * tb.getBasis()) + ob;
    const btVector3 w = p - q;
    const btScalar delta = v.dot(w);
    const btScalar v2 = v.length2();
    // Every point of a - b lies at least delta / |v| along v: that far apart at least.
    if (delta > 0 && delta * delta > v2 * limit2) {
      axis = v;
      return true;
    }
    // No nearer point: the distance is about |v|, within reach.
    if (simplex.inSimplex(w) || v2 - delta <= v2 * RELATIVE_ERROR) break;
    simplex.addVertex(w, p, q);
    btVector3 next;
    if (!simplex.closest(next) || next.length2() < TINY || simplex.fullSimplex()) break;
    v = next;
  }
  axis = v;
  return false;
}

ConvexPairAlgorithm::ConvexPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* a,
                                         const btCollisionObjectWrapper* b,
                                         btConvexPenetrationDepthSolver* solver)
    : btConvexConvexAlgorithm(ci.m_manifold, ci, a, b, solver, 0, 3),
      _ownManifold(ci.m_manifold == nullptr) {}

void ConvexPairAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                           const btCollisionObjectWrapper* b,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
  // getManifold is const only in name.
  btPersistentManifold* manifold = const_cast<btPersistentManifold*>(getManifold());
  if (manifold && _ownManifold && HasFaces(a->getCollisionShape()) &&
      HasFaces(b->getCollisionShape())) {
    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    // Bullet keeps a new point only up to the breaking distance, measured between the cores,
    // less the margin of a box (whose faces lie on its margin).
    const btScalar reach = manifold->getContactBreakingThreshold() +
                           result->m_closestPointDistanceThreshold + BoxMargin(*sa) +
                           BoxMargin(*sb);
    if (BoundsApart(*a, *b, reach) ||
        CoresApart(*sa, a->getWorldTransform(), *sb, b->getWorldTransform(), reach, _axis)) {
      result->setPersistentManifold(manifold);
      result->refreshContactPoints();
      return;
    }
  }
  btConvexConvexAlgorithm::processCollision(a, b, info, result);
}

bool ConvexPairAlgorithm::Prepared(const btBroadphasePair& pair) {
  if (!pair.m_algorithm) return false;
  // Only a pair of hulls and boxes can hold one: the others need no type check.
  for (const btBroadphaseProxy* proxy : {pair.m_pProxy0, pair.m_pProxy1}) {
    const int type = static_cast<const btCollisionObject*>(proxy->m_clientObject)
                         ->getCollisionShape()
                         ->getShapeType();
    if (type != CONVEX_HULL_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE) return false;
  }
  auto* algorithm = dynamic_cast<ConvexPairAlgorithm*>(pair.m_algorithm);
  return algorithm && algorithm->_ownManifold && algorithm->getManifold();
}

btCollisionAlgorithm* ConvexPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexPairAlgorithm));
  return new (memory) ConvexPairAlgorithm(ci, a, b, &solver);
}

void UseConvexPairAlgorithm(btCollisionDispatcher& dispatcher,
                            ConvexPairAlgorithm::CreateFunc& create) {
  dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE,
                                         &create);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &create);
  dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &create);
}

}  // namespace platform::detail
