#include "platform/physics/island_solver.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/jobs/job_system.h"
#include "platform/physics/hull_shape.h"

namespace platform::detail {
namespace {

class IslandWorld final : public btDiscreteDynamicsWorld {
 public:
  IslandWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
              btCollisionConfiguration* c, bool ownSolve)
      : btDiscreteDynamicsWorld(d, b, s, c), _ownSolve(ownSolve) {}

 protected:
  void solveConstraints(btContactSolverInfo& info) override {
    if (!_ownSolve) {
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    _islands.Solve(*m_islandManager, *this, *m_constraintSolver, info, nullptr);
  }

 private:
  bool _ownSolve;
  IslandSolver _islands;
};

// Piles of boxes standing apart on a still kinematic board over a static floor, and a kinematic
// paddle sweeping through one of them.
struct Scene {
  static constexpr int PILES = 8;
  static constexpr int PER_PILE = 15;
  static float PileX(int pile) { return -5.0f + 1.4f * static_cast<float>(pile); }

  explicit Scene(bool ownSolve) : world(&dispatcher, &broadphase, &solver, &config, ownSolve) {
    world.setGravity({0, -9.81f, 0});
    world.getSolverInfo().m_splitImpulse = 1;
    floor = Add(BuildBoxShape({20, 0.5f, 20}, 0.002f), 0, {0, -2.0f, 0});
    board = Add(BuildBoxShape({6, 0.1f, 4}, 0.002f), 0, {0, -0.1f, 0});
    board->setCollisionFlags(board->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    board->setActivationState(DISABLE_DEACTIVATION);
    paddle = Add(BuildBoxShape({0.1f, 0.4f, 0.6f}, 0.002f), 0, {-4.5f, 0.4f, 2.0f});
    paddle->setCollisionFlags(paddle->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    paddle->setActivationState(DISABLE_DEACTIVATION);
    for (int pile = 0; pile < PILES; ++pile) {
      for (int level = 0; level < 5; ++level) {
        for (int k = 0; k < 3; ++k) {
          const btVector3 at(PileX(pile) + 0.45f * static_cast<float>(k) + 0.03f * level,
                             0.2f + 0.42f * static_cast<float>(level), pile % 2 ? 2.0f : -1.5f);
          boxes.push_back(Add(BuildBoxShape({0.2f, 0.2f, 0.2f}, 0.002f), 0.1f, at));
        }
      }
    }
  }

  btRigidBody* Add(std::unique_ptr<btConvexShape> shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    world.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  void Step(int i) {
    // The paddle sweeps along z = 2 for a second, then stands still.
    // (Bullet takes a kinematic body's velocity from its last move.)
    if (i < 50) {
      btTransform t = paddle->getWorldTransform();
      t.getOrigin() += btVector3(0.08f, 0, 0);
      paddle->setWorldTransform(t);
    }
    world.stepSimulation(0.02f, 0, 0.02f);
  }

  ~Scene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  IslandWorld world;
  std::vector<std::unique_ptr<btConvexShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* floor = nullptr;
  btRigidBody* board = nullptr;
  btRigidBody* paddle = nullptr;
  std::vector<btRigidBody*> boxes;
};

// Islands solved side by side, each with its own solver and the still board shown as static,
// come out exactly as Bullet's own pass over all of them; the paddle's island too.
TEST(IslandSolverTest, SolvesEveryIslandExactlyAsBulletDoes) {
  for (const bool serial : {false, true}) {
    JobSystem::SetSerial(serial);
    Scene theirs(false);
    Scene ours(true);
    const int boardFlags = ours.board->getCollisionFlags();
    for (int i = 0; i < 150; ++i) {
      theirs.Step(i);
      ours.Step(i);
    }
    JobSystem::SetSerial(false);
    int moved = 0;
    for (std::size_t b = 0; b < ours.boxes.size(); ++b) {
      const btTransform& a = theirs.boxes[b]->getWorldTransform();
      const btTransform& o = ours.boxes[b]->getWorldTransform();
      ASSERT_EQ(a.getOrigin(), o.getOrigin()) << "box " << b << (serial ? " serial" : "");
      ASSERT_EQ(a.getRotation(), o.getRotation()) << "box " << b;
      const int pile = static_cast<int>(b) / Scene::PER_PILE;
      if (std::abs(o.getOrigin().x() - Scene::PileX(pile)) > 1.0f) {
        ++moved;
      }
    }
    // The paddle did push a pile over; the board still holds the rest up.
    EXPECT_GT(moved, 0);
    EXPECT_GT(ours.boxes.front()->getWorldTransform().getOrigin().y(), 0.0f);
    // The board was shown as static only while the islands were solved.
    EXPECT_EQ(ours.board->getCollisionFlags(), boardFlags);
  }
}

// A kinematic body that moves takes what rests on it along by friction: its island is solved
// with the body's velocity, not shown as static.
TEST(IslandSolverTest, AMovingKinematicBodyDragsWhatRestsOnIt) {
  Scene scene(true);
  btRigidBody* tray = scene.Add(BuildBoxShape({1.0f, 0.1f, 1.0f}, 0.002f), 0, {0, 0.5f, -8.0f});
  tray->setCollisionFlags(tray->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  tray->setActivationState(DISABLE_DEACTIVATION);
  btRigidBody* box = scene.Add(BuildBoxShape({0.2f, 0.2f, 0.2f}, 0.002f), 0.1f, {0, 0.81f, -8.0f});
  for (int i = 0; i < 10; ++i) scene.world.stepSimulation(0.02f, 0, 0.02f);  // settles
  const float before = box->getWorldTransform().getOrigin().x();
  for (int i = 0; i < 40; ++i) {  // 1 unit a second
    btTransform t = tray->getWorldTransform();
    t.getOrigin() += btVector3(0.02f, 0, 0);
    tray->setWorldTransform(t);
    scene.world.stepSimulation(0.02f, 0, 0.02f);
  }
  EXPECT_GT(box->getWorldTransform().getOrigin().x() - before, 0.6f);
}

}  // namespace
}  // namespace platform::detail
