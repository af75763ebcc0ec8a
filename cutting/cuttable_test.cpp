/*
 * Exercises cutting from the outside: tests build ingredients through the fixture, step frames by
 * hand, cut with world planes and inspect the pieces, the registry and the playing effects. Frame
 * steps matter, because an ingredient refuses cuts until the frame after its first. The registry,
 * the class events and the coefficient are shared by all cuttables, so table tests destroy what a
 * row leaves behind before the next one starts.
 */
#include "cutting/cuttable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cutting/cutting_test_fixture.h"
#include "cutting/igrillable.h"
#include "cutting/slicing/fast_hull.h"
#include "game/game_manager.h"
#include "game/live_cuttables.h"
#include "platform/log/log.h"
#include "platform/render/mesh.h"

namespace {

using cutting_test::CuttingFixture;
using cutting_test::IngredientDesc;
using platform::Plane;
using platform::Vector3;

// Stands in for the grill's browning component.
class TestGrillable : public platform::Component, public IGrillable {
  PLATFORM_COMPONENT(TestGrillable)

 public:
  TestGrillable() = default;
  // Leaves `power` out on purpose: a clone starts at 0, so a piece showing the parent's value
  // proves that TryCut passed it on.
  TestGrillable(const TestGrillable& other) : platform::Component(other) {}
  float CurrentGrillPower() const override { return power; }
  void SetGrill(float value) override { power = value; }
  float power = 0.0f;
};

// Adds a shortcut to the cutting fixture for tests that need an object past its waiting time.
class CuttableTest : public CuttingFixture {
 protected:
  // An ingredient that may be cut now.
  Cuttable* ReadyIngredient(const IngredientDesc& desc = {}) {
    Cuttable* cuttable = MakeIngredient(desc);
    // The first frame builds the hull and starts the timer; the second fires it and opens cutting.
    RunFrames(2);
    return cuttable;
  }
};

TEST_F(CuttableTest, CutReplacesTheObjectByTwoRegisteredPieces) {
  Cuttable* parent = ReadyIngredient();
  parent->SetIngredientID(77);
  parent->progressCutGrowCoefficient = 1.5f;
  ASSERT_TRUE(parent->CanBeCutted());
  platform::Handle<Cuttable> parentHandle = parent;

  // Starts with an entry in the list, so the size check below also shows that TryCut clears it.
  std::vector<Cuttable*> pieces{parent};
  ASSERT_TRUE(parent->TryCut(PlaneX(0.1f), pieces));
  ASSERT_EQ(pieces.size(), 2u);
  // The handle is dead at once, while the raw pointer can still be read on the next line because
  // no frame has run since the cut.
  EXPECT_FALSE(parentHandle.IsAlive());
  EXPECT_FALSE(parent->IsIntact());
  for (Cuttable* piece : pieces) {
    EXPECT_TRUE(piece->IsPart);
    EXPECT_EQ(piece->IngredientID(), 77);
    EXPECT_FLOAT_EQ(piece->ProgressCutGrowCoefficient(), 1.5f);
    EXPECT_EQ(piece->IngredientType(), IngredientType::Tomato);
    EXPECT_FALSE(piece->CanBeCutted());
    EXPECT_TRUE(CuttablesController::Contains(piece));
  }
  // Each piece copies the budget lowered once more (2 -> 1 -> 0).
  EXPECT_EQ(pieces[0]->MaxCuts(), 1);
  EXPECT_EQ(pieces[1]->MaxCuts(), 0);
  // Side A (the normal's side) comes first.
  EXPECT_GT(pieces[0]->Center().x, 0.1f);
  EXPECT_LT(pieces[1]->Center().x, 0.1f);
  RunFrames(1);
  // Two, not three: the parent has left the registry and its pieces remain.
  EXPECT_EQ(CuttablesController::Count(), 2u);
  EXPECT_EQ(LiveCuttables::List().size(), 2u);
  EXPECT_EQ(PlayingEffects(), 1);
}

// Cuts through the middle, so both pieces have the same bounds volume and the same share of the
// mass.
TEST_F(CuttableTest, PiecesShareMassByBoundsVolumeAndKeepTheMotion) {
  struct Case {
    float minMass;
    float expectedEach;
  };
  // In the first row the floor is below the share of 2 and has no effect. In the second it lifts
  // both pieces to 3.
  for (const Case& c : {Case{0.1f, 2.0f}, Case{3.0f, 3.0f}}) {
    SCOPED_TRACE(c.minMass);
    Cuttable* parent = ReadyIngredient();
    parent->minMass = c.minMass;
    parent->CachedRigidbody()->SetVelocity(Vector3(1, 0, 0));
    parent->CachedRigidbody()->SetAngularVelocity(Vector3(0, 2, 0));
    // Read before the cut, which destroys the parent.
    const Vector3 com = parent->CachedRigidbody()->WorldCenterOfMass();
    std::vector<Cuttable*> pieces;
    ASSERT_TRUE(parent->TryCut(PlaneX(0.0f), pieces));
    for (Cuttable* piece : pieces) {
      platform::Rigidbody* body = piece->CachedRigidbody();
      EXPECT_NEAR(body->Mass(), c.expectedEach, 1e-3f);
      const Vector3 r = body->WorldCenterOfMass() - com;
      // Rigid-body rule: velocity plus spin crossed with the offset. For an offset of (0.25, 0, 0)
      // the spin of 2 about y adds (0, 0, -0.5).
      const Vector3 expected = Vector3(1, 0, 0) + Vector3::Cross(Vector3(0, 2, 0), r);
      EXPECT_NEAR(body->Velocity().x, expected.x, 1e-3f);
      EXPECT_NEAR(body->Velocity().z, expected.z, 1e-3f);
      EXPECT_NEAR(body->AngularVelocity().y, 2.0f, 1e-3f);
      // Makes sure the offset is real. With r near zero the z check would pass even if the spin
      // were ignored.
      EXPECT_GT(std::fabs(r.x), 0.05f);
    }
    for (Cuttable* piece : pieces) platform::Destroy(&piece->GetGameObject());
    RunFrames(1);
  }
}

TEST_F(CuttableTest, GrillPowerIsCopiedOntoThePieces) {
  Cuttable* parent = MakeIngredient();
  // Added before the cut so that the clones carry the component too; TryCut sets the power only on
  // pieces that have one.
  parent->GetGameObject().AddComponent<TestGrillable>()->power = 0.7f;
  RunFrames(2);
  std::vector<Cuttable*> pieces;
  ASSERT_TRUE(parent->TryCut(PlaneX(0.0f), pieces));
  for (Cuttable* piece : pieces) {
    EXPECT_FLOAT_EQ(piece->GetComponent<TestGrillable>()->power, 0.7f);
  }
}

// The effect column tells the two kinds of failure apart: refusals before the split play nothing,
// while a miss or a sliver is found after it and plays the effect, if there is one.
TEST_F(CuttableTest, FailedCutsLeaveTheObjectUnchanged) {
  enum class Setup { kFresh, kAlreadyCut, kNoMesh, kMiss, kSliver, kNoEffect };
  struct Case {
    const char* name;
    Setup setup;
    bool effectPlays;
  };
  const Case cases[] = {
      {"not yet cuttable", Setup::kFresh, false}, {"already cut", Setup::kAlreadyCut, false},
      {"no hull", Setup::kNoMesh, false},         {"plane misses", Setup::kMiss, true},
      {"sliver", Setup::kSliver, true},           {"no cut effect", Setup::kMiss, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IngredientDesc desc;
    // Without a mesh no hull is built, so the cut is refused on the missing hull even after the
    // waiting time.
    if (c.setup == Setup::kNoMesh) {
      desc.mesh = {};
      desc.withCollider = false;
    }
    // Decided by the row's name, because the last row shares its setup with the plain miss.
    desc.withEffect = std::string(c.name) != "no cut effect";
    Cuttable* cuttable = MakeIngredient(desc);
    if (c.setup != Setup::kFresh) RunFrames(2);
    std::vector<Cuttable*> firstPieces;
    if (c.setup == Setup::kAlreadyCut) {
      ASSERT_TRUE(cuttable->TryCut(PlaneX(0.0f), firstPieces));
    }
    // Compared as a difference, since effects from earlier rows or from the first cut may still be
    // playing.
    const int effectsBefore = PlayingEffects();
    // Plane 5 lies outside the object, and 0.45 leaves a slab 0.05 thick, below the minSize of
    // 0.1. The other setups use 0, where a ready ingredient would be cut, so the refusal comes
    // from the object's state.
    const float x = c.setup == Setup::kMiss ? 5.0f : (c.setup == Setup::kSliver ? 0.45f : 0.0f);
    std::vector<Cuttable*> pieces{cuttable};
    EXPECT_FALSE(cuttable->TryCut(PlaneX(x), pieces));
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(PlayingEffects() - effectsBefore, c.effectPlays ? 1 : 0);
    // An object that was already cut is destroyed, so the checks for an untouched one do not apply
    // to it.
    if (c.setup != Setup::kAlreadyCut) {
      EXPECT_TRUE(cuttable->IsIntact());
      EXPECT_FALSE(cuttable->IsDestroyed());
      EXPECT_TRUE(CuttablesController::Contains(cuttable));
      EXPECT_EQ(cuttable->CanBeCutted(), c.setup != Setup::kFresh);
    }
    for (Cuttable* other : CuttablesController::Cuttables()) {
      platform::Destroy(&other->GetGameObject());
    }
    RunFrames(1);
  }
}

TEST_F(CuttableTest, MissedPlanePlaysTheEffectAtTheLocalOrigin) {
  IngredientDesc desc;
  // Placed away from the world origin, so that the local origin can be told from it.
  desc.position = Vector3(2, 1, 0);
  Cuttable* cuttable = ReadyIngredient(desc);
  std::vector<Cuttable*> pieces;
  EXPECT_FALSE(cuttable->TryCut(PlaneX(5.0f), pieces));
  platform::ParticleSystem* effect = nullptr;
  for (auto* particles : platform::GameObject::FindObjectsOfType<platform::ParticleSystem>()) {
    // Picks out the running effect, as the template is a particle system as well.
    if (particles->IsPlaying()) effect = particles;
  }
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(Vector3::ApproxEqual(effect->GetTransform().Position(), Vector3(2, 1, 0)));
  // The effect goes back to its pool once its particles have died.
  RunFor(1.0f);
  EXPECT_EQ(PlayingEffects(), 0);
  EXPECT_FALSE(effect->GetGameObject().ActiveInHierarchy());
}

TEST_F(CuttableTest, APieceRefusesACutUntilTheFrameAfterItsFirstFrame) {
  Cuttable* parent = ReadyIngredient();
  std::vector<Cuttable*> pieces;
  ASSERT_TRUE(parent->TryCut(PlaneX(0.0f), pieces));
  // Held by handle so that the test can check the piece is still alive after the frames below.
  platform::Handle<Cuttable> piece = pieces[0];
  // At right angles to the first cut, so it passes through the middle of the piece. The refusals
  // are then due to timing, not to a miss.
  const Plane across(Vector3(0, 1, 0), Vector3(0, 0, 0));
  std::vector<Cuttable*> second;
  EXPECT_FALSE(piece->TryCut(across, second));
  RunFrames(1);  // the piece's first frame
  ASSERT_TRUE(piece.IsAlive());
  // The first frame has only started the timer, so the piece still refuses.
  EXPECT_FALSE(piece->TryCut(across, second));
  RunFrames(1);
  EXPECT_TRUE(piece->TryCut(across, second));
  EXPECT_EQ(second.size(), 2u);
}

// The thin rows rely on minSize being measured in world units: under a y scale of 4 the local
// depths are 0.05 and 0.0125, both below 0.1, yet the first must cut.
TEST_F(CuttableTest, ScaledObjectsCutAtTheWorldPlaneAndMeasureSliversInWorldUnits) {
  struct Case {
    const char* name;
    Vector3 scale;
    Plane plane;
    bool cuts;
  };
  const Case cases[] = {
      // Stretched along x: world x 0.5 is local x 0.25.
      {"stretched", Vector3(2, 1, 1), PlaneX(0.5f), true},
      {"mirrored", Vector3(-1, 1, 1), PlaneX(0.2f), true},
      // 0.2 world units thick along y under a y scale of 4: kept (it is thicker than 0.1).
      {"tall slice", Vector3(1, 4, 1), Plane(Vector3(0, 1, 0), Vector3(0, 1.8f, 0)), true},
      // 0.05 world units thick: a sliver.
      {"tall sliver", Vector3(1, 4, 1), Plane(Vector3(0, 1, 0), Vector3(0, 1.95f, 0)), false},
      // Tilted plane under a non-uniform scale.
      {"tilted", Vector3(3, 1, 1), Plane(Vector3(1, 1, 0), Vector3(0.6f, 0, 0)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IngredientDesc desc;
    desc.scale = c.scale;
    Cuttable* cuttable = ReadyIngredient(desc);
    std::vector<Cuttable*> pieces;
    ASSERT_EQ(cuttable->TryCut(c.plane, pieces), c.cuts);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Every vertex of a piece lies on its own side of the world plane.
      const auto* filter = pieces[i]->GetComponent<platform::MeshFilter>();
      const platform::Transform& t = pieces[i]->GetTransform();
      // Piece 0 is on the side the world normal points to. This holds for the mirrored row too,
      // where the normal (1, 0, 0) becomes (-1, 0, 0) in local space.
      const float side = i == 0 ? 1.0f : -1.0f;
      for (const Vector3& v : filter->SharedMesh()->Vertices()) {
        // The small tolerance covers vertices on the cut itself, whose distance is zero apart from
        // rounding.
        EXPECT_GE(side * c.plane.GetDistanceToPoint(t.TransformPoint(v)), -1e-3f);
      }
    }
    for (Cuttable* other : CuttablesController::Cuttables()) {
      platform::Destroy(&other->GetGameObject());
    }
    RunFrames(1);
  }
}

TEST_F(CuttableTest, BudgetNeverGoesBelowZeroAndFollowsTheCoefficient) {
  Cuttable* parent = ReadyIngredient();
  // An empty budget does not stop TryCut, which never reads it as a condition. It is merely
  // lowered and handed on, and the clamp keeps it at 0 instead of -1.
  parent->maxCuts = 0;
  std::vector<Cuttable*> pieces;
  ASSERT_TRUE(parent->TryCut(PlaneX(0.0f), pieces));
  for (Cuttable* piece : pieces) EXPECT_EQ(piece->maxCuts, 0);
  GameManager::coeff = 1.5f;
  pieces[0]->maxCuts = 3;
  // 1.5 times 3 is 4.5, rounded up to 5.
  EXPECT_EQ(pieces[0]->MaxCuts(), 5);
  // The coefficient is static, so it is put back for the tests that follow.
  GameManager::coeff = 1.0f;
}

TEST_F(CuttableTest, FlatPiecesShareTheMassEqually) {
  // A two-sided square in the xz plane: its pieces have no bounds volume.
  Kerfwright::MeshData square;
  square.vertices = {Vector3(-0.5f, 0, -0.5f), Vector3(0.5f, 0, -0.5f), Vector3(0.5f, 0, 0.5f),
                     Vector3(-0.5f, 0, 0.5f)};
  // The first two triangles and the last two cover the same square with opposite winding, which
  // makes it two-sided.
  square.triangles = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
  IngredientDesc desc;
  desc.mesh = square;
  desc.withCollider = false;
  desc.mass = 6.0f;
  Cuttable* parent = ReadyIngredient(desc);
  // Kept below the expected share of 3, so that the floor cannot produce the result by itself.
  parent->minMass = 0.5f;
  // A flat sheet is cut along a line, which leaves no area to fill.
  parent->fillCut = false;
  std::vector<Cuttable*> pieces;
  ASSERT_TRUE(parent->TryCut(PlaneX(0.0f), pieces));
  // Both volumes are 0, so the mass of 6 is divided by the number of pieces.
  for (Cuttable* piece : pieces) EXPECT_FLOAT_EQ(piece->CachedRigidbody()->Mass(), 3.0f);
}

TEST_F(CuttableTest, VolumeIsTheScaledBoundsVolumeOrAFixedDefault) {
  IngredientDesc desc;
  desc.mesh = Kerfwright::fixtures::Cube24(0.5f);
  desc.scale = Vector3(2, 1, 0.5f);
  Cuttable* cube = MakeIngredient(desc);
  // Bounds of 1 x 1 x 1 under scale (2, 1, 0.5) give 1. No frame has to run first, because Volume
  // reads the mesh and not the hull.
  EXPECT_NEAR(cube->Volume(), 1.0f, 1e-5f);

  IngredientDesc empty;
  empty.mesh = {};
  empty.withCollider = false;
  Cuttable* none = MakeIngredient(empty);
  EXPECT_FLOAT_EQ(none->Volume(), 0.2f);
  // The dirty mark is spent: a mesh added later is not measured.
  none->GetGameObject().AddComponent<platform::MeshFilter>()->SetSharedMesh(
      mesh_conversion::ToMesh(Kerfwright::fixtures::Cube24(1.0f)));
  EXPECT_FLOAT_EQ(none->Volume(), 0.2f);
}

// These hulls can be split, but CheckMesh accepts none of their halves, so the object stays whole
// and the effect still plays.
TEST_F(CuttableTest, OtherHullKindsNeverYieldPieces) {
  struct Case {
    Kerfwright::HullType type;
    int effectsOnSecondTry;
  };
  for (const Case& c :
       {Case{Kerfwright::HullType::LegacyHull, 0}, Case{Kerfwright::HullType::FastHullTest, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Cuttable* cuttable = MakeIngredient();
    // Has to be set before the first frame, when BuildHull reads it.
    cuttable->internalHullType = c.type;
    RunFrames(2);
    std::vector<Cuttable*> pieces;
    int before = PlayingEffects();
    EXPECT_FALSE(cuttable->TryCut(PlaneX(0.0f), pieces));
    EXPECT_EQ(PlayingEffects() - before, 1);
    before = PlayingEffects();
    EXPECT_FALSE(cuttable->TryCut(PlaneX(0.1f), pieces));
    // No effect on the second try means that TryCut refused before splitting: a LegacyHull reads
    // as empty after its first split. The pooled kind can be split again and plays once more.
    EXPECT_EQ(PlayingEffects() - before, c.effectsOnSecondTry);
    EXPECT_TRUE(cuttable->IsIntact());
    platform::Destroy(&cuttable->GetGameObject());
    // Gives the effects time to end before the next row counts them.
    RunFor(1.0f);
  }
}

TEST_F(CuttableTest, ClassEventsAndRegistryFollowTheLifeOfEveryPiece) {
  int created = 0;
  int removed = 0;
  auto onCreate = Cuttable::OnCreateEvent().Subscribe([&](Cuttable*) { ++created; });
  auto onRemove = Cuttable::OnRemoveEvent().Subscribe([&](Cuttable*) { ++removed; });
  Cuttable* parent = ReadyIngredient();
  std::vector<Cuttable*> pieces;
  ASSERT_TRUE(parent->TryCut(PlaneX(0.0f), pieces));
  RunFrames(1);
  // One for the parent and one for each of the two pieces.
  EXPECT_EQ(created, 3);
  EXPECT_EQ(removed, 1);
  LiveCuttables::Clear();
  EXPECT_EQ(CuttablesController::Count(), 0u);
  // The handlers refer to local counters while the events are class-wide, so they must be detached
  // before the counters go out of scope.
  onCreate.Dispose();
  onRemove.Dispose();
}

TEST_F(CuttableTest, LiveMeshCountStaysStableOverManyCuts) {
  Cuttable* first = ReadyIngredient();
  (void)first;
  const std::size_t baseline = platform::Mesh::LiveCount();
  // Three planes at right angles to one another, so each round can cut what the last one left: 1,
  // 2, 4, then 8 pieces.
  const Plane planes[] = {PlaneX(0.0f), Plane(Vector3(0, 1, 0), Vector3::Zero),
                          Plane(Vector3(0, 0, 1), Vector3(0, 0, 0.05f))};
  for (int round = 0; round < 3; ++round) {
    for (Cuttable* cuttable : CuttablesController::Cuttables()) {
      std::vector<Cuttable*> pieces;
      cuttable->TryCut(planes[round], pieces);
    }
    // Two frames, so that new pieces have passed their waiting time before the next round.
    RunFrames(2);
  }
  const std::size_t pieces = CuttablesController::Count();
  EXPECT_GE(pieces, 8u);
  // One mesh per piece besides what was alive before the first cut (the parent's, shared with
  // nothing else now, went with it).
  EXPECT_EQ(platform::Mesh::LiveCount(), baseline - 1 + pieces);
  for (Cuttable* cuttable : CuttablesController::Cuttables()) {
    platform::Destroy(&cuttable->GetGameObject());
  }
  RunFrames(1);
  // With the pieces gone their meshes must go as well. The remaining difference of one is the
  // first ingredient's own mesh.
  EXPECT_EQ(platform::Mesh::LiveCount(), baseline - 1);
}

}  // namespace

namespace {

TEST_F(CuttableTest, RegistryKeepsEachLiveCuttableOnce) {
  Cuttable* a = MakeIngredient();
  Cuttable* b = MakeIngredient();
  CuttablesController::Register(a);  // already registered at creation
  EXPECT_EQ(CuttablesController::Count(), 2u);
  CuttablesController::Unregister(a);
  // A second removal of the same object must do nothing, and in particular must leave b
  // registered.
  CuttablesController::Unregister(a);
  EXPECT_EQ(CuttablesController::Cuttables(), std::vector<Cuttable*>{b});
  CuttablesController::Register(a);
  // No frame is run before the check, so the registry has to leave out a destroyed object by
  // itself.
  platform::Destroy(&b->GetGameObject());  // reads as gone at once
  EXPECT_EQ(CuttablesController::Cuttables(), std::vector<Cuttable*>{a});
  // Empties the registry even though `a` is still alive.
  CuttablesController::Initialize();
  EXPECT_EQ(CuttablesController::Count(), 0u);
}

}  // namespace
