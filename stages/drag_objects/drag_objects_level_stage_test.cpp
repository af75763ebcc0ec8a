/*
 * Plays the stage with a simulated finger on one box. The fixture builds a level from templates,
 * starts it and waits until the stage runs; the tests then press, drag and release, and read the
 * box's position, its kinematic flag and the controller's current object. Expected positions come
 * from casting the same screen points onto the drag plane, so they follow the camera set up here.
 */
#include "stages/drag_objects/drag_objects_level_stage.h"

#include <gtest/gtest.h>

#include "game/camera_controller.h"
#include "game/kitchen_test_support.h"
#include "game/level_manager.h"
#include "game/player_controller.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/template_registry.h"
#include "stages/drag_objects/draggable.h"
#include "stages/drag_objects/draggable_objects_controller.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// The layer's name, the controller's dragObjectsLayerName and the box's layer must agree, or a
// press would not pick the box.
constexpr int DRAG_LAYER = 12;

// A camera above and behind a box on the counter, tilted 20 degrees down, so the top of the
// screen looks over the drag plane (y = 5) and the rest meets it.
class DragObjectsTest : public platform::EngineFixture {
 protected:
  DragObjectsTest() {
    platform::PhysicsWorld::Get();
    // Without gravity a box that is not held stays where it is, so changes of position come from
    // the dragging alone.
    platform::Physics::SetGravity(Vector3::Zero);
    platform::LayerMask::SetLayerName(DRAG_LAYER, "DragObjects");
    GameObject* rig = GameObject::Create("CameraRig");
    _rig = rig->AddComponent<CameraController>();
    GameObject* lens = GameObject::Create("Camera", &rig->GetTransform());
    lens->GetTransform().SetPositionAndRotation(Vector3(0, 10, -20),
                                                platform::Quaternion::Euler(20, 0, 0));
    _camera = lens->AddComponent<platform::Camera>();
    _rig->currentCamera = _camera;
    _player = GameObject::Create("Player")->AddComponent<PlayerController>();

    auto root = GameObject::CreateTemplate("DragStage");
    auto* stage = root->AddComponent<DragObjectsLevelStage>();
    auto* controller = GameObject::Create("Controller", &root->GetTransform())
                           ->AddComponent<DraggableObjectsController>();
    controller->dragObjectsLayerName = "DragObjects";
    stage->draggableObjectsController = controller;
    auto levelRoot = GameObject::CreateTemplate("Level");
    levelRoot->AddComponent<Level>()->stageTemplates.emplace_back(stage);
    // Both templates have to be registered before the manager below builds the level by name.
    platform::TemplateRegistry::Add("DragStage", std::move(root));
    platform::TemplateRegistry::Add("Level", std::move(levelRoot));
    _recipe.stages.push_back(
        std::make_unique<kitchen_test::TestRecipeStage>(LevelStageType::DragObjects));
    LevelManager manager;
    manager.levels = {"Level"};
    // The level arrives through the callback, and the next line uses it at once, so the build has
    // to finish within this call.
    manager.TryBuildLevel({0, &_recipe}, [&](Level* l) { _level = l; });
    _level->InitializeLevel(&_recipe, _rig, _player);
    // Taken from the built level and not from the templates above: the level plays a copy of the
    // stage, whose handle points at the copy's own controller.
    _stage = static_cast<DragObjectsLevelStage*>(_level->CurrentLevelStages()[0]);
    _controller = _stage->draggableObjectsController.Get();

    GameObject* box = GameObject::Create("Box");
    box->SetLayer(DRAG_LAYER);
    // The box is 1 high and centred at 0.5, so its top face lies at y 1, the height the tests aim
    // at.
    box->GetTransform().SetPosition(Vector3(0.5f, 0.5f, 6.0f));
    box->AddComponent<platform::BoxCollider>()->SetSize(Vector3(2, 1, 2));
    _body = box->AddComponent<platform::Rigidbody>();
    _box = box->AddComponent<Draggable>();
    RunFrames(1);
    _level->StartLevel();
    // The controller joins the player's listeners only after the camera move, so a press before
    // this point would not count.
    RunUntil([this] { return _stage->CurrentState().Value() == LevelBehaviourState::Started; });
  }

  // The finger at a screen point, as the input system reports it, then the receiver's call.
  void Finger(Vector2 at, void (DraggableObjectsController::*call)(const Vector3&)) {
    platform::Input::PointerMove(0, at);
    platform::Input::Update();
    (_controller->*call)(Vector3(at.x, at.y, 0));
  }
  void Press(Vector2 at) {
    // Queued ahead of the move in Finger, so that a single Input update takes in both.
    platform::Input::PointerDown(0, at);
    Finger(at, &DraggableObjectsController::PointerDown);
  }
  void DragTo(Vector2 at) { Finger(at, &DraggableObjectsController::Drag); }
  void Release(Vector2 at) { Finger(at, &DraggableObjectsController::PointerUp); }

  Vector2 OnScreen(const Vector3& world) const {
    const Vector3 p = _camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Where the finger at a screen point meets the drag plane.
  Vector3 OnPlane(Vector2 at) const {
    const platform::Ray ray = _camera->ScreenPointToRay(at);
    float enter = 0.0f;
    // The result is not looked at, so call this only with points whose ray meets the plane; for
    // SkyPoint the answer has no meaning.
    _controller->IntersectionPlane().Raycast(ray, enter);
    return ray.GetPoint(enter);
  }
  // The middle of the top pixel row. The camera is above the plane, so a ray that rises from it
  // can never reach the plane.
  Vector2 SkyPoint() const {
    return {static_cast<float>(_camera->PixelWidth()) * 0.5f,
            static_cast<float>(_camera->PixelHeight()) - 1.0f};
  }
  Vector3 BoxAt() const { return _box->GetTransform().Position(); }

  CameraController* _rig = nullptr;
  platform::Camera* _camera = nullptr;
  PlayerController* _player = nullptr;
  // A member, because the level is given its address and goes on using it during the tests.
  Recipe _recipe;
  Level* _level = nullptr;
  DragObjectsLevelStage* _stage = nullptr;
  DraggableObjectsController* _controller = nullptr;
  Draggable* _box = nullptr;
  platform::Rigidbody* _body = nullptr;
};

// Follows one drag through its phases: the lift by frames, the follow by physics steps, then the
// release.
TEST_F(DragObjectsTest, PickLiftFollowAndRelease) {
  ASSERT_EQ(_player->Interactables().size(), 1u);
  EXPECT_EQ(_player->Interactables()[0], static_cast<IInteractable*>(_controller));
  // The top face reaches from x -0.5 to 1.5, so x 0 hits the box half a unit to the left of its
  // centre.
  const Vector2 press = OnScreen(Vector3(0, 1, 6));  // a little off the box's centre
  Press(press);
  ASSERT_EQ(_controller->CurrentDraggableObject(), _box);
  EXPECT_TRUE(_body->IsKinematic());
  const Vector3 grip = OnPlane(press);
  // The gap between grip and box centre is kept in x and z, so the box does not jump to centre
  // itself under the finger. The plane alone sets the height, hence 0 in y.
  const Vector3 offset(0.5f - grip.x, 0, 6.0f - grip.z);

  RunFor(0.5f);  // halfway up: the default curve is at 0.5
  EXPECT_TRUE(_box->IsRaising());
  // Half of the 4.5 unit lift puts the box near 2.75; the wide tolerance allows for whole frames
  // not ending exactly at half a second.
  EXPECT_NEAR(BoxAt().y, 0.5f + (5.0f - 0.5f) * 0.5f, 0.3f);
  RunFor(0.6f);  // the lift has ended; the follow holds it under the finger
  EXPECT_FALSE(_box->IsRaising());
  EXPECT_TRUE(_box->IsFollowing());
  // The grip cancels out here, leaving (0.5, 5, 6): with a still finger the box rises straight up.
  EXPECT_NEAR(Vector3::Distance(BoxAt(), grip + offset), 0.0f, 1e-3f);
  EXPECT_NEAR(BoxAt().y, 5.0f, 1e-3f);

  const Vector2 elsewhere = press + Vector2(80, -40);
  DragTo(elsewhere);
  // The follow moves the box on physics steps, so a drag shows in its position only after some
  // time has run.
  RunFor(0.05f);
  EXPECT_NEAR(Vector3::Distance(BoxAt(), OnPlane(elsewhere) + offset), 0.0f, 1e-3f);

  Release(elsewhere);
  // No frame runs after the release, so these checks also demand that it takes effect within the
  // call.
  EXPECT_EQ(_controller->CurrentDraggableObject(), nullptr);
  EXPECT_FALSE(_body->IsKinematic());
  EXPECT_FALSE(_box->IsFollowing());
}

// A finger lifted where its ray misses the plane does not end the drag: the box stays current and
// kinematic, a later drag still moves it, and a release over the plane lets it go.
TEST_F(DragObjectsTest, ReleaseOffThePlaneKeepsTheObjectHeld) {
  const Vector2 press = OnScreen(Vector3(0.5f, 1, 6));
  Press(press);
  // Longer than the lift, so the box is already in its follow phase.
  RunFor(1.1f);
  Release(SkyPoint());
  EXPECT_EQ(_controller->CurrentDraggableObject(), _box);
  EXPECT_TRUE(_body->IsKinematic());
  const Vector2 later = press + Vector2(-60, 0);
  DragTo(later);
  RunFor(0.05f);
  // The expected x is the finger's new point on the plane plus the gap between box and grip at the
  // press.
  EXPECT_NEAR(BoxAt().x, OnPlane(later).x + (0.5f - OnPlane(press).x), 1e-3f);
  Release(later);
  EXPECT_EQ(_controller->CurrentDraggableObject(), nullptr);
  EXPECT_FALSE(_body->IsKinematic());
}

TEST_F(DragObjectsTest, EarlyReleaseDropsFromWhereTheLiftGot) {
  const Vector2 press = OnScreen(Vector3(0.5f, 1, 6));
  Press(press);
  // Well inside the lift, so the release has to stop the rise itself.
  RunFor(0.3f);
  const Vector3 halfway = BoxAt();
  Release(press);
  EXPECT_FALSE(_body->IsKinematic());
  EXPECT_FALSE(_box->IsRaising());
  EXPECT_FALSE(_box->IsFollowing());
  // Exact equality is right, since Put moves nothing and no frame runs in between.
  EXPECT_EQ(BoxAt(), halfway);  // no jump to the finger's point
}

TEST_F(DragObjectsTest, TouchOffTheDragLayerIsIgnoredAndTheFinishDropsAHeldObject) {
  Press(SkyPoint());
  EXPECT_EQ(_controller->CurrentDraggableObject(), nullptr);
  // Pressing the box after the miss also shows that an ignored touch does not block the next one.
  Press(OnScreen(Vector3(0.5f, 1, 6)));
  ASSERT_EQ(_controller->CurrentDraggableObject(), _box);
  _level->StartNextStage();  // the last stage: the level finishes it
  // The finish is given frames to run through before its results are read.
  RunFrames(2);
  EXPECT_EQ(_stage->CurrentState().Value(), LevelBehaviourState::Finished);
  EXPECT_EQ(_controller->CurrentDraggableObject(), nullptr);
  EXPECT_FALSE(_body->IsKinematic());
  EXPECT_TRUE(_player->Interactables().empty());
}

}  // namespace
