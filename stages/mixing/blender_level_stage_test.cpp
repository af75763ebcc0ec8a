/*
 * Plays the blender stage inside a small test level, with presses sent through the player and time
 * advanced by RunFor. The fixture builds the stage template and its recipe step, BuildLevel turns
 * them into a level, and the tests then look the live stage up through Stage(). Templates and
 * steps therefore have to be complete before BuildLevel, and contents have to be in the blender
 * before the press that should count them. The cases cover the rise of the level, the threshold,
 * the penalty band, the pour into a glass and pieces that fall in while blending.
 */
#include "stages/mixing/blender_level_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/input_lock.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "stages/mixing/glass_level_stage.h"
#include "stages/pan/pan_controller.h"
#include "stages/serving/serving_test_level.h"
#include "ui/ingame_progress_bar.h"

namespace serving_test {
namespace {

constexpr float PI = 3.1415927f;

class BlenderStageTest : public ServingLevelTest {
 protected:
  // A blender whose liquid is a cylinder of volume 10 with levels up to 1, and a recipe step of
  // one preset: threshold 0.2, window from 2 s for 1 s of a 4 s bar, band [0.5, 0.7].
  BlenderLevelStage* AddBlenderTemplate(bool useBezier = false) {
    auto* stage = NewStageTemplate<BlenderLevelStage>("BlenderStage");
    GameObject* root = &stage->GetGameObject();
    GameObject* o = GameObject::Create("Blender", &root->GetTransform());
    // Stays inactive until the liquid, the trigger handlers and the controller are in place, and
    // is switched on once they are.
    o->SetActive(false);
    auto* blender = o->AddComponent<Blender>();
    FillUtensil(blender, "Blender");
    GameObject* volume = GameObject::Create("VolumeTrigger", &o->GetTransform());
    volume->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    blender->liquidTriggerHandler = volume->AddComponent<TriggerHandler>();
    GameObject* liquidObject = GameObject::Create("Liquid", &o->GetTransform());
    auto* liquid = liquidObject->AddComponent<LiquidController>();
    liquid->cylinderRadius = 1.0f;
    // With radius 1 the volume is PI x 1 x 10 / PI = 10, which keeps the expected levels round:
    // contents counted as 6 fill 0.6.
    liquid->cylinderHeight = 10.0f / PI;
    liquid->maxFillAmount = {0.0f, 1.0f};
    liquid->cylinderTransform = &liquidObject->GetTransform();
    liquid->rotateTransform = Child(liquidObject, "Surface", {});
    GameObject* inLiquid = GameObject::Create("LiquidTrigger", &liquidObject->GetTransform());
    inLiquid->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    liquid->liquidTriggerHandler = inLiquid->AddComponent<TriggerHandler>();
    blender->liquidController = liquid;
    blender->unloadingLiquidDropDelay = 0.1f;
    blender->correctSpaceMin = Child(o, "BandLow", {});
    blender->correctSpaceMax = Child(o, "BandHigh", {});
    // On the same object as the Blender, because the controller finds its blender, and the stage
    // its controller, with GetComponent.
    o->AddComponent<BlenderController>();
    blender->animationEventController = o->AddComponent<AnimationEventController>();
    o->SetActive(true);
    GameObject* bar = GameObject::Create("Bar", &root->GetTransform());
    stage->ingameProgressBar = bar->AddComponent<IngameProgressBar>();
    stage->blender = blender;
    stage->blenderTransform = Child(root, "BlenderHome", {});
    stage->additionalTranslateTransform = Child(root, "BlenderWaypoint", {0, 8, 0});
    stage->translateSettings.duration = 0.5f;
    stage->useBezier = useBezier;
    return stage;
  }
  // The step is returned so that a test can change its preset before BuildLevel. With a single
  // preset the stage's random pick has one possible result.
  BlenderRecipeStage* AddBlenderStep(float penalty = 0.25f) {
    auto* step = AddRecipeStage<BlenderRecipeStage>();
    step->misconductPenalty = penalty;
    ReleaseInTimeEventDesc desc;
    // On a 4 s bar this asks for more than 0.8 s of holding, summed over the presses.
    desc.minThreshold = 0.2f;
    desc.correctTimeDelay = 2.0f;
    desc.correctTimeDuration = 1.0f;
    desc.generalDuration = 4.0f;
    desc.correctSpaceFactor = {0.5f, 0.7f};
    step->releaseInTimeEvents.releaseInTimeEventsPresets = {desc};
    return step;
  }
  // A loose piece of the given bounds volume and colour.
  platform::Collider* Piece(float volume, platform::Color color = {1, 0, 0, 1}) {
    GameObject* o = GameObject::Create("Piece");
    o->SetActive(false);
    auto mesh = platform::Mesh::Create("Unit");
    mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    mesh->RecalculateBounds();
    o->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    o->AddComponent<platform::MeshRenderer>();
    // The mesh is a unit cube, so stretching one axis by the volume gives bounds of exactly that
    // volume.
    o->GetTransform().SetLocalScale({1.0f, 1.0f, volume});
    auto* box = o->AddComponent<platform::BoxCollider>();
    o->AddComponent<Rigidbody>()->SetUseGravity(false);
    o->AddComponent<Cuttable>()->liquidColor = color;
    o->SetActive(true);
    Food().emplace_back(o->GetComponent<Rigidbody>());
    return box;
  }
  BlenderLevelStage* Stage() const { return StageOf<BlenderLevelStage>(); }
  Blender* TheBlender() const { return Stage()->Blender(); }
  LiquidController* Liquid() const { return TheBlender()->LiquidController(); }
  // Contents of volume 4 (IngredientsVolume 6): the level rises to 0.6.
  void StartWithContents() {
    TheBlender()->liquidTriggerHandler.Get()->OnContactEnter(Piece(4.0f));
    level->StartLevel();
    ASSERT_EQ(Stage()->CurrentState().Value(), LevelBehaviourState::Started);
  }
  // Goes through the player, so it reaches the blender only while the stage has its controller
  // registered. BlenderController itself ignores the position.
  void Press() { player->OnPointerDown({100, 100, 0}); }
  void Release() { player->OnPointerUp({100, 100, 0}); }
  void Hold(float seconds) {
    Press();
    RunFor(seconds);
    Release();
  }
};

TEST_F(BlenderStageTest, TheLevelRisesWithHeldTimeTowardTheContentsVolume) {
  AddBlenderTemplate();
  // The presses add up to 2.5 s of a 4 s bar, or 0.625. The raised threshold keeps the releases in
  // between from completing the stage and closing input.
  AddBlenderStep()->releaseInTimeEvents.releaseInTimeEventsPresets[0].minThreshold = 0.99f;
  BuildLevel();
  StartWithContents();
  EXPECT_FLOAT_EQ(TheBlender()->IngredientsVolume(), 6.0f);
  EXPECT_TRUE(Liquid()->IsActive());
  ASSERT_EQ(player->Interactables().size(), 1u);
  struct Step {
    float hold;
    float level;
  };
  // resultFill 0.6 x min(t / 2, 1), t summed over the presses.
  const Step steps[] = {{1.0f, 0.3f}, {0.5f, 0.45f}, {1.0f, 0.6f}};
  float held = 0.0f;
  for (const Step& s : steps) {
    Press();
    RunFor(s.hold);
    held += s.hold;
    EXPECT_NEAR(Liquid()->FillAmount(), s.level, 0.01f) << held;
    EXPECT_NEAR(Stage()->Controller()->ReleaseInTimeEvent().Timer(), held, 0.02f);
    // The stage copies the event's curved progress through its subscription, so the two must agree
    // after each press.
    EXPECT_NEAR(Stage()->StageProgress().Value(),
                Stage()->Controller()->ReleaseInTimeEvent().RelativeCurvedProgress().Value(),
                1e-6f);
    Release();
  }
  EXPECT_EQ(Stage()->CurrentState().Value(), LevelBehaviourState::Started);  // never completed
}

TEST_F(BlenderStageTest, AReleaseBeforeTheThresholdCompletesNothingAndTheNextPressGoesOn) {
  AddBlenderTemplate();
  AddBlenderStep();
  BuildLevel();
  StartWithContents();
  int completed = 0;
  // Added after the start, beside the stage's own listener. Both are dropped by the controller
  // after the raise.
  Stage()->Controller()->OnBlendComplete().Add([&] { ++completed; });
  Hold(0.5f);  // 0.5 / 4 of the bar: below 0.2
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(TheBlender()->IsBlending());
  EXPECT_EQ(Stage()->CurrentState().Value(), LevelBehaviourState::Started);
  Hold(0.5f);  // 1 s in all: past it
  EXPECT_EQ(completed, 1);
  // Completion unregisters the controller, so further presses have no target.
  EXPECT_TRUE(player->Interactables().empty());
  // The level went on: this was the last stage.
  EXPECT_NE(level->CurrentState().Value(), Level::State::GamePlay);
  EXPECT_NEAR(level->LevelResult(), 0.75f, 1e-5f);  // 0.3 lies below the band
}

// If the first hold kept running beside the second, the second half second would count twice and
// the timer would read 1.5 instead of 1.
TEST_F(BlenderStageTest, ASecondPressWithoutAReleaseEndsTheRunningHoldFirst) {
  AddBlenderTemplate();
  AddBlenderStep()->releaseInTimeEvents.releaseInTimeEventsPresets[0].minThreshold = 0.99f;
  BuildLevel();
  StartWithContents();
  Press();
  RunFor(0.5f);
  Press();  // the up was lost
  EXPECT_TRUE(TheBlender()->IsBlending());
  RunFor(0.5f);
  // One hold advanced the event, not two.
  EXPECT_NEAR(Stage()->Controller()->ReleaseInTimeEvent().Timer(), 1.0f, 0.02f);
  Release();
  EXPECT_FALSE(TheBlender()->IsBlending());
  // Time without a hold must leave the timer where the release left it.
  RunFor(0.5f);
  EXPECT_NEAR(Stage()->Controller()->ReleaseInTimeEvent().Timer(), 1.0f, 0.02f);
}

struct BandCase {
  const char* why;
  float contents;  // bounds volume in the blender (x 1.5 over a cylinder of 10)
  MinMaxFloat band;
  float hold;
  // The level starts with a result of 1; a miss costs the step's default penalty of 0.25 and
  // leaves 0.75.
  float expectedResult;
};

class BlenderBandTest : public BlenderStageTest, public ::testing::WithParamInterface<BandCase> {};

// The holds used here, 1 s and 2.5 s, both pass the threshold, so the stage completes in each case
// and only the level decides the result.
TEST_P(BlenderBandTest, ALevelOutsideTheBandCostsThePenalty) {
  const BandCase& c = GetParam();
  AddBlenderTemplate();
  AddBlenderStep()->releaseInTimeEvents.releaseInTimeEventsPresets[0].correctSpaceFactor = c.band;
  BuildLevel();
  // The controller fixes the reachable level at the press, so the piece has to be in before Hold.
  TheBlender()->liquidTriggerHandler.Get()->OnContactEnter(Piece(c.contents));
  level->StartLevel();
  Hold(c.hold);
  EXPECT_NE(level->CurrentState().Value(), Level::State::GamePlay) << c.why;
  EXPECT_NEAR(level->LevelResult(), c.expectedResult, 1e-5f) << c.why;
}

// Level = contents x 1.5 / 10, capped at 1, times the held share of the 2 s delay. Contents of 4
// give 0.6 when held for 2.5 s but 0.3 after 1 s; contents of 6 give 0.9; contents of 10 would
// give 1.5 and are capped.
INSTANTIATE_TEST_SUITE_P(
    Levels, BlenderBandTest,
    ::testing::Values(
        BandCase{"0.3 below the band", 4.0f, {0.5f, 0.7f}, 1.0f, 0.75f},
        BandCase{"0.6 inside", 4.0f, {0.5f, 0.7f}, 2.5f, 1.0f},
        BandCase{"0.6 exactly on the band's top counts as inside", 4.0f, {0.5f, 0.6f}, 2.5f, 1.0f},
        BandCase{"0.9 above the band", 6.0f, {0.5f, 0.7f}, 2.5f, 0.75f},
        BandCase{"the cylinder caps the level at 1", 10.0f, {0.5f, 0.7f}, 2.5f, 0.75f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Takes the current tilt, the start angle and the end angle: 43.5 on the way from 0 to 87 is half,
// and a tilt before the start counts as 0.
TEST(BlenderPourTest, ThePourFollowsTheTiltAndAStartPastItsEndIsFull) {
  EXPECT_FLOAT_EQ(Blender::PourProgress(43.5f, 0.0f, 87.0f), 0.5f);
  EXPECT_FLOAT_EQ(Blender::PourProgress(-5.0f, 0.0f, 87.0f), 0.0f);
  // A pour that starts at or past its end angle is full, never a division by zero.
  EXPECT_FLOAT_EQ(Blender::PourProgress(95.0f, 90.0f, 87.0f), 1.0f);
  EXPECT_FLOAT_EQ(Blender::PourProgress(87.0f, 87.0f, 87.0f), 1.0f);
}

// The parameter is the stage's useBezier: false for the straight trip, true for the curved one.
class BlenderPourTripTest : public BlenderStageTest, public ::testing::WithParamInterface<bool> {
 protected:
  GlassLevelStage* AddGlassTemplate() {
    auto* stage = NewStageTemplate<GlassLevelStage>("GlassStage");
    GameObject* root = &stage->GetGameObject();
    GameObject* o = GameObject::Create("Glass", &root->GetTransform());
    auto* glass = o->AddComponent<Glass>();
    FillUtensil(glass, "Glass");
    auto* tween = o->AddComponent<MTweens::MTweenPosition>();
    tween->duration = 0.3f;
    auto* animation = o->AddComponent<MTweens::MTweenAnimation>();
    // The animation plays the very tween named as eventTween below, which is what the glass needs
    // for its unload to end on that tween.
    animation->AddTween(tween, 0.0f);
    glass->unloadAnimation = animation;
    glass->eventTween = tween;
    GameObject* liquidObject = GameObject::Create("GlassLiquid", &o->GetTransform());
    auto* liquid = liquidObject->AddComponent<LiquidController>();
    // Differs from the blender's maximum of 1, so the test can tell a transferred share from a
    // copied level: half of 0.8 is 0.4, while the blender itself stands at 0.3.
    liquid->maxFillAmount = {0.0f, 0.8f};
    liquid->rotateTransform = Child(liquidObject, "GlassSurface", {});
    liquid->cylinderHeight = 1.0f;
    auto* shown = liquidObject->AddComponent<platform::MeshRenderer>();
    (void)shown;
    glass->liquidController = liquid;
    stage->glass = glass;
    stage->glassTransform = Child(root, "GlassHome", {});
    stage->translateSettings.duration = 0.3f;
    stage->levelStageDuration = 30.0f;  // stays current while the test looks
    return stage;
  }
};

TEST_P(BlenderPourTripTest, TheBlenderPoursItsColourIntoTheGlassAndOneMoveFollows) {
  const bool curved = GetParam();
  AddBlenderTemplate(curved);
  AddGlassTemplate();
  AddBlenderStep();
  AddRecipeStage<GlassRecipeStage>();
  BuildLevel();
  Blender* blender = TheBlender();
  blender->removeOffset = {0, 3, 0};
  blender->removeTranslateSettings.duration = 0.2f;
  // Taken after BuildLevel and before the trip, as the pose a curved trip has to return to.
  const Vector3 home = blender->GetTransform().Position();
  auto* glassStage = StageOf<GlassLevelStage>();
  LiquidController* glassLiquid = glassStage->Glass()->LiquidController();
  blender->liquidTriggerHandler.Get()->OnContactEnter(Piece(4.0f));
  level->StartLevel();
  // This piece goes to the liquid's own trigger, not the blender's, and has a colour unlike the
  // default red, so the tint check below compares against a distinct colour.
  Liquid()->liquidTriggerHandler.Get()->OnContactEnter(Piece(1.0f, {0.2f, 0.8f, 0.4f, 1.0f}));
  Hold(1.0f);  // level 0.3 against the reference 0.6: the glass fills to half of 0.8
  ASSERT_EQ(Stage()->CurrentState().Value(), LevelBehaviourState::Finishing);
  // The tilt must wait for the pouring state; before that the blender is still on its way to the
  // glass.
  ASSERT_TRUE(RunUntilTrue(
      [&] { return blender->CurrentContainerState() == TablewareContainerState::Unloading; },
      2.0f));
  // The tip-over, as the blender's animation would play it.
  platform::Transform* jar = Liquid()->cylinderTransform.Get();
  // Sixty steps of 1.6 degrees, one per frame, end at 96 degrees, so the pour is seen at many
  // angles and not just at its end.
  for (int i = 1; i <= 60; ++i) {
    jar->SetRotation(
        platform::Quaternion::AngleAxis(1.6f * static_cast<float>(i), Vector3::Forward));
    RunFrames(1);
  }
  // Longer than the 0.1 s unloadingLiquidDropDelay set on the template, so the delayed part of the
  // pour is over before the glass is measured.
  RunFor(0.3f);
  EXPECT_NEAR(glassLiquid->FillAmount(), 0.4f, 1e-4f);
  platform::MaterialPropertyBlock block;
  glassLiquid->GetGameObject().GetComponent<platform::MeshRenderer>()->GetPropertyBlock(block);
  EXPECT_TRUE(platform::Color::ApproxEqual(block.GetColor(LiquidController::TINT_COLOR),
                                           Liquid()->LiquidColor()));
  EXPECT_EQ(glassStage->CurrentState().Value(), LevelBehaviourState::Started);
  // Set upright and ended by hand: the fixture gives the blender no animation that would fire the
  // finish event.
  jar->SetRotation(platform::Quaternion::Identity);
  blender->animationEventController.Get()->FireEvent(Blender::UNLOAD_FINISH_EVENT);
  ASSERT_TRUE(RunUntilTrue([&] { return !blender->IsMoving(); }, 3.0f));
  if (curved) {
    EXPECT_TRUE(Vector3::ApproxEqual(blender->GetTransform().Position(), home));
  } else {
    // Lifted off the glass by its remove offset, not sent home.
    EXPECT_GT(blender->GetTransform().Position().y, 2.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(StraightAndCurved, BlenderPourTripTest, ::testing::Bool());

// The next stage offers no container to pour into, so the finish calls back without a trip: the
// blender stays put and only its liquid is switched off.
TEST_F(BlenderStageTest, ANextStageWithoutUtensilFinishesAtOnce) {
  AddBlenderTemplate();
  AddScriptedTemplate(false);
  AddBlenderStep();
  AddRecipeStage<ScriptedRecipeStage>();
  BuildLevel();
  StartWithContents();
  // A quarter of the bar, past the threshold of 0.2, so the release completes the blend.
  Hold(1.0f);
  EXPECT_EQ(Stage()->CurrentState().Value(), LevelBehaviourState::Finished);
  EXPECT_FALSE(TheBlender()->IsMoving());
  EXPECT_FALSE(Liquid()->IsActive());
}

TEST_F(BlenderStageTest, PiecesFallingIntoTheLiquidWhileBlendingShrinkAway) {
  AddBlenderTemplate();
  // Keeps the stage in place whatever the release does, so only the blending acts on the pieces.
  AddBlenderStep()->releaseInTimeEvents.releaseInTimeEventsPresets[0].minThreshold = 0.99f;
  BuildLevel();
  StartWithContents();
  platform::Collider* before = Piece(1.0f);
  Liquid()->liquidTriggerHandler.Get()->OnContactEnter(before);  // in before the blend
  Press();
  platform::Collider* during = Piece(1.0f);
  Liquid()->liquidTriggerHandler.Get()->OnContactEnter(during);
  // One of the two objects is destroyed during the run. Handles can be asked whether their object
  // still lives, where a raw pointer would dangle.
  platform::Handle<GameObject> gone(&during->GetGameObject());
  platform::Handle<GameObject> kept(&before->GetGameObject());
  // Checked right after the contact, while the piece still exists; 0.7 s later it has to be gone,
  // and the piece that entered before the press has to remain.
  ASSERT_NE(gone.Get()->GetTransform().Find("Mesh"), nullptr);
  RunFor(0.7f);
  EXPECT_FALSE(gone.IsAlive());
  EXPECT_TRUE(kept.IsAlive());
  Release();
}

}  // namespace
}  // namespace serving_test
