/*
 * Checks collecting, pass timing, pushes and reporting of the blade cutter. Most tests call the
 * contact callbacks by hand and then step frames, which makes it exact which target is handled in
 * which frame; the last one lets the physics world find the contact instead. The fixture's
 * counters are fed by the finish callback and by a subscription to the class-wide event, so a test
 * can tell a pass that ended from a pass that cut something.
 */
#include "cutting/tirgger_cutter.h"

#include <gtest/gtest.h>

#include "cutting/cutting_test_fixture.h"
#include "game/level.h"
#include "platform/device/device.h"
#include "platform/physics/box_collider.h"

namespace {

using cutting_test::CuttingFixture;
using cutting_test::IngredientDesc;
using platform::Vector3;

class TirggerCutterTest : public CuttingFixture {
 protected:
  TirggerCutterTest() {
    // The device is shared between tests, and the haptic tap counts below are absolute, so they
    // have to start from zero.
    platform::Device::ResetForTests();
    _level = platform::GameObject::Create("Level")->AddComponent<Level>();
    platform::GameObject* blade = platform::GameObject::Create("Blade");
    // The blade stays inactive while it is wired, so that `collider` is set by the time OnCreate
    // switches the box off.
    blade->SetActive(false);
    auto* box = blade->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(Vector3(4, 4, 0.05f));
    _cutter = blade->AddComponent<TirggerCutter>();
    _cutter->collider = box;
    blade->SetActive(true);
    _onCut = TirggerCutter::OnCut().Subscribe([this](TirggerCutter*) { ++_onCutCount; });
  }
  // The subscription captures this fixture while the event is static, so it must end before the
  // fixture does.
  ~TirggerCutterTest() override { _onCut.Dispose(); }

  Cuttable* Ingredient(const Vector3& position) {
    IngredientDesc desc;
    desc.position = position;
    return MakeIngredient(desc);
  }
  // Arms the blade, lets every ingredient enter and reports the first stay.
  void Arm(const std::vector<Cuttable*>& targets, float force = 1.0f) {
    _cutter->Cut(force, 0.0f, [this](bool anyCut, const std::vector<Cuttable*>& pieces) {
      ++_callbacks;
      _anyCut = anyCut;
      _pieces.clear();
      // Kept as handles, because the tests look at the pieces after later frames, when raw
      // pointers might be stale.
      for (Cuttable* piece : pieces) _pieces.emplace_back(piece);
    });
    for (Cuttable* target : targets) _cutter->OnContactEnter(target->CachedCollider());
    // One stay report is enough to close the collection; without targets none is sent and the box
    // stays armed.
    if (!targets.empty()) _cutter->OnContactStay(targets.front()->CachedCollider());
  }

  Level* _level = nullptr;
  TirggerCutter* _cutter = nullptr;
  platform::Subscription _onCut;
  int _onCutCount = 0;
  int _callbacks = 0;
  bool _anyCut = false;
  std::vector<platform::Handle<Cuttable>> _pieces;
};

TEST_F(TirggerCutterTest, CollectsTenTargetsAtMostAndEachOnce) {
  std::vector<Cuttable*> targets;
  for (int i = 0; i < 11; ++i) targets.push_back(Ingredient(Vector3(0, 2.0f * i, 0)));
  RunFrames(2);
  _cutter->Cut(1.0f, 0.0f, nullptr);
  EXPECT_TRUE(_cutter->IsArmed());
  _cutter->OnContactEnter(targets[0]->CachedCollider());
  _cutter->OnContactEnter(targets[0]->CachedCollider());
  EXPECT_EQ(_cutter->Targets().size(), 1u);
  // The first target is already known, so targets 1 to 9 bring the list to ten and the eleventh,
  // targets[10], is refused.
  for (Cuttable* target : targets) _cutter->OnContactEnter(target->CachedCollider());
  ASSERT_EQ(_cutter->Targets().size(), 10u);
  EXPECT_EQ(_cutter->Targets().back().Get(), targets[9]);
  // The stay handler does not use its argument, so null will do.
  _cutter->OnContactStay(nullptr);
  EXPECT_FALSE(_cutter->IsArmed());
}

TEST_F(TirggerCutterTest, APassCutsOnePerFramePushesPiecesApartAndReports) {
  Cuttable* a = Ingredient(Vector3(0, 0, 0));
  Cuttable* b = Ingredient(Vector3(0, 2, 0));
  Cuttable* c = Ingredient(Vector3(0, 4, 0));
  RunFrames(2);
  Arm({a, b, c}, 2.0f);
  RunFrames(1);  // the pass starts: the first target is cut this frame
  EXPECT_TRUE(_cutter->IsCutting());
  EXPECT_EQ(_callbacks, 0);
  // Targets b and c take one frame each, and the pass reports in the same frame as its last
  // target.
  RunFrames(2);
  ASSERT_EQ(_callbacks, 1);
  EXPECT_TRUE(_anyCut);
  // Three cuts with two pieces each. The event and the haptic tap still come once, since they
  // belong to the pass and not to the object.
  ASSERT_EQ(_pieces.size(), 6u);
  EXPECT_EQ(_onCutCount, 1);
  EXPECT_EQ(platform::Device::Get().HapticLightTapCount(), 1);
  // The blade's tilt is random, so directions are measured along the plane actually used and not
  // along z.
  const Vector3 n = _cutter->CutPlane().normal;
  for (std::size_t i = 0; i < _pieces.size(); ++i) {
    Cuttable* piece = _pieces[i].Get();
    ASSERT_NE(piece, nullptr);
    // Alternating directions along the normal, per cut object.
    const float along = Vector3::Dot(piece->CachedRigidbody()->Velocity(), n);
    // Pieces are listed cut by cut, so even indices are the first piece of a pair, pushed along
    // the normal, and odd ones the second.
    if (i % 2 == 0) {
      EXPECT_GT(along, 0.0f);
    } else {
      EXPECT_LT(along, 0.0f);
    }
    EXPECT_EQ(piece->GetTransform().Parent(), &_level->GetTransform());
  }
  EXPECT_FALSE(_cutter->IsCutting());
  EXPECT_TRUE(_cutter->Targets().empty());
}

TEST_F(TirggerCutterTest, UncutTargetsArePushedToTheirSideAndDestroyedOnesSkipped) {
  // The blade plane passes through the origin with a normal close to +z.
  Cuttable* front = Ingredient(Vector3(0, 0, 3));
  // With x = 0 the random tilt cannot change sides: at the largest tilt, z = 3 and z = -3 lie
  // about 2.94 in front of and behind the plane.
  Cuttable* back = Ingredient(Vector3(0, 2, -3));
  Cuttable* doomed = Ingredient(Vector3(0, 4, 3));
  RunFrames(2);
  Arm({front, back, doomed});
  RunFrames(1);
  // Only the first target has had its turn by now. The doomed one is third, so its handle is
  // already empty when the routine reaches it.
  platform::Destroy(&doomed->GetGameObject());
  RunFrames(3);
  ASSERT_EQ(_callbacks, 1);
  // The callback comes even when nothing was cut, but the event and the haptic tap do not.
  EXPECT_FALSE(_anyCut);
  EXPECT_TRUE(_pieces.empty());
  EXPECT_EQ(_onCutCount, 0);
  EXPECT_EQ(platform::Device::Get().HapticLightTapCount(), 0);
  EXPECT_GT(front->CachedRigidbody()->Velocity().z, 0.0f);
  EXPECT_LT(back->CachedRigidbody()->Velocity().z, 0.0f);
  EXPECT_TRUE(front->IsIntact());
}

TEST_F(TirggerCutterTest, DisarmDropsAStaleRequest) {
  Cuttable* a = Ingredient(Vector3(0, 0, 0));
  RunFrames(2);
  _cutter->Cut(1.0f, 0.0f, [this](bool, const std::vector<Cuttable*>&) { ++_callbacks; });
  _cutter->OnContactEnter(a->CachedCollider());
  _cutter->Disarm();
  EXPECT_FALSE(_cutter->IsArmed());
  EXPECT_TRUE(_cutter->Targets().empty());
  // Disarm cleared the flag that OnContactEnter had set, so this late stay report cannot start a
  // pass.
  _cutter->OnContactStay(a->CachedCollider());
  RunFrames(3);
  EXPECT_EQ(_callbacks, 0);
  EXPECT_TRUE(a->IsIntact());
}

TEST_F(TirggerCutterTest, ARequestDuringAPassOnlyRearmsAndEndsInAnEmptyPass) {
  Cuttable* a = Ingredient(Vector3(0, 0, 0));
  Cuttable* b = Ingredient(Vector3(0, 2, 0));
  Cuttable* late = Ingredient(Vector3(0, 4, 0));
  RunFrames(2);
  Arm({a, b});
  RunFrames(1);
  ASSERT_TRUE(_cutter->IsCutting());
  int lateCallbacks = 0;
  // This replaces the callback given in Arm before the pass could call it, which is why _callbacks
  // stays 0.
  _cutter->Cut(1.0f, 0.0f, [&](bool anyCut, const std::vector<Cuttable*>& pieces) {
    ++lateCallbacks;
    if (lateCallbacks == 2) {
      EXPECT_FALSE(anyCut);
      EXPECT_TRUE(pieces.empty());
    }
  });
  // `late` joins the member list, but the running pass cuts from its own copy. FinishPass then
  // clears the list, which leaves nothing for the pass that follows.
  _cutter->OnContactEnter(late->CachedCollider());
  _cutter->OnContactStay(late->CachedCollider());
  RunFrames(3);
  // The running pass called the callback stored last; the next frame ran an empty pass.
  EXPECT_EQ(lateCallbacks, 2);
  EXPECT_EQ(_callbacks, 0);
  EXPECT_TRUE(late->IsIntact());
  EXPECT_EQ(_onCutCount, 1);
}

TEST_F(TirggerCutterTest, TheArmedBoxCollectsThroughThePhysicsWorld) {
  platform::Handle<Cuttable> a = Ingredient(Vector3(0, 0, 0));
  RunFrames(2);
  _cutter->Cut(1.0f, 0.0f, [this](bool anyCut, const std::vector<Cuttable*>& pieces) {
    ++_callbacks;
    _anyCut = anyCut;
    for (Cuttable* piece : pieces) _pieces.emplace_back(piece);
  });
  // The number of frames until physics reports the contacts is not fixed, so the test waits for
  // the callback, up to a limit of 120.
  ASSERT_TRUE(RunUntil([this] { return _callbacks > 0; }, 120));
  EXPECT_TRUE(_anyCut);
  EXPECT_EQ(_pieces.size(), 2u);
  // The cut replaces the original object by its two pieces, hence the handle instead of a raw
  // pointer.
  EXPECT_FALSE(a.IsAlive());
}

}  // namespace
