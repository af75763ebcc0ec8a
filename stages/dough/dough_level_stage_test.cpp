/*
 * Tests the dough stage inside a running level, and the pan on its own. The helpers build a pan
 * with its pie, dough surface and trigger out of plain objects. DoughTest registers templates for
 * a level of two stages and runs it until pouring has started, while PanTest needs just the pan.
 * The tests then advance simulated time and check states, positions, parents and colliders.
 * Gravity is zero in both fixtures, so loose bodies do not fall while time runs.
 */
#include "stages/dough/dough_level_stage.h"

#include <gtest/gtest.h>

#include "cutting/cuttable.h"
#include "foundation/util/contact_handlers.h"
#include "game/camera_controller.h"
#include "game/kitchen_test_support.h"
#include "game/level_manager.h"
#include "game/mover.h"
#include "game/player_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/template_registry.h"
#include "stages/dough/baker.h"
#include "stages/dough/dough_bag.h"
#include "stages/dough/dough_container.h"
#include "stages/dough/dough_drop.h"
#include "stages/dough/dough_recipe_stage.h"
#include "stages/dough/grid_generator.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// The pan object sits on this layer index. DoughTest gives the index the name "CakePan", which
// must stay equal to the resultLayer of the drop template or the drops will not find their layer.
constexpr int CAKE_PAN = 29;

// The position is local to the parent. With a null parent the object is a root, so the position is
// then a world position.
GameObject* Child(GameObject* parent, const char* name, const Vector3& at) {
  GameObject* o = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
  o->GetTransform().SetLocalPosition(at);
  return o;
}

TriggerHandler* Trigger(GameObject* parent, const Vector3& size) {
  GameObject* o = Child(parent, "Detect", Vector3(0, 0.5f, 0));
  auto* box = o->AddComponent<platform::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  auto* handler = o->AddComponent<TriggerHandler>();
  // The trigger starts inactive. The PreparePie test checks that it is inactive right after the
  // call and again once the window has closed.
  o->SetActive(false);
  return handler;
}

// A cake pan (with its pie and dough surface) under `parent`.
DoughContainer* BuildPan(GameObject* parent) {
  GameObject* panObject = Child(parent, "Pan", Vector3::Zero);
  panObject->SetLayer(CAKE_PAN);
  panObject->AddComponent<platform::BoxCollider>()->SetSize(Vector3(3, 0.2f, 3));
  auto* body = panObject->AddComponent<platform::Rigidbody>();
  // Pan and pie are kinematic, so contacts cannot push them away from the positions that the tests
  // compare.
  body->SetIsKinematic(true);
  auto* pan = panObject->AddComponent<DoughContainer>();
  pan->defaultTransform = &panObject->GetTransform();
  pan->unloadTransform = &Child(panObject, "Unload", Vector3(0, 0, -1))->GetTransform();
  pan->detectObjectsTriggerHandler = Trigger(panObject, Vector3(3, 1, 3));
  GameObject* pieObject = Child(panObject, "Pie", Vector3(0, 0.2f, 0));
  pieObject->AddComponent<platform::BoxCollider>()->SetSize(Vector3(2, 0.2f, 2));
  pieObject->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
  pieObject->AddComponent<Cuttable>()->ingredientType = IngredientType::Pie;
  pan->pie = pieObject->GetComponent<Cuttable>();
  pan->_gridGenerator =
      Child(panObject, "Dough", Vector3(0, 0.15f, 0))->AddComponent<GridGenerator>();
  // The flight test depends on this value: it looks at the pie after 0.5 s, half way, and after
  // 1.1 s, when it must have landed.
  pan->moveOutPieDuration = 1.0f;
  return pan;
}

class DoughTest : public platform::EngineFixture {
 protected:
  DoughTest() {
    platform::PhysicsWorld::Get();
    platform::Physics::SetGravity(Vector3::Zero);
    platform::LayerMask::SetLayerName(CAKE_PAN, "CakePan");
    _player = GameObject::Create("Player")->AddComponent<PlayerController>();
    _rig = GameObject::Create("CameraRig")->AddComponent<CameraController>();
  }

  // A level: the dough stage, then an oven (or a stage without a utensil).
  void StartLevel(bool ovenNext, bool useBezier, int drops) {
    auto root = GameObject::CreateTemplate("DoughStage");
    auto* stage = root->AddComponent<DoughLevelStage>();
    stage->doughContainer = BuildPan(root.get());
    stage->SetTablewareContainer(stage->doughContainer.Get());
    stage->doughTransform = &Child(root.get(), "PanHome", Vector3::Zero)->GetTransform();
    stage->additionalTranslateTransform =
        &Child(root.get(), "Via", Vector3(3, 3, 0))->GetTransform();
    stage->useBezier = useBezier;
    stage->translateSettings.duration = 0.3f;
    GameObject* bagObject = Child(root.get(), "Bag", Vector3(0, 3, -3));
    bagObject->AddComponent<Mover>();
    auto* bag = bagObject->AddComponent<DoughBag>();
    bag->dropsTransform = &bagObject->GetTransform();
    bag->finishBagTransform = &Child(root.get(), "BagAtPan", Vector3(0, 3, 0))->GetTransform();
    bag->showBagMoveVelocity = 30.0f;
    _dropTemplate = GameObject::CreateTemplate("Drop");
    _dropTemplate->AddComponent<DoughDrop>()->resultLayer = "CakePan";
    bag->dropTemplate = _dropTemplate->GetComponent<DoughDrop>();
    stage->doughBag = bag;
    auto levelRoot = GameObject::CreateTemplate("Level");
    auto* level = levelRoot->AddComponent<Level>();
    level->stageTemplates.emplace_back(stage);

    auto nextRoot = GameObject::CreateTemplate("OvenStage");
    auto* next = nextRoot->AddComponent<kitchen_test::TestStage>();
    next->type = LevelStageType::Baker;
    next->autoStart = false;
    if (ovenNext) {
      GameObject* ovenObject = Child(nextRoot.get(), "Oven", Vector3::Zero);
      auto* oven = ovenObject->AddComponent<Baker>();
      oven->unloadContainerTransform =
          &Child(ovenObject, "Door", Vector3(0, 1, -2))->GetTransform();
      oven->bakeTransform = &Child(ovenObject, "Inside", Vector3(0, 1, 0))->GetTransform();
      oven->bakeTranslateSettings.duration = 0.2f;
      next->SetTablewareContainer(oven);
    }
    level->stageTemplates.emplace_back(next);
    // Moving the owner does not move the object it owns, so the stage pointers already stored in
    // the level's stageTemplates stay valid.
    platform::TemplateRegistry::Add("DoughStage", std::move(root));
    platform::TemplateRegistry::Add("OvenStage", std::move(nextRoot));
    platform::TemplateRegistry::Add("Level", std::move(levelRoot));

    auto dough = std::make_unique<DoughRecipeStage>();
    dough->dropsCount = drops;
    // The recipe's stages go in the same order as the level's stage templates: dough first, then
    // baker.
    _recipe.stages.push_back(std::move(dough));
    _recipe.stages.push_back(
        std::make_unique<kitchen_test::TestRecipeStage>(LevelStageType::Baker));
    LevelManager manager;
    manager.levels = {"Level"};
    manager.TryBuildLevel({0, &_recipe}, [&](Level* l) { _level = l; });
    _level->InitializeLevel(&_recipe, _rig, _player);
    // The cast relies on the dough stage having been added to stageTemplates first.
    _stage = static_cast<DoughLevelStage*>(_level->CurrentLevelStages()[0]);
    RunFrames(1);
    _level->StartLevel();
    // ASSERT_TRUE returns from the enclosing function, so StartLevel has to return void. A failure
    // here leaves StartLevel but does not stop the test body that called it.
    ASSERT_TRUE(RunUntil(
        [this] { return _stage->CurrentState().Value() == LevelBehaviourState::Started; }));
  }

  PlayerController* _player = nullptr;
  CameraController* _rig = nullptr;
  // Kept as a member because the bag still makes drops from this template after StartLevel has
  // returned, and the template is not handed to the registry.
  std::unique_ptr<GameObject> _dropTemplate;
  // The level is given a pointer to this recipe, so it must outlive StartLevel and cannot be a
  // local variable there.
  Recipe _recipe;
  Level* _level = nullptr;
  DoughLevelStage* _stage = nullptr;
};

TEST_F(DoughTest, LastDropEndsTheStageAndTheOvenKeepsThePanAfterACurvedTrip) {
  StartLevel(true, true, 5);
  DoughBag* bag = _stage->DoughBag();
  // The start is reported from the callback of the bag's move, so by now the bag must stand at
  // BagAtPan, local (0, 3, 0).
  EXPECT_EQ(bag->GetTransform().Position(),
            _stage->GetTransform().TransformPoint(Vector3(0, 3, 0)));
  ASSERT_EQ(_player->Interactables().size(), 1u);
  EXPECT_EQ(_player->Interactables()[0], static_cast<IInteractable*>(bag));
  bag->PointerDown(Vector3::Zero);
  RunFor(0.35f);
  // Three of the five drops are out: 3 / 5 = 0.6. The value reaches the stage through its
  // subscription to the bag's progress.
  EXPECT_NEAR(_stage->StageProgress().Value(), 0.6f, 1e-5f);
  RunFor(0.2f);  // the fifth drop, the finger still down: the level moves on at once
  EXPECT_EQ(_stage->CurrentState().Value(), LevelBehaviourState::Finishing);
  EXPECT_EQ(GameObject::FindObjectsOfType<DoughDrop>().size(), 0u);  // destroyed on the finish
  auto* oven = static_cast<Baker*>(_level->CurrentLevelStages()[1]->TablewareContainer());
  ASSERT_TRUE(
      RunUntil([&] { return _stage->CurrentState().Value() == LevelBehaviourState::Finished; }));
  // The pan's translate duration is 0.3 s, so one more second is enough to show a pan that wrongly
  // set off for home after the finish.
  RunFor(1.0f);
  // Inside the oven, and it stays there.
  EXPECT_NEAR(Vector3::Distance(_stage->DoughContainer()->GetTransform().Position(),
                                oven->bakeTransform->Position()),
              0.0f, 1e-3f);
}

TEST_F(DoughTest, NextStageWithoutAUtensilCallsBackAtOnce) {
  // With a single drop, the first one already ends the stage. The useBezier argument has no effect
  // here, because the finish returns before it chooses a route.
  StartLevel(false, false, 1);
  const Vector3 home = _stage->DoughContainer()->GetTransform().Position();
  _stage->DoughBag()->PointerDown(Vector3::Zero);
  RunFor(0.15f);
  EXPECT_EQ(_stage->CurrentState().Value(), LevelBehaviourState::Finished);
  // The pan must not have moved at all: without a receiver, no trip is started.
  EXPECT_EQ(_stage->DoughContainer()->GetTransform().Position(), home);
}

class PanTest : public platform::EngineFixture {
 protected:
  PanTest() {
    platform::PhysicsWorld::Get();
    platform::Physics::SetGravity(Vector3::Zero);
    _pan = BuildPan(nullptr);
    // The pan switches off the pie's collider on its first frame, so that frame has to pass before
    // a test looks at the collider.
    RunFrames(1);
  }
  DoughContainer* _pan = nullptr;
};

TEST_F(PanTest, PieFliesOntoTheTargetAndLandsWithTheCurvesVelocity) {
  EXPECT_FALSE(_pan->Pie()->GetGameObject().GetComponent<platform::BoxCollider>()->Enabled());
  const Vector3 p0 = _pan->Pie()->GetTransform().Position();
  // Upright, unit scale, default height: straight down at 3 x 18.
  const Vector3 v =
      _pan->GetBezierVelocity({p0, p0 + Vector3(0, 18, 0), Vector3(0, 18, 5), Vector3(0, 0, 5)});
  // A cubic Bezier curve ends with the derivative 3 * (p3 - p2). Here that is 3 * ((0, 0, 5) - (0,
  // 18, 5)) = (0, -54, 0), whatever p0 and p1 are.
  EXPECT_NEAR(v.y, -54.0f, 1e-3f);
  EXPECT_NEAR(v.x, 0.0f, 1e-4f);

  GameObject* plateObject = Child(nullptr, "Plate", Vector3(6, 0, 0));
  auto* plate = plateObject->AddComponent<kitchen_test::TestUtensil>();
  plate->unloadContainerTransform = &Child(plateObject, "Here", Vector3(0, 1, 0))->GetTransform();
  bool landed = false;
  _pan->UnloadCookedObjects(plate, [&] { landed = true; });
  RunFor(0.5f);
  EXPECT_FALSE(landed);
  EXPECT_GT(_pan->Pie()->GetTransform().Position().y, 5.0f);  // over the top of the arc
  RunFor(0.6f);
  ASSERT_TRUE(landed);
  // The plate stands at (6, 0, 0) and its unload point is 1 above it, which gives (6, 1, 0).
  EXPECT_EQ(_pan->Pie()->GetTransform().Position(), Vector3(6, 1, 0));
  // The pie now belongs to the plate and will move along with it, no longer with the pan.
  EXPECT_EQ(_pan->Pie()->GetTransform().Parent(), &plateObject->GetTransform());
  EXPECT_TRUE(_pan->Pie()->GetGameObject().GetComponent<platform::BoxCollider>()->Enabled());
  EXPECT_FALSE(_pan->_gridGenerator->GetGameObject().ActiveSelf());
}

TEST_F(PanTest, PreparePieFixesTheFoodThatEntersWithinThreeSteps) {
  auto loose = [](const char* name) {
    // The trigger is centred at y = 0.5 and is 1 high, so it spans 0 to 1. The box spans 0.5 to
    // 0.7, inside the trigger and clear of the pie, whose top is at 0.3.
    GameObject* o = Child(nullptr, name, Vector3(0, 0.6f, 0));
    o->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.2f, 0.2f, 0.2f));
    return o->AddComponent<platform::Rigidbody>();
  };
  platform::Rigidbody* inside = loose("Berry");
  RunFrames(1);
  TriggerHandler* trigger = _pan->DetectObjectsTriggerHandler();
  _pan->PreparePie();
  EXPECT_FALSE(trigger->GetGameObject().ActiveSelf());
  // Five steps in 0.1 s make 0.02 s a step, so a window of three steps closes after about 0.06 s.
  RunFor(0.1f);  // five physics steps: the window is over
  EXPECT_FALSE(_pan->IsPreparingPie());
  EXPECT_FALSE(trigger->GetGameObject().ActiveSelf());
  EXPECT_TRUE(inside->IsKinematic());
  EXPECT_EQ(inside->GetTransform().Parent(), &_pan->Pie()->GetTransform());
  // The pie is at y = 0.2, so the berry needs a local y of 0.4 to stay at 0.6. Keeping its old
  // local position under the new parent would lift it to 0.8.
  EXPECT_NEAR(inside->GetTransform().Position().y, 0.6f, 1e-4f);  // world pose kept
  // This berry appears in the same place as the first, but after the window, so it must stay loose
  // and without a parent.
  platform::Rigidbody* late = loose("LateBerry");
  RunFor(0.1f);
  EXPECT_FALSE(late->IsKinematic());
  EXPECT_EQ(late->GetTransform().Parent(), nullptr);
}

TEST_F(PanTest, RemoveDoughFlattensAndHidesTheSurface) {
  auto* stageObject = GameObject::Create("Stage");
  auto* stage = stageObject->AddComponent<kitchen_test::TestStage>();
  _pan->doughRemoveDuration = 0.5f;
  _pan->RemoveDough(stage);
  RunFor(0.25f);
  // Half of the 0.5 s has passed, so about half of the height is left. The tolerance leaves room
  // for time advancing in whole frames.
  EXPECT_NEAR(_pan->_gridGenerator->GetTransform().LocalScale().y, 0.5f, 0.05f);
  RunFor(0.3f);
  // By 0.55 s the removal is over. The height must be exactly zero, not just close to it, and the
  // surface hidden.
  EXPECT_FLOAT_EQ(_pan->_gridGenerator->GetTransform().LocalScale().y, 0.0f);
  EXPECT_FALSE(_pan->_gridGenerator->GetGameObject().ActiveSelf());
}

}  // namespace
