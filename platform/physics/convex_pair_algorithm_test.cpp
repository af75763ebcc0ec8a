/*
 * Checks the convex pair narrowphase in two ways. One test asks CoresApart about a lump and a box
 * at worked-out gaps. The other plays one scripted motion through a plain Bullet world and one
 * using ConvexPairAlgorithm, and demands equal contacts. The fixture applies each Add and Place to
 * both worlds, then StepAndCompare runs detection and compares. Bullet carries contacts over from
 * step to step, so both worlds need the same history.
 */
#include "platform/physics/convex_pair_algorithm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/physics/hull_shape.h"

namespace platform::detail {
namespace {

// A Bullet box shrinks its core by the margin, while a hull's points are its core and the margin
// lies outside them.
constexpr float MARGIN = 0.002f;

// A rounded lump of about the size of a cut piece, flattened on one side.
std::unique_ptr<btConvexHullShape> Lump(float radius) {
  std::vector<Vector3> points;
  for (int i = 0; i <= 6; ++i) {
    const float a = Mathf::PI * (static_cast<float>(i) / 6.0f - 0.5f);
    for (int j = 0; j < 10; ++j) {
      const float b = 2.0f * Mathf::PI * static_cast<float>(j) / 10.0f;
      // The cap makes the flat side: with radius 0.3 the rings at 30, 60 and 90 degrees would rise
      // to 0.12 and above, but all end at y = 0.09. The lowest ring stays at -0.24.
      const float y = std::min(radius * 0.8f * std::sin(a), radius * 0.3f);
      points.push_back(
          {radius * std::cos(a) * std::cos(b), y, radius * 0.7f * std::cos(a) * std::sin(b)});
    }
  }
  // Seven rings of ten points exceed MAX_HULL_POINTS, so the lump also goes through hull
  // reduction.
  return BuildHullShape(points, MARGIN);
}

btTransform Pose(const btVector3& at, const btVector3& axis = {0, 1, 0}, float angle = 0.0f) {
  return btTransform(btQuaternion(axis.normalized(), angle), at);
}

TEST(CoresApartTest, TellsApartOnlyPairsBeyondTheDistance) {
  const auto box = BuildBoxShape(btVector3(0.5f, 0.5f, 0.5f), MARGIN);
  const auto lump = Lump(0.3f);
  ASSERT_TRUE(lump);
  // The box's core spans +-(0.5 - margin); the lump's core reaches 0.3 along x.
  const float coreGap = 1.0f - (0.5f - MARGIN) - 0.3f;
  // With coreGap = 1 - 0.498 - 0.3 = 0.202, the first two cases ask about 0.192 (apart) and 0.212
  // (not apart).
  struct Case {
    const char* why;
    btTransform lumpPose;
    float distance;
    btVector3 axis;
    bool apart;
  };
  const Case cases[] = {
      {"a gap beyond the distance", Pose({1.0f, 0, 0}), coreGap - 0.01f, {0, 0, 0}, true},
      {"a gap within the distance", Pose({1.0f, 0, 0}), coreGap + 0.01f, {0, 0, 0}, false},
      {"a misleading start axis", Pose({1.0f, 0, 0}), coreGap - 0.01f, {0, 0, 1}, true},
      {"overlapping cores", Pose({0.7f, 0.1f, 0}), 0.0f, {1, 0, 0}, false},
      {"one inside the other", Pose({0.1f, 0, 0}), 0.0f, {0, 0, 0}, false},
      {"turned, far off", Pose({0, 3.0f, 0.5f}, {1, 1, 0}, 0.7f), 0.5f, {1, 0, 0}, true},
  };
  for (const Case& c : cases) {
    btVector3 axis = c.axis;
    EXPECT_EQ(CoresApart(*lump, c.lumpPose, *box, btTransform::getIdentity(), c.distance, axis),
              c.apart)
        << c.why;
  }
}

// Two collision worlds, one with Bullet's own algorithm and one with ConvexPairAlgorithm, see
// the same shapes move; their contact points must be the same at every step.
class ConvexPairWorlds : public ::testing::Test {
 protected:
  struct World {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
  };

  void SetUp() override {
    btDefaultCollisionConstructionInfo info;
    // Bullet's algorithm pool has a fixed element size, chosen when the configuration is built, so
    // the custom size must be set before that.
    info.m_customCollisionAlgorithmMaxElementSize = sizeof(ConvexPairAlgorithm);
    for (World* w : {&bullet, &ours}) {
      w->config = std::make_unique<btDefaultCollisionConfiguration>(info);
      w->dispatcher = std::make_unique<btCollisionDispatcher>(w->config.get());
      w->world =
          std::make_unique<btCollisionWorld>(w->dispatcher.get(), &w->broadphase, w->config.get());
    }
    // Registered before any object is added, because an overlapping pair keeps the algorithm it
    // was first given.
    UseConvexPairAlgorithm(*ours.dispatcher, create);
  }

  // Both worlds share the one shape, which the caller owns and must keep alive while stepping.
  void Add(btCollisionShape* shape) {
    for (World* w : {&bullet, &ours}) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      w->world->addCollisionObject(o.get());
      w->objects.push_back(std::move(o));
    }
  }

  void Place(std::size_t index, const btTransform& pose) {
    for (World* w : {&bullet, &ours}) {
      w->objects[index]->setWorldTransform(pose);
      w->world->updateSingleAabb(w->objects[index].get());
    }
  }

  // Runs the narrowphase in both worlds; the number of contact points seen.
  int StepAndCompare(int step) {
    bullet.world->performDiscreteCollisionDetection();
    ours.world->performDiscreteCollisionDetection();
    const int n = bullet.dispatcher->getNumManifolds();
    EXPECT_EQ(ours.dispatcher->getNumManifolds(), n) << "step " << step;
    // EXPECT_EQ does not stop the function, so this return keeps the loop from indexing manifolds
    // that `ours` lacks.
    if (ours.dispatcher->getNumManifolds() != n) return 0;
    int points = 0;
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* a = bullet.dispatcher->getManifoldByIndexInternal(i);
      const btPersistentManifold* b = ours.dispatcher->getManifoldByIndexInternal(i);
      EXPECT_EQ(b->getNumContacts(), a->getNumContacts()) << "step " << step;
      if (b->getNumContacts() != a->getNumContacts()) continue;
      for (int k = 0; k < a->getNumContacts(); ++k) {
        const btManifoldPoint& p = a->getContactPoint(k);
        const btManifoldPoint& q = b->getContactPoint(k);
        // Equality is exact, without tolerance, and the order of points within a manifold counts
        // too.
        EXPECT_EQ(q.getPositionWorldOnA(), p.getPositionWorldOnA()) << "step " << step;
        EXPECT_EQ(q.getPositionWorldOnB(), p.getPositionWorldOnB()) << "step " << step;
        EXPECT_EQ(q.m_normalWorldOnB, p.m_normalWorldOnB) << "step " << step;
        EXPECT_EQ(q.getDistance(), p.getDistance()) << "step " << step;
      }
      points += a->getNumContacts();
    }
    return points;
  }

  World bullet, ours;
  ConvexPairAlgorithm::CreateFunc create;
};

TEST_F(ConvexPairWorlds, ContactPointsMatchBulletsOwnWhileShapesApproachTouchAndPart) {
  const auto board = BuildBoxShape(btVector3(2.0f, 0.1f, 1.5f), MARGIN);
  const auto lump = Lump(0.3f);
  const auto other = Lump(0.25f);
  ASSERT_TRUE(lump && other);
  Add(board.get());
  Add(lump.get());
  Add(other.get());
  Place(0, btTransform::getIdentity());
  int touching = 0;
  for (int step = 0; step < 240; ++step) {
    // The board's top is at 0.1 and the untilted lump reaches 0.24 below its centre, so their gap
    // runs from 0.03 at t = 0 to -0.01 at t = 0.5.
    const float t = static_cast<float>(step) / 240.0f;
    // The lump sinks onto the board, rests and rises again; the other passes by and grazes it.
    const float drop = 0.1f + 0.24f + 0.03f - 0.04f * std::sin(Mathf::PI * t);
    Place(1, Pose({0.2f, drop, 0.0f}, {0.3f, 0.0f, 1.0f}, 0.2f * std::sin(7.0f * t)));
    Place(2, Pose({-1.0f + 2.0f * t, 0.45f, 0.1f}, {1.0f, 0.2f, 0.0f}, 3.0f * t));
    // Counts steps, not points; a manifold may exist with no contacts.
    if (StepAndCompare(step) > 0) ++touching;
    // Once the worlds differ, carried-over contacts could make later steps fail as well, so the
    // first bad step ends the test.
    if (HasFailure()) return;
  }
  // The path both touches and parts, so both the short cut and Bullet's pass ran.
  EXPECT_GT(touching, 20);
  // At most 219 of 240 steps may have contacts, leaving at least 21 without.
  EXPECT_LT(touching, 220);
}

}  // namespace
}  // namespace platform::detail
