#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

#include "platform/events/test_reset.h"
#include "platform/jobs/job_system.h"
#include "platform/log/log.h"
#include "platform/physics/bullet_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/convex_pair_algorithm.h"
#include "platform/physics/island_solver.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace platform {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::ObjectRef;
using detail::ToBt;

namespace {

// Points closer than this count as touching.
constexpr float CONTACT_DISTANCE = 0.0005f;
constexpr float POSE_EPSILON = 1e-5f;
constexpr float CONTACT_BREAKING_THRESHOLD = 0.004f;
// Contact points kept per touching pair.
constexpr std::uint32_t MAX_CONTACTS_PER_PAIR = 16;

struct PairKey {
  const Collider* a;
  const Collider* b;
  bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const noexcept {
    const auto x = reinterpret_cast<std::uintptr_t>(k.a);
    const auto y = reinterpret_cast<std::uintptr_t>(k.b);
    return std::hash<std::uintptr_t>()(x * 31u + y);
  }
};

bool IdLess(const ObjectId& x, const ObjectId& y) {
  return x.slot != y.slot ? x.slot < y.slot : x.generation < y.generation;
}

// A number that orders ids as IdLess does.
std::uint64_t IdKey(const ObjectId& id) {
  return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

// The lower object id first, so which side is reported first never depends on addresses.
PairKey MakeKey(const Collider* a, const Collider* b) {
  return IdLess(a->Id(), b->Id()) ? PairKey{a, b} : PairKey{b, a};
}

struct RawContact {
  Vector3 point;
  Vector3 normalTowardA;  // towards key.a
  float separation;
  float impulse;
};

// One touching pair of a step; its contact points are points[first, first + count) of the
// buffer that holds it.
struct PairRecord {
  Handle<Collider> a;  // the lower id
  Handle<Collider> b;
  bool trigger = false;
  bool forgotten = false;  // dropped without an exit (collider removed, pair ignored)
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// The pairs of one step, sorted by (a id, b id), with their contact points. Two of these take
// turns, so their storage is kept from step to step.
struct ContactBuffer {
  std::vector<PairRecord> pairs;
  std::vector<RawContact> points;
  void Clear() {
    pairs.clear();
    points.clear();
  }
};

// A contact point as gathered from Bullet's manifolds, before the pairs are formed.
struct GatheredPoint {
  ObjectId a, b;  // a has the lower id
  Collider* colliderA;
  Collider* colliderB;
  bool trigger;
  bool hasContact;
  std::uint32_t sequence;  // gathering order: keeps each pair's points in manifold order
  RawContact contact;
};

bool PairIdLess(const ObjectId& a0, const ObjectId& b0, const ObjectId& a1, const ObjectId& b1) {
  if (a0 != a1) return IdLess(a0, a1);
  return IdLess(b0, b1);
}

bool SamePose(const Vector3& p0, const Quaternion& r0, const Vector3& p1, const Quaternion& r1) {
  if (Vector3::SqrDistance(p0, p1) > POSE_EPSILON * POSE_EPSILON) return false;
  if (r0.x == r1.x && r0.y == r1.y && r0.z == r1.z && r0.w == r1.w) return true;
  // Unit quaternions read back through the transform differ in their last bits.
  const double dot = static_cast<double>(r0.x) * r1.x + static_cast<double>(r0.y) * r1.y +
                     static_cast<double>(r0.z) * r1.z + static_cast<double>(r0.w) * r1.w;
  const double n0 = static_cast<double>(r0.x) * r0.x + static_cast<double>(r0.y) * r0.y +
                    static_cast<double>(r0.z) * r0.z + static_cast<double>(r0.w) * r0.w;
  const double n1 = static_cast<double>(r1.x) * r1.x + static_cast<double>(r1.y) * r1.y +
                    static_cast<double>(r1.z) * r1.z + static_cast<double>(r1.w) * r1.w;
  return std::fabs(dot) >= (1.0 - 1e-9) * std::sqrt(n0 * n1);
}

bool SameScale(const Vector3& a, const Vector3& b) { return Vector3::SqrDistance(a, b) <= 1e-12f; }

Vector3 AbsScale(const Transform& t) {
  const Vector3 s = t.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

namespace detail {

struct WorldImpl;
WorldImpl* g_steppingWorld = nullptr;

// Islands of bodies that really touch. Bullet joins every two bodies whose padded boxes overlap,
// so a board full of pieces lying side by side is one island that sleeps only when every piece
// has been still at once; here pieces that only lie near each other sleep on their own.
class TouchingIslands final : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
    int index = 0;
    btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(1.0f);
    }
    initUnionFind(index);
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if (a && a->mergesSimulationIslands() && b && b->mergesSimulationIslands()) {
        getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
      }
    }
  }
};

// Keeps a pair of bodies in different islands out of the solver. Such a pair touches nowhere this
// step (see TouchingIslands), but the solver would still take its empty manifold and with it the
// other island's body, integrating that body twice or moving it while it sleeps.
//
// Convex pairs whose algorithm and manifold exist touch nothing but their own manifold: they run
// on the worker threads first; Bullet's serial pass then takes the others, creating algorithms and
// manifolds in pair order. A pair's points depend on that pair alone, so the threads change no
// outcome.
class KitchenDispatcher final : public btCollisionDispatcher {
 public:
  explicit KitchenDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&NearCallback);
  }

  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!btCollisionDispatcher::needsResponse(a, b)) return false;
    const int ta = a->getIslandTag(), tb = b->getIslandTag();
    return ta < 0 || tb < 0 || ta == tb;
  }

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    _info = &info;
    btBroadphasePairArray& array = pairs->getOverlappingPairArray();
    _count = array.size();
    // Bullet's pass walks the same array in the same order unless it sorts it first.
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
        !info.m_deterministicOverlappingPairs && _count > 0) {
      _pairs = &array[0];
      _ran.assign(static_cast<std::size_t>(_count), 0);
      const int batch = _count < MIN_PARALLEL_PAIRS ? _count : PAIRS_PER_JOB;
      JobSystem::ParallelFor(0, _count, batch, [this](int i) {
        btBroadphasePair& pair = _pairs[i];
        if (!ConvexPairAlgorithm::Prepared(pair)) return;
        Collide(pair);
        _ran[static_cast<std::size_t>(i)] = 1;
      });
    }
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    _pairs = nullptr;
  }

  // Fewer pairs than this run on the calling thread: waking a worker costs more than they do.
  static constexpr int MIN_PARALLEL_PAIRS = 128;
  static constexpr int PAIRS_PER_JOB = 16;
  // Workers worth waking early for the next step: one per this many of the last step's pairs,
  // none below MIN_EARLY_PAIRS (such a step's pairs take about as long as a worker takes to wake,
  // and spinning through the rest of the step would cost more than it saves).
  static constexpr int PAIRS_PER_EARLY_WORKER = 64;
  static constexpr int MIN_EARLY_PAIRS = 256;
  int EarlyWorkers() const {
    return _count < MIN_EARLY_PAIRS ? 0 : _count / PAIRS_PER_EARLY_WORKER;
  }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    auto& self = static_cast<KitchenDispatcher&>(dispatcher);
    if (self._pairs) {
      const std::ptrdiff_t i = &pair - self._pairs;
      if (i >= 0 && i < self._count && self._ran[static_cast<std::size_t>(i)]) return;
    }
    defaultNearCallback(pair, dispatcher, info);
  }

  // What defaultNearCallback does for a pair whose algorithm exists.
  void Collide(btBroadphasePair& pair) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!needsCollision(o0, o1)) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1,
                                -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1,
                                -1);
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, *_info, &result);
  }

  const btDispatcherInfo* _info = nullptr;
  btBroadphasePair* _pairs = nullptr;  // the pair array while this step's pairs are dispatched
  int _count = 0;
  std::vector<unsigned char> _ran;  // per pair: already run on the worker threads
};

// The dynamics world with TouchingIslands in place of Bullet's island manager.
//
// A dynamic body below a kinematic body's object is carried: the move of its parents already
// takes it along (a teleport), so the carrier's motion must not also push it. While the solver
// runs, such a body moves with its carrier's velocity on top of its own, so touching the carrier
// gives no impulse from the carrier's move; the carrier's share is taken off again before the
// body is integrated.
class KitchenDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  KitchenDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(TouchingIslands), 16)) TouchingIslands();
  }

  struct Carried {
    btRigidBody* body;
    const btRigidBody* carrier;
    btVector3 linear{0, 0, 0};
    btVector3 angular{0, 0, 0};
  };
  // Filled before each step, emptied after it.
  std::vector<Carried> carried;
  // The step's early-woken workers, ended after the last parallel work (null: none).
  JobSystem::Burst* burst = nullptr;

 protected:
  // Joints would need Bullet's own island callback; no object here makes one.
  void solveConstraints(btContactSolverInfo& info) override {
    if (getNumConstraints() > 0) {
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    _islands.Solve(*m_islandManager, *this, *m_constraintSolver, info, burst);
  }

  void predictUnconstraintMotion(btScalar timeStep) override {
    btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    // The carriers' velocities are known now (saved from their moves for this step).
    for (Carried& c : carried) {
      c.angular = c.carrier->getAngularVelocity();
      c.linear =
          c.carrier->getLinearVelocity() +
          c.angular.cross(c.body->getCenterOfMassPosition() - c.carrier->getCenterOfMassPosition());
      c.body->setLinearVelocity(c.body->getLinearVelocity() + c.linear);
      c.body->setAngularVelocity(c.body->getAngularVelocity() + c.angular);
    }
  }

  void integrateTransforms(btScalar timeStep) override {
    for (const Carried& c : carried) {
      c.body->setLinearVelocity(c.body->getLinearVelocity() - c.linear);
      c.body->setAngularVelocity(c.body->getAngularVelocity() - c.angular);
    }
    carried.clear();
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

 private:
  IslandSolver _islands;
};

struct WorldImpl {
  PhysicsWorld* owner = nullptr;
  btDefaultCollisionConfiguration config{PoolInfo()};
  ConvexPairAlgorithm::CreateFunc convexPairs;
  KitchenDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  KitchenDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    WorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  } filter;

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::unordered_set<PairKey, PairKeyHash> ignored;
  // The pairs reported at the last step, and the step before's (storage reused).
  ContactBuffer contacts;
  ContactBuffer previous;
  std::vector<GatheredPoint> gathered;
  struct PointOrder {
    std::uint64_t a, b;  // the pair's ids, ordered as IdLess orders them
    std::uint32_t sequence;
  };
  std::vector<PointOrder> order;
  bool attachmentsDirty = false;
  bool refilterAll = false;
  bool pendingPlace = false;  // some own objects wait for their shape
  std::size_t shapeBuilds = 0;

  // The algorithm pool's slots must hold the convex pair algorithm.
  static btDefaultCollisionConstructionInfo PoolInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_customCollisionAlgorithmMaxElementSize = sizeof(ConvexPairAlgorithm);
    return info;
  }

  WorldImpl() {
    UseConvexPairAlgorithm(dispatcher, convexPairs);
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(Physics::Gravity()));
    world.getSolverInfo().m_splitImpulse = 1;
    // Only moving objects refresh their bounds each step; static ones do when moved.
    world.setForceUpdateAllAabbs(false);
    // Two friction directions per contact: small light pieces otherwise creep and spin on a
    // flat board instead of coming to rest.
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  }

  // --- descriptions used by the filters ---

  struct Side {
    Rigidbody* body = nullptr;  // the body the object moves with
    bool trigger = false;
    bool dynamic = false;
    Collider* single = nullptr;  // the collider when the object stands for one
  };

  static Side Describe(const btCollisionObject* o) {
    Side s;
    const auto* ref = static_cast<const ObjectRef*>(o->getUserPointer());
    if (!ref) return s;
    if (ref->collider) {
      s.single = ref->collider;
      s.trigger = ref->collider->IsTrigger();
      s.body = ref->collider->_state ? ref->collider->_state->body : nullptr;
    } else if (ref->body) {
      s.body = ref->body;
      s.dynamic = !ref->body->IsKinematic();
      s.single = ref->body->_state->direct;
    }
    return s;
  }

  bool LayersCollide(int a, int b) const {
    return (static_cast<std::uint32_t>(Physics::GetLayerCollisionMask(a)) & (1u << b)) != 0;
  }

  bool CollidersAllowed(const Collider* a, const Collider* b) const {
    if (!a || !b) return true;
    if (ignored.count(MakeKey(a, b))) return false;
    return LayersCollide(a->_state ? a->_state->layer : 0, b->_state ? b->_state->layer : 0);
  }

  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    const Side s0 = Describe(o0), s1 = Describe(o1);
    if (s0.body && s0.body == s1.body) return false;
    if (!s0.dynamic && !s1.dynamic) {
      // Without a moving body only triggers touched by some body report anything.
      if (!s0.trigger && !s1.trigger) return false;
      if (!s0.body && !s1.body) return false;
    }
    // Compound bodies are filtered per child in the child-pair callbacks.
    if (s0.single && s1.single) return CollidersAllowed(s0.single, s1.single);
    return true;
  }

  // --- placement of colliders: own object, or a child of a body's compound ---

  static Rigidbody* FindBody(const Collider* c, const PhysicsWorld* world) {
    for (const Transform* t = &c->GetTransform(); t; t = t->Parent()) {
      Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>();
      if (rb && rb->_state && rb->_state->world == world && rb->_state->inWorld) return rb;
    }
    return nullptr;
  }

  void Unplace(Collider* c) {
    ColliderState& s = *c->_state;
    if (s.object) {
      // What rested on it must not sleep on in the air.
      if (s.object->getBroadphaseHandle()) WakeTouching(s.object.get());
      world.removeCollisionObject(s.object.get());
      s.object.reset();
    }
    if (s.body) {
      BodyState& b = *s.body->_state;
      if (std::find(b.children.begin(), b.children.end(), c) != b.children.end()) {
        std::erase(b.children, c);
        // The body must not touch this collider's shape until it is rebuilt.
        b.body->setCollisionShape(b.empty.get());
        b.direct = nullptr;
        b.compoundDirty = true;
      }
      s.body = nullptr;
    }
    s.childIndex = -1;
  }

  void Place(Collider* c, Rigidbody* body) {
    ColliderState& s = *c->_state;
    s.body = body;
    if (body && !c->IsTrigger()) {
      BodyState& b = *body->_state;
      b.children.push_back(c);
      b.compoundDirty = true;
      return;
    }
    // Own collision object: static collider or trigger. A changed shape is built at the next
    // step or query, so a collider set up over several calls in one frame builds once.
    if (s.shapeDirty) {
      s.hasShape = false;
      pendingPlace = true;
      return;
    }
    if (!s.hasShape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.build.shape.get());
    s.ref = ObjectRef{c, nullptr};
    obj->setUserPointer(&s.ref);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Static shapes sleep, so resting bodies cost nothing; triggers stay awake to see sleepers.
    obj->setActivationState(c->IsTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setFriction(0.6f);
    s.object = std::move(obj);
    SetStandalonePose(c);
    world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    world.updateSingleAabb(s.object.get());
  }

  void SetStandalonePose(Collider* c) {
    ColliderState& s = *c->_state;
    const Transform& t = c->GetTransform();
    s.lastPosition = t.Position();
    s.lastRotation = t.Rotation();
    if (!s.object) return;
    const Vector3 p = s.lastPosition + s.lastRotation * s.build.offset;
    const Quaternion r = s.lastRotation * s.build.rotation;
    s.object->setWorldTransform(btTransform(ToBt(r), ToBt(p)));
    if (s.object->getBroadphaseHandle()) {
      world.updateSingleAabb(s.object.get());
      // Bodies resting on a moved static shape must notice it.
      WakeTouching(s.object.get());
    }
  }

  // Wakes the bodies whose pairs include `object`.
  void WakeTouching(btCollisionObject* object) {
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (a == object) b->activate();
      if (b == object) a->activate();
    }
  }

  void BuildShape(Collider* c, bool needConvex = false) {
    ColliderState& s = *c->_state;
    s.build = ShapeBuild();
    s.build.needConvex = needConvex;
    s.builtScale = AbsScale(c->GetTransform());
    s.hasShape = c->BuildShape(s.builtScale, s.build);
    ++shapeBuilds;
    if (s.hasShape) s.build.shape->setUserPointer(c);
    s.shapeDirty = false;
  }

  // Builds and places the own objects that Place left for later.
  void PlacePending() {
    pendingPlace = false;
    for (Collider* c : colliders) {
      ColliderState& s = *c->_state;
      if (s.object || !s.shapeDirty || (s.body && !c->IsTrigger())) continue;
      BuildShape(c);
      Place(c, s.body);
    }
  }

  void Reattach() {
    attachmentsDirty = false;
    for (Collider* c : colliders) {
      Rigidbody* body = FindBody(c, owner);
      ColliderState& s = *c->_state;
      const bool asChild = body && !c->IsTrigger();
      const bool placed = s.object || (asChild && s.body) || (!s.hasShape && !s.shapeDirty);
      if (body == s.body && placed) continue;
      Unplace(c);
      Place(c, body);
    }
  }

  // --- bodies ---

  void RebuildBody(Rigidbody* rb) {
    BodyState& b = *rb->_state;
    b.compoundDirty = false;
    const Transform& t = rb->GetTransform();
    const Vector3 pos = t.Position();
    const Quaternion rot = t.Rotation();
    const Quaternion inv = Quaternion::Inverse(rot);

    const bool wasInWorld = b.inWorld;
    if (wasInWorld) {
      WakeTouching(b.body.get());
      world.removeRigidBody(b.body.get());
    }

    struct Child {
      Collider* c;
      Vector3 pos;
      Quaternion rot;
    };
    std::vector<Child> kids;
    float volume = 0.0f;
    Vector3 weighted;
    for (Collider* c : b.children) {
      ColliderState& s = *c->_state;
      if (s.shapeDirty || !s.hasShape || c->ShapeOutdated()) BuildShape(c, !rb->IsKinematic());
      if (!s.hasShape) continue;
      const Transform& ct = c->GetTransform();
      const Quaternion cr = ct.Rotation();
      const Vector3 offset = inv * (ct.Position() + cr * s.build.offset - pos);
      const Vector3 centroid = inv * (ct.Position() + cr * s.build.centroid - pos);
      kids.push_back({c, offset, inv * cr * s.build.rotation});
      volume += s.build.volume;
      weighted += centroid * s.build.volume;
      s.relPosition = inv * (ct.Position() - pos);
      s.relRotation = inv * cr;
    }
    b.com = volume > 0.0f ? weighted / volume : Vector3::Zero;

    // One collider centred on the centre of mass: its shape is the body's shape.
    b.direct = nullptr;
    if (kids.size() == 1 && Vector3::SqrDistance(kids[0].pos, b.com) < 1e-12f &&
        std::fabs(kids[0].rot.w) > 1.0f - 1e-6f) {
      b.direct = kids[0].c;
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(kids.size()));
    std::vector<Collider*> order;
    for (const Child& k : kids) {
      compound->addChildShape(btTransform(ToBt(k.rot), ToBt(k.pos - b.com)),
                              k.c->_state->build.shape.get());
      k.c->_state->childIndex = static_cast<int>(order.size());
      order.push_back(k.c);
    }
    // Colliders without a shape stay listed so they can rebuild later.
    for (Collider* c : b.children) {
      if (std::find(order.begin(), order.end(), c) == order.end()) {
        c->_state->childIndex = -1;
        order.push_back(c);
      }
    }
    b.children = std::move(order);
    compound->setMargin(Collider::MARGIN);
    if (kids.empty()) {
      b.body->setCollisionShape(b.empty.get());
    } else if (b.direct) {
      b.body->setCollisionShape(b.direct->_state->build.shape.get());
    } else {
      b.body->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);  // the old one goes after the body let go of it

    ApplyMassProps(rb);
    const btTransform xf(ToBt(rot), ToBt(pos + rot * b.com));
    b.body->setWorldTransform(xf);
    b.body->setInterpolationWorldTransform(xf);
    b.motion->setWorldTransform(xf);
    b.lastPosition = pos;
    b.lastRotation = rot;
    if (rb->GetCollisionDetectionMode() == CollisionDetectionMode::kContinuous) {
      btVector3 lo, hi;
      b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      const float size = (hi - lo).length();
      const float radius = kids.empty() ? 0.01f : std::max(size * 0.25f, 0.001f);
      b.body->setCcdMotionThreshold(radius * 0.5f);
      b.body->setCcdSweptSphereRadius(radius * 0.8f);
    } else {
      b.body->setCcdMotionThreshold(0.0f);
    }
    if (wasInWorld) AddBodyToWorld(rb);
  }

  void ApplyMassProps(Rigidbody* rb) {
    BodyState& b = *rb->_state;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->IsKinematic()) {
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setCollisionFlags(flags);
      // A kinematic body that stands still may sleep: an awake one wakes everything it touches
      // every step. It is woken whenever it is moved.
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    } else {
      btVector3 inertia(0, 0, 0);
      if (b.body->getCollisionShape() && b.body->getCollisionShape() != b.empty.get()) {
        b.body->getCollisionShape()->calculateLocalInertia(rb->Mass(), inertia);
      } else {
        const float r = 0.05f;
        inertia.setValue(0.4f * rb->Mass() * r * r, 0.4f * rb->Mass() * r * r,
                         0.4f * rb->Mass() * r * r);
      }
      body.setCollisionFlags(flags);
      body.setMassProps(rb->Mass(), inertia);
      if (body.getActivationState() == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
      }
      body.activate(true);
    }
    body.updateInertiaTensor();
  }

  void AddBodyToWorld(Rigidbody* rb) {
    BodyState& b = *rb->_state;
    btRigidBody& body = *b.body;
    int flags = body.getFlags();
    if (rb->UseGravity()) {
      flags &= ~BT_DISABLE_WORLD_GRAVITY;
    } else {
      flags |= BT_DISABLE_WORLD_GRAVITY;
    }
    body.setFlags(flags);
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb->UseGravity()) body.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
  }

  void ApplyGravityFlag(Rigidbody* rb, const btVector3& g) {
    btRigidBody& body = *rb->_state->body;
    const btVector3 want = rb->UseGravity() ? g : btVector3(0, 0, 0);
    if (body.getGravity() != want) {
      body.setGravity(want);
      if (rb->UseGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      }
    }
  }

  // --- the step ---

  void PreStep() {
    const btVector3 g = ToBt(Physics::Gravity());
    if (world.getGravity() != g) world.setGravity(g);
    if (attachmentsDirty) Reattach();
    if (pendingPlace) PlacePending();
    if (refilterAll) {
      refilterAll = false;
      btCollisionObjectArray& all = world.getCollisionObjectArray();
      for (int i = 0; i < all.size(); ++i) world.refreshBroadphaseProxy(all[i]);
    }

    for (Collider* c : colliders) {
      ColliderState& s = *c->_state;
      const int layer = c->GetGameObject().Layer();
      const bool layerChanged = layer != s.layer;
      s.layer = layer;
      const Transform& t = c->GetTransform();
      const bool scaleChanged = !SameScale(AbsScale(t), s.builtScale);
      const bool outdated = scaleChanged || s.shapeDirty || c->ShapeOutdated();
      if (s.object || (!s.body && !s.hasShape) || (s.body && c->IsTrigger())) {
        if (outdated) {
          Unplace(c);
          BuildShape(c);
          Place(c, s.body ? s.body : FindBody(c, owner));
        } else if (s.object) {
          if (!SamePose(t.Position(), t.Rotation(), s.lastPosition, s.lastRotation)) {
            SetStandalonePose(c);
          }
          if (layerChanged) world.refreshBroadphaseProxy(s.object.get());
        }
      } else if (s.body) {
        BodyState& b = *s.body->_state;
        if (outdated) b.compoundDirty = true;
        // A child collider moved inside its body's object tree.
        if (&s.body->GetGameObject() != &c->GetGameObject()) {
          const Transform& bt = s.body->GetTransform();
          const Quaternion inv = Quaternion::Inverse(bt.Rotation());
          if (!SamePose(inv * (t.Position() - bt.Position()), inv * t.Rotation(), s.relPosition,
                        s.relRotation)) {
            b.compoundDirty = true;
          }
        }
        if (layerChanged && b.inWorld) world.refreshBroadphaseProxy(b.body.get());
      }
    }

    // Every body's pending pose first: a body moved below it is then seen moved this step.
    for (Rigidbody* rb : bodies) {
      BodyState& b = *rb->_state;
      if (!b.hasPendingPose) continue;
      rb->GetTransform().SetPositionAndRotation(b.pendingPosition, b.pendingRotation);
      b.hasPendingPose = false;
    }
    world.carried.clear();
    for (Rigidbody* rb : bodies) {
      BodyState& b = *rb->_state;
      Transform& t = rb->GetTransform();
      if (b.compoundDirty) RebuildBody(rb);
      ApplyGravityFlag(rb, g);
      const int layer = rb->GetGameObject().Layer();
      if (layer != b.layer) {
        b.layer = layer;
        world.refreshBroadphaseProxy(b.body.get());
      }
      const Vector3 pos = t.Position();
      const Quaternion rot = t.Rotation();
      if (SamePose(pos, rot, b.lastPosition, b.lastRotation)) continue;
      const btTransform xf(ToBt(rot), ToBt(pos + rot * b.com));
      if (rb->IsKinematic()) {
        b.motion->setWorldTransform(xf);
        b.body->activate(true);
      } else {
        // Moved by game code or with its parents: teleport, keeping the velocity.
        b.body->setWorldTransform(xf);
        b.body->setInterpolationWorldTransform(xf);
        b.motion->setWorldTransform(xf);
        b.body->activate(true);
        if (Rigidbody* carrier = Carrier(rb)) {
          world.carried.push_back({b.body.get(), carrier->_state->body.get()});
        }
      }
      b.lastPosition = pos;
      b.lastRotation = rot;
    }
  }

  // The kinematic body whose object is the nearest body above `rb`'s object, if any.
  Rigidbody* Carrier(const Rigidbody* rb) const {
    for (const Transform* t = rb->GetTransform().Parent(); t; t = t->Parent()) {
      Rigidbody* above = t->GetGameObject().GetComponent<Rigidbody>();
      if (!above || !above->_state || above->_state->world != owner || !above->_state->inWorld) {
        continue;
      }
      return above->IsKinematic() ? above : nullptr;
    }
    return nullptr;
  }

  void PostStep() {
    for (Rigidbody* rb : bodies) {
      BodyState& b = *rb->_state;
      if (rb->IsKinematic() || !b.body->isActive()) continue;
      const btTransform& xf = b.body->getWorldTransform();
      const Quaternion rot = FromBt(xf.getRotation());
      const Vector3 pos = FromBt(xf.getOrigin()) - rot * b.com;
      Transform& t = rb->GetTransform();
      t.SetPositionAndRotation(pos, rot);
      b.lastPosition = t.Position();
      b.lastRotation = t.Rotation();
    }
  }

  static Collider* Resolve(const btCollisionObject* o, int index) {
    const auto* ref = static_cast<const ObjectRef*>(o->getUserPointer());
    if (!ref) return nullptr;
    if (ref->collider) return ref->collider;
    if (!ref->body) return nullptr;
    const auto& kids = ref->body->_state->children;
    if (index >= 0 && index < static_cast<int>(kids.size()) &&
        kids[static_cast<std::size_t>(index)]->_state->childIndex == index) {
      return kids[static_cast<std::size_t>(index)];
    }
    // Fallback: the only child with a shape.
    Collider* only = nullptr;
    for (Collider* c : kids) {
      if (c->_state->childIndex >= 0) {
        if (only) return nullptr;
        only = c;
      }
    }
    return only;
  }

  static bool HasBody(const Collider* c) { return c->_state && c->_state->body; }

  // This step's touching pairs into `contacts`, in pair id order.
  void Gather() {
    gathered.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int n = m->getNumContacts();
      for (int j = 0; j < n; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > CONTACT_DISTANCE) continue;
        Collider* a = Resolve(m->getBody0(), pt.m_index0);
        Collider* b = Resolve(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        if (trigger && !HasBody(a) && !HasBody(b)) continue;
        if (!CollidersAllowed(a, b)) continue;
        const bool swap = !IdLess(a->Id(), b->Id());
        GatheredPoint g{swap ? b->Id() : a->Id(),
                        swap ? a->Id() : b->Id(),
                        swap ? b : a,
                        swap ? a : b,
                        trigger,
                        !trigger,
                        static_cast<std::uint32_t>(gathered.size()),
                        {}};
        if (!trigger) {
          // normalWorldOnB points from body1 towards body0.
          Vector3 n0 = FromBt(pt.m_normalWorldOnB);
          if (swap) n0 = -n0;
          const Vector3 p =
              (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
          g.contact = {p, n0, pt.getDistance(), pt.getAppliedImpulse()};
        }
        gathered.push_back(g);
      }
    }
    // Sorted through small keys: the points themselves are large to move.
    order.resize(gathered.size());
    for (std::size_t i = 0; i < gathered.size(); ++i) {
      order[i] = {IdKey(gathered[i].a), IdKey(gathered[i].b), gathered[i].sequence};
    }
    std::sort(order.begin(), order.end(), [](const PointOrder& x, const PointOrder& y) {
      if (x.a != y.a) return x.a < y.a;
      if (x.b != y.b) return x.b < y.b;
      return x.sequence < y.sequence;
    });
    contacts.Clear();
    for (const PointOrder& o : order) {
      const GatheredPoint& g = gathered[o.sequence];
      if (contacts.pairs.empty() || contacts.pairs.back().a.Id() != g.a ||
          contacts.pairs.back().b.Id() != g.b) {
        PairRecord rec;
        rec.a = Handle<Collider>(g.colliderA);
        rec.b = Handle<Collider>(g.colliderB);
        rec.trigger = g.trigger;
        rec.first = static_cast<std::uint32_t>(contacts.points.size());
        contacts.pairs.push_back(rec);
      }
      PairRecord& rec = contacts.pairs.back();
      if (g.hasContact && !rec.trigger && rec.count < MAX_CONTACTS_PER_PAIR) {
        contacts.points.push_back(g.contact);
        ++rec.count;
      }
    }
  }

  struct Delivery {
    ContactStep step;
    bool old;  // the record is in `previous`
    std::uint32_t index;
  };
  std::vector<Delivery> deliveries;
  Collision collision;  // the record handed to collision callbacks

  static bool InWorld(const Collider* c) { return c && c->_state && c->_state->world; }

  // Fills `col` (its storage is reused from report to report).
  static void BuildCollision(Collider* self, Collider* other, const PairRecord& rec,
                             const ContactBuffer& buffer, bool selfIsA, Collision& col) {
    col.contacts.clear();
    col.impulse = Vector3::Zero;
    col.collider = other;
    col.rigidbody = other->_state ? other->_state->body : nullptr;
    Rigidbody* mine = self->_state ? self->_state->body : nullptr;
    const RawContact* points = buffer.points.data() + rec.first;
    Vector3 at = rec.count == 0 ? self->GetTransform().Position() : points[0].point;
    const Vector3 vOther = col.rigidbody ? col.rigidbody->GetPointVelocity(at) : Vector3::Zero;
    const Vector3 vSelf = mine ? mine->GetPointVelocity(at) : Vector3::Zero;
    col.relativeVelocity = vOther - vSelf;
    col.contacts.reserve(rec.count);
    for (std::uint32_t i = 0; i < rec.count; ++i) {
      const RawContact& rc = points[i];
      const Vector3 n = selfIsA ? rc.normalTowardA : -rc.normalTowardA;
      col.contacts.push_back({rc.point, n, rc.separation, self, other});
      col.impulse += n * rc.impulse;
    }
  }

  void Deliver(Collider* self, Collider* other, ContactStep step, const PairRecord& rec,
               const ContactBuffer& buffer, bool selfIsA) {
    GameObject* targets[2] = {&self->GetGameObject(), nullptr};
    if (Rigidbody* body = self->_state ? self->_state->body : nullptr) {
      if (&body->GetGameObject() != targets[0]) targets[1] = &body->GetGameObject();
    }
    if (rec.trigger) {
      for (GameObject* o : targets) {
        if (o && !o->IsDestroyed()) o->DispatchContact(step, other);
      }
      return;
    }
    BuildCollision(self, other, rec, buffer, selfIsA, collision);
    for (GameObject* o : targets) {
      if (o && !o->IsDestroyed()) o->DispatchCollision(step, collision);
    }
  }

  void Report() {
    std::swap(previous, contacts);
    Gather();
    // Both lists are in pair id order: one walk finds the enters, stays and exits, each group
    // in pair id order.
    deliveries.clear();
    const std::vector<PairRecord>& was = previous.pairs;
    const std::vector<PairRecord>& now = contacts.pairs;
    std::size_t i = 0;
    for (std::uint32_t k = 0; k < now.size(); ++k) {
      const PairRecord& rec = now[k];
      while (i < was.size() && PairIdLess(was[i].a.Id(), was[i].b.Id(), rec.a.Id(), rec.b.Id())) {
        ++i;
      }
      const bool same = i < was.size() && !was[i].forgotten && was[i].a.Id() == rec.a.Id() &&
                        was[i].b.Id() == rec.b.Id();
      if (i < was.size() && was[i].a.Id() == rec.a.Id() && was[i].b.Id() == rec.b.Id()) ++i;
      if (!same || was[i - 1].trigger != rec.trigger) {
        deliveries.push_back({ContactStep::kEnter, false, k});
      } else if (rec.trigger) {
        deliveries.push_back({ContactStep::kStay, false, k});
      }
    }
    // The exits: old pairs no longer touching.
    std::size_t j = 0;
    for (std::uint32_t k = 0; k < was.size(); ++k) {
      const PairRecord& old = was[k];
      while (j < now.size() && PairIdLess(now[j].a.Id(), now[j].b.Id(), old.a.Id(), old.b.Id())) {
        ++j;
      }
      const bool still =
          j < now.size() && now[j].a.Id() == old.a.Id() && now[j].b.Id() == old.b.Id();
      if (!still && !old.forgotten) deliveries.push_back({ContactStep::kExit, true, k});
    }
    for (const Delivery& d : deliveries) {
      const ContactBuffer& buffer = d.old ? previous : contacts;
      const PairRecord& rec = buffer.pairs[d.index];
      Collider* a = rec.a.Get();
      Collider* b = rec.b.Get();
      // Switched off or destroyed during the reports: nothing more for it.
      if (!InWorld(a) || !InWorld(b)) continue;
      Deliver(a, b, d.step, rec, buffer, true);
      if (!InWorld(a) || !InWorld(b)) continue;
      Deliver(b, a, d.step, rec, buffer, false);
    }
  }

  // Drops the reported pairs of `c` without an exit.
  void Forget(const Collider* c) {
    const ObjectId id = c->Id();
    for (PairRecord& rec : contacts.pairs) {
      if (rec.a.Id() == id || rec.b.Id() == id) rec.forgotten = true;
    }
  }

  void Forget(const Collider* a, const Collider* b) {
    const ObjectId lo = IdLess(a->Id(), b->Id()) ? a->Id() : b->Id();
    const ObjectId hi = IdLess(a->Id(), b->Id()) ? b->Id() : a->Id();
    for (PairRecord& rec : contacts.pairs) {
      if (rec.a.Id() == lo && rec.b.Id() == hi) rec.forgotten = true;
    }
  }
};

// Per-child filtering of compound pairs (ignored pairs, per-collider layers).
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  if (!g_steppingWorld) return true;
  return g_steppingWorld->CollidersAllowed(static_cast<const Collider*>(s0->getUserPointer()),
                                           static_cast<const Collider*>(s1->getUserPointer()));
}

}  // namespace detail

// --- PhysicsWorld -------------------------------------------------------------------------------

namespace {
std::unique_ptr<PhysicsWorld> g_world;
Engine* g_worldEngine = nullptr;

void DropWorld() {
  if (g_world && g_worldEngine && Engine::Current() == g_worldEngine &&
      g_worldEngine->PhysicsWorld() == g_world.get()) {
    g_worldEngine->SetPhysicsWorld(nullptr);
  }
  g_world.reset();
  g_worldEngine = nullptr;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<detail::WorldImpl>()) {
  _impl->owner = this;
  // Bullet's default 2 cm suits metre-sized bodies; pieces here are a few centimetres, and the
  // threshold also pads every bounding box (more pairs to test).
  gContactBreakingThreshold = CONTACT_BREAKING_THRESHOLD;
  gCompoundChildShapePairCallback = &detail::ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &detail::ChildPairAllowed;
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (templates never join) let go of it.
  for (Collider* c : _impl->colliders) {
    _impl->Unplace(c);
    c->_state->world = nullptr;
  }
  for (Rigidbody* rb : _impl->bodies) {
    if (rb->_state->inWorld) _impl->world.removeRigidBody(rb->_state->body.get());
    rb->_state->inWorld = false;
    rb->_state->world = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::Existing() {
  Engine* e = Engine::Current();
  if (!e || !g_world || g_worldEngine != e || e->PhysicsWorld() != g_world.get()) return nullptr;
  return g_world.get();
}

PhysicsWorld* PhysicsWorld::Get() {
  if (PhysicsWorld* w = Existing()) return w;
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  static const bool registered = [] {
    RegisterTestReset([] { DropWorld(); });
    return true;
  }();
  (void)registered;
  g_world.reset();  // the world of an engine that is gone
  g_world = std::make_unique<PhysicsWorld>();
  g_worldEngine = e;
  e->SetPhysicsWorld(g_world.get());
  return g_world.get();
}

void PhysicsWorld::Step(float fixedDeltaTime) {
  if (!(fixedDeltaTime > 0.0f)) return;
  detail::WorldImpl& w = *_impl;
  // Workers wake while the step prepares, as many as the last step's pairs call for.
  JobSystem::Burst burst(w.dispatcher.EarlyWorkers());
  w.world.burst = &burst;
  w.PreStep();
  detail::g_steppingWorld = &w;
  w.world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  w.world.burst = nullptr;
  burst.End();
  detail::g_steppingWorld = nullptr;
  w.PostStep();
  w.Report();
}

void PhysicsWorld::Add(Collider* c) {
  if (!c->_state) c->_state = std::make_unique<detail::ColliderState>();
  ColliderState& s = *c->_state;
  if (s.world == this) return;
  s.world = this;
  s.layer = c->GetGameObject().Layer();
  s.shapeDirty = true;
  _impl->colliders.push_back(c);
  _impl->Place(c, detail::WorldImpl::FindBody(c, this));
}

void PhysicsWorld::Remove(Collider* c) {
  if (!c->_state || c->_state->world != this) return;
  _impl->Unplace(c);
  std::erase(_impl->colliders, c);
  _impl->Forget(c);
  std::erase_if(_impl->ignored, [c](const PairKey& k) { return k.a == c || k.b == c; });
  c->_state->world = nullptr;
}

void PhysicsWorld::Add(Rigidbody* rb) {
  BodyState& b = *rb->State();
  if (b.world == this) return;
  b.world = this;
  b.layer = rb->GetGameObject().Layer();
  b.compoundDirty = true;
  _impl->bodies.push_back(rb);
  _impl->RebuildBody(rb);
  _impl->AddBodyToWorld(rb);
  MarkAttachmentsDirty();
  _impl->Reattach();
  // The colliders' shapes are built at the next step or query (compoundDirty).
}

void PhysicsWorld::Remove(Rigidbody* rb) {
  if (!rb->_state || rb->_state->world != this) return;
  BodyState& b = *rb->_state;
  std::vector<Collider*> kids = b.children;
  for (Collider* c : kids) _impl->Unplace(c);
  // Triggers attached to this body.
  for (Collider* c : _impl->colliders) {
    if (c->_state->body == rb) c->_state->body = nullptr;
  }
  if (b.inWorld) {
    _impl->WakeTouching(b.body.get());
    _impl->world.removeRigidBody(b.body.get());
  }
  b.inWorld = false;
  b.world = nullptr;
  std::erase(_impl->bodies, rb);
  MarkAttachmentsDirty();
}

void PhysicsWorld::MarkAttachmentsDirty() { _impl->attachmentsDirty = true; }
void PhysicsWorld::RefilterAll() { _impl->refilterAll = true; }

void PhysicsWorld::Prepare(Rigidbody* rb) {
  if (_impl->attachmentsDirty) _impl->Reattach();
  if (_impl->pendingPlace) _impl->PlacePending();
  if (rb && rb->_state && rb->_state->world == this && rb->_state->compoundDirty) {
    _impl->RebuildBody(rb);
  }
}

void PhysicsWorld::OnTriggerChanged(Collider* c) {
  _impl->Unplace(c);
  _impl->Forget(c);
  _impl->Place(c, detail::WorldImpl::FindBody(c, this));
}

void PhysicsWorld::OnKinematicChanged(Rigidbody* rb) {
  BodyState& b = *rb->_state;
  // Shapes that only kinematic bodies may use (triangle meshes) are rebuilt.
  for (Collider* c : b.children) {
    const auto* mesh = dynamic_cast<const MeshCollider*>(c);
    if (mesh && !mesh->Convex()) {
      c->_state->shapeDirty = true;
      b.compoundDirty = true;
    }
  }
  if (b.inWorld) _impl->world.removeRigidBody(b.body.get());
  b.inWorld = false;
  _impl->ApplyMassProps(rb);
  if (!rb->IsKinematic()) {
    // The transform may have been moved while kinematic.
    const Transform& t = rb->GetTransform();
    const btTransform xf(ToBt(t.Rotation()), ToBt(t.Position() + t.Rotation() * b.com));
    b.body->setWorldTransform(xf);
    b.body->setInterpolationWorldTransform(xf);
    b.lastPosition = t.Position();
    b.lastRotation = t.Rotation();
  } else {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  _impl->AddBodyToWorld(rb);
}

void PhysicsWorld::SetIgnore(Collider* a, Collider* b, bool ignore) {
  const PairKey key = MakeKey(a, b);
  if (ignore) {
    if (!_impl->ignored.insert(key).second) return;
    // Drop the pair silently: no exit for a pair that stops being seen.
    _impl->Forget(a, b);
  } else if (_impl->ignored.erase(key) == 0) {
    return;
  }
  // Pairs are filtered when they form: let both objects form their pairs again.
  for (Collider* c : {a, b}) {
    if (!c->_state || c->_state->world != this) continue;
    if (c->_state->object) {
      _impl->world.refreshBroadphaseProxy(c->_state->object.get());
    } else if (c->_state->body && c->_state->body->_state->inWorld) {
      _impl->world.refreshBroadphaseProxy(c->_state->body->_state->body.get());
    }
  }
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
  return _impl->ignored.count(MakeKey(a, b)) != 0;
}

std::size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.size(); }
std::size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }
std::size_t PhysicsWorld::ShapeBuildCount() const { return _impl->shapeBuilds; }

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
  int mask = -1;
  bool hitTriggers = true;
  btVector3 from, to;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = detail::WorldImpl::Resolve(r.m_collisionObject, index);
    if (!c) return m_closestHitFraction;
    if (c->IsTrigger() && !hitTriggers) return m_closestHitFraction;
    const int layer = c->GetGameObject().Layer();
    if ((static_cast<std::uint32_t>(mask) & (1u << layer)) == 0) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    const btVector3 p = from.lerp(to, r.m_hitFraction);
    hit.point = FromBt(p);
    hit.normal = FromBt(n.normalized());
    hit.distance = (p - from).length();
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    if (all) {
      all->push_back(hit);
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep looking
    }
    if (r.m_hitFraction <= m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = hit;
    }
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* hit, std::vector<RaycastHit>* all) {
  if (!(maxDistance > 0.0f)) return false;
  const Vector3 dir = ray.direction.Normalized();
  if (dir.SqrMagnitude() == 0.0f) return false;
  Prepare(nullptr);
  for (Rigidbody* rb : _impl->bodies) {
    if (rb->_state->compoundDirty) _impl->RebuildBody(rb);
  }
  _impl->world.updateAabbs();
  const float length = std::min(maxDistance, 1e6f);
  RayCallback cb;
  cb.mask = layerMask;
  cb.hitTriggers = hitTriggers;
  cb.from = ToBt(ray.origin);
  cb.to = ToBt(ray.origin + dir * length);
  cb.all = all;
  _impl->world.rayTest(cb.from, cb.to, cb);
  if (all) {
    std::sort(all->begin(), all->end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return !all->empty();
  }
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

}  // namespace platform
