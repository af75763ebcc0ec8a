/*
 * Tests the liquid's mixing, easing, filling, pouring and listener clean-up on a small vessel
 * built in code. Contacts are fed to the trigger handler by hand and the tilt is set directly on
 * the cylinder, so no test waits for pieces to fall. Colours are read either as the target,
 * through LiquidColor, or as shown, through the renderer's property block; the two differ while
 * the liquid eases.
 */
#include "stages/mixing/liquid_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

// The vessel stays inactive until every handle is wired, so that OnCreate sees the finished
// set-up. It needs the trigger handler, for one, to switch its object off.
class LiquidTest : public platform::EngineFixture {
 protected:
  LiquidTest() {
    GameObject* vessel = GameObject::Create("Vessel");
    vessel->SetActive(false);
    liquid = vessel->AddComponent<LiquidController>();
    renderer = vessel->AddComponent<platform::MeshRenderer>();
    GameObject* trigger = GameObject::Create("LiquidTrigger", &vessel->GetTransform());
    trigger->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    liquid->liquidTriggerHandler = trigger->AddComponent<TriggerHandler>();
    GameObject* cylinder = GameObject::Create("Cylinder", &vessel->GetTransform());
    liquid->cylinderTransform = &cylinder->GetTransform();
    liquid->rotateTransform =
        &GameObject::Create("Surface", &vessel->GetTransform())->GetTransform();
    GameObject* body = GameObject::Create("Body", &vessel->GetTransform());
    wobble = body->AddComponent<Wobble>();
    liquid->wobbles = {wobble};
    liquid->cylinderHeight = 1.0f;
    liquid->cylinderRadius = 0.5f;
    liquid->maxFillAmount = {0.0f, 0.9f};
    liquid->defaultColor = Color(1, 1, 1, 1);
    liquid->defaultTransparency = 0.5f;
    vessel->SetActive(true);
  }
  // A loose piece whose bounds volume is `volume`.
  platform::Collider* Piece(float volume, Color color, float transparency, bool kinematic = false) {
    GameObject* o = GameObject::Create("Piece");
    o->SetActive(false);
    auto mesh = platform::Mesh::Create("Unit");
    // Two opposite corners are enough for unit bounds; scaling z by the volume then makes them 1 x
    // 1 x volume. The piece is also inactive while being built, so its colour and mesh are in
    // place when it wakes.
    mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    mesh->RecalculateBounds();
    o->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    o->GetTransform().SetLocalScale({1.0f, 1.0f, volume});
    auto* box = o->AddComponent<platform::BoxCollider>();
    auto* rb = o->AddComponent<platform::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetIsKinematic(kinematic);
    auto* c = o->AddComponent<Cuttable>();
    c->liquidColor = color;
    c->liquidTransparency = transparency;
    o->SetActive(true);
    return box;
  }
  // Raises the handler's contact directly, which works even while the trigger object is switched
  // off.
  void In(platform::Collider* c) { liquid->liquidTriggerHandler.Get()->OnContactEnter(c); }
  void Out(platform::Collider* c) { liquid->liquidTriggerHandler.Get()->OnContactExit(c); }
  // Turns just the cylinder, not the vessel, about the forward axis.
  void Tilt(float degrees) {
    liquid->cylinderTransform.Get()->SetRotation(Quaternion::AngleAxis(degrees, Vector3::Forward));
  }
  // Reads what the renderer was last given, not the liquid's own idea of its colour.
  Color Shown() const {
    platform::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    return block.GetColor(LiquidController::TINT_COLOR);
  }

  LiquidController* liquid = nullptr;
  platform::MeshRenderer* renderer = nullptr;
  Wobble* wobble = nullptr;
};

TEST_F(LiquidTest, PiecesMixTheirColoursByVolumeAndTheMixRemembersLeavers) {
  EXPECT_FALSE(liquid->liquidTriggerHandler.Get()->GetGameObject().ActiveSelf());
  EXPECT_NEAR(liquid->CylinderVolume(), 3.1415927f * 0.25f, 1e-6f);
  liquid->Activate();
  EXPECT_TRUE(liquid->liquidTriggerHandler.Get()->GetGameObject().ActiveSelf());
  int entered = 0;
  auto sub = liquid->OnCuttableEnter().Subscribe([&](Cuttable*) { ++entered; });
  platform::Collider* red = Piece(1.0f, Color(1, 0, 0, 1), 0.2f);
  platform::Collider* blue = Piece(3.0f, Color(0, 0, 1, 0), 0.6f);
  In(red);
  In(blue);
  In(blue);                                        // counted once
  In(Piece(5.0f, Color(0, 1, 0, 1), 1.0f, true));  // kinematic: ignored
  EXPECT_EQ(entered, 2);
  EXPECT_FLOAT_EQ(liquid->IngredientsVolume(), 4.0f);
  const Color mix = liquid->LiquidColor();
  // A quarter of the volume is red and three quarters blue. Blue has alpha 0, so the alpha mixes
  // to 0.25 as well.
  EXPECT_TRUE(Color::ApproxEqual(mix, Color(0.25f, 0.0f, 0.75f, 0.25f)));
  EXPECT_FLOAT_EQ(liquid->LiquidTransparency(), 0.5f);  // 0.25 x 0.2 + 0.75 x 0.6
  // Leaving shortens the list to one piece while the mixed colour stays as it was.
  Out(red);
  EXPECT_EQ(liquid->Cuttables().size(), 1u);
  EXPECT_TRUE(Color::ApproxEqual(liquid->LiquidColor(), mix));
}

TEST_F(LiquidTest, TheShownColourEasesOnlyWhileActiveAndJumpsWithFullDamping) {
  // No trigger listener exists before Activate, so the contact goes nowhere and the default white
  // remains the target.
  In(Piece(1.0f, Color(1, 0, 0, 1), 0.0f));  // inactive: not counted
  EXPECT_TRUE(Color::ApproxEqual(liquid->LiquidColor(), Color(1, 1, 1, 1)));
  liquid->Activate();
  In(Piece(1.0f, Color(1, 0, 0, 1), 0.0f));
  liquid->changeColorDamping = 6.0f;
  // One frame at damping 6 moves a tenth of the way from white to red, so green drops to about
  // 0.9: no longer the start, not yet the target.
  RunFrames(1);
  const Color half = Shown();
  EXPECT_GT(half.g, 0.0f);
  EXPECT_LT(half.g, 1.0f);
  liquid->changeColorDamping = 60.0f;  // x 1/60 s = one whole step
  RunFrames(1);
  EXPECT_TRUE(Color::ApproxEqual(Shown(), Color(1, 0, 0, 1)));
  liquid->Deactivate();
  // Written after Deactivate on purpose; on an active liquid the next Tick would overwrite it.
  liquid->SetColor(Color(0, 1, 0, 1));
  RunFrames(2);
  EXPECT_TRUE(Color::ApproxEqual(Shown(), Color(0, 1, 0, 1)));  // nothing eases it back
}

TEST_F(LiquidTest, FillIsClampedAndReachesTheWobbles) {
  // The fixture's range is 0 to 0.9, so both ends of the clamp are tried.
  liquid->SetFillAmount(2.0f);
  EXPECT_FLOAT_EQ(liquid->FillAmount(), 0.9f);
  EXPECT_FLOAT_EQ(wobble->FillAmount(), 0.9f);
  liquid->SetFillAmount(-1.0f);
  EXPECT_FLOAT_EQ(liquid->FillAmount(), 0.0f);
}

TEST_F(LiquidTest, APourStartsOnceWhenTheLipDropsBelowTheSurfaceAndFinishesAtTheUnloadedAngle) {
  liquid->SetFillAmount(0.5f);
  int starts = 0, finishes = 0;
  auto s = liquid->OnUnloadStart().Subscribe([&] { ++starts; });
  auto f = liquid->OnUnloadFinish().Subscribe([&] { ++finishes; });
  struct Step {
    float tilt;
    int starts, finishes;
  };
  // Half full, radius 0.5, height 1: the lip reaches the surface at 45 degrees.
  const Step steps[] = {{0, 0, 0},  {30, 0, 0}, {60, 1, 0}, {20, 1, 0},
                        {70, 1, 0}, {90, 1, 1}, {95, 1, 1}};
  // The steps cover each rule in turn. 30 degrees is too little to pour and 60 starts it; 20 and
  // 70 must not start it again. 70 is still under the unloaded angle of 87, 90 passes it, and 95
  // must not finish it twice.
  for (const Step& step : steps) {
    Tilt(step.tilt);
    RunFrames(1);
    EXPECT_EQ(starts, step.starts) << step.tilt;
    EXPECT_EQ(finishes, step.finishes) << step.tilt;
  }
  EXPECT_NEAR(liquid->RotateAngle(), 95.0f, 0.01f);
  EXPECT_FALSE(wobble->GetGameObject().ActiveSelf());  // the poured-out liquid is hidden
}

TEST_F(LiquidTest, AnUprightVesselFilledAboveItsHeightPoursWithoutABrokenRotation) {
  // The range is widened first, or the fill of 1.5 would be clamped to 0.9. With the vessel
  // upright the lip is at height 1, below the surface at 1.5, so the pour starts with no tilt to
  // take an axis from.
  liquid->maxFillAmount = {0.0f, 2.0f};
  liquid->SetFillAmount(1.5f);
  int starts = 0;
  auto s = liquid->OnUnloadStart().Subscribe([&] { ++starts; });
  RunFrames(1);
  EXPECT_EQ(starts, 1);
  const Quaternion r = liquid->rotateTransform.Get()->Rotation();
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w));
  // A unit length rules out a zero quaternion, which would pass the finite test alone.
  EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(liquid->RotateAngle(), 0.0f);
}

TEST_F(LiquidTest, TheSurfaceFollowsTheFillLevelWhileUpright) {
  liquid->SetFillAmount(0.4f);
  RunFrames(1);
  // The cylinder stands at the origin, so the surface height equals the fill.
  EXPECT_TRUE(Vector3::ApproxEqual(liquid->rotateTransform.Get()->Position(), {0, 0.4f, 0}));
  EXPECT_NEAR(wobble->FillAmount(), 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(wobble->PropertyBlock().GetFloat(Wobble::FILL_AMOUNT), -0.4f);
}

TEST_F(LiquidTest, ParticleColoursAreAlwaysOpaque) {
  GameObject* effect = GameObject::Create("Flow");
  auto* particles = effect->AddComponent<platform::ParticleSystem>();
  auto* r = effect->AddComponent<platform::MeshRenderer>();
  // The alpha of 0.1 passed in must be replaced by 1, while the transparency of 0.3 arrives
  // unchanged in its own property.
  LiquidController::SetParticleColor(particles, Color(0.2f, 0.4f, 0.6f, 0.1f), 0.3f);
  platform::MaterialPropertyBlock block;
  r->GetPropertyBlock(block);
  EXPECT_TRUE(Color::ApproxEqual(block.GetColor(LiquidController::TINT_COLOR),
                                 Color(0.2f, 0.4f, 0.6f, 1.0f)));
  EXPECT_FLOAT_EQ(block.GetFloat(LiquidController::TRANSPARENCY), 0.3f);
}

TEST_F(LiquidTest, ClassWideListenersEndWithTheLiquid) {
  // The event belongs to the class and not to this liquid, so the test compares with the count
  // from before.
  const int before = Cuttable::OnRemoveEvent().Count();
  liquid->Activate();
  EXPECT_EQ(Cuttable::OnRemoveEvent().Count(), before + 1);
  liquid->Deactivate();
  EXPECT_EQ(Cuttable::OnRemoveEvent().Count(), before);
  liquid->Activate();
  // Destroyed while still active, so OnRemove and not Deactivate has to drop the listeners.
  platform::Destroy(&liquid->GetGameObject());
  RunFrames(1);
  EXPECT_EQ(Cuttable::OnRemoveEvent().Count(), before);
  EXPECT_EQ(Cuttable::OnCreateEvent().Count(), 0);
  // Removing a piece raises the class-wide event once more; a listener left behind would now run
  // on a destroyed liquid.
  platform::Destroy(&Piece(1.0f, Color(1, 0, 0, 1), 0.0f)->GetGameObject());
  RunFrames(1);  // no listener of a dead liquid runs
}

}  // namespace
