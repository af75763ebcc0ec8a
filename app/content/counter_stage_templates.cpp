/*
 * Builds the three counter stage templates and registers a builder for each under its name. Each
 * builder makes a template root, adds the stage component and sets up its view, then creates child
 * objects and stores pointers to their transforms and components in the stage's fields, so what a
 * stage refers to lives in its own tree. The two knife stages also go through AddKnife, which
 * copies a registered knife template at the moment the stage is built. The knife templates must
 * therefore be registered before a knife stage is first built.
 */
#include "app/content/counter_stage_templates.h"

#include "app/content/ingredient_meshes.h"
#include "app/content/knife_templates.h"
#include "app/content/template_parts.h"
#include "cutting/clean_table_with_knife_level_stage.h"
#include "cutting/cut_with_knife_objects_level_stage.h"
#include "cutting/cutter.h"
#include "cutting/cutting_board.h"
#include "cutting/knife.h"
#include "cutting/mesh_conversion.h"
#include "cutting/objects_spawner.h"
#include "cutting/swipe_cut.h"
#include "foundation/util/game_layers.h"
#include "game/mover.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "stages/drag_objects/drag_objects_level_stage.h"
#include "stages/drag_objects/draggable.h"
#include "stages/drag_objects/draggable_objects_controller.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

// A copy of the first shop knife under `parent`, free to move over the board around `centre`.
Knife* AddKnife(GameObject& parent, const Vector3& at, platform::Transform* centre) {
  // The list is tested for being empty before its first element is read. No design and no
  // registered template both give null here and end in the error branch below.
  const GameObject* templ = KnifeDesigns().empty()
                                ? nullptr
                                : platform::TemplateRegistry::Find(KnifeDesigns()[0].templateName);
  GameObject* copy = templ ? platform::Instantiate(*templ, &parent.GetTransform()) : nullptr;
  Knife* knife = copy ? copy->GetComponent<Knife>() : nullptr;
  // One test covers every way to fail: no template, no copy, or a copy without a Knife on its
  // root. The builders store the result as it comes, so a stage can be built with a null knife
  // after this error is logged.
  if (!knife) {
    platform::LogError("counter stages: no knife template to copy");
    return nullptr;
  }
  copy->GetTransform().SetLocalPosition(at);
  // The limits of each mover are measured from a transform of the stage, which the shared knife
  // template cannot know. They are set on the copy, so the template stays unchanged for the next
  // stage that copies it.
  for (MoverBase* mover : copy->GetComponentsInChildren<MoverBase>(true)) {
    mover->RestrictiveArea().SetAreaTransform(centre);
  }
  return knife;
}

}  // namespace

// The area is split in two: its position goes to the object and its size into a box mesh on the
// MeshFilter. No renderer is added, so the box gives a shape without being drawn.
ObjectsSpawner* AddFoodSpawner(GameObject& parent, const char* name, const SpawnArea& area) {
  GameObject* o = Child(parent, name, Vector3(area.x, area.y, area.z));
  o->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh_conversion::ToMesh(
      Box(Vector3(area.width, area.height, area.depth)), std::string(name) + "Area"));
  auto* spawner = o->AddComponent<ObjectsSpawner>();
  spawner->spawnDelay = area.spawnDelay;
  return spawner;
}

// The centre transform has to exist before AddKnife, which hands it to the knife's movers.
std::unique_ptr<GameObject> BuildCutObjectsStageTemplate() {
  auto root = GameObject::CreateTemplate(CUT_OBJECTS_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<CutWithKnifeObjectsLevelStage>();
  // Width 0: the stage stands where the next stage's board is.
  SetUpStageView(*stage, *root, 0.0f, 7.0f, 9.0f);
  stage->startKnifeTransform =
      &Child(*root, "KnifeStart", Vector3(0, 2.5f, -BOARD_SIZE.z))->GetTransform();
  stage->finishKnifeTransform = &Child(*root, "KnifeFinish", Vector3(0, 0.3f, 0))->GetTransform();
  stage->showKnifeMoveVelocity = 8.0f;
  stage->cutsCountToComplete = 6;
  platform::Transform* centre = &Child(*root, "Center", Vector3::Zero)->GetTransform();
  // The knife is placed at the same point as KnifeStart above; change both together or the knife
  // no longer begins where the start transform says.
  stage->knife = AddKnife(*root, Vector3(0, 2.5f, -BOARD_SIZE.z), centre);
  // A strip across the board where the knife's edge sweeps.
  SpawnArea area;
  // Only y is set, so x and z keep their default of 0 and the strip stays centred on the stage.
  // Its width follows the board's, 1.5 units less in all.
  area.y = 1.2f;
  area.width = BOARD_SIZE.x - 1.5f;
  area.height = 0.4f;
  area.depth = 0.5f;
  area.spawnDelay = 0.25f;
  AddFoodSpawner(*root, "FoodSpawner", area);
  // Swipe cutters as scene pieces: nothing registers them for input.
  GameObject* sides = Child(*root, "SideCutters", Vector3::Zero);
  auto* swipe = sides->AddComponent<SwipeCut>();
  swipe->swipeThreshold = 40.0f;
  swipe->force = 1.5f;
  sides->AddComponent<Cutter>();
  return root;
}

std::unique_ptr<GameObject> BuildCleanTableStageTemplate() {
  auto root = GameObject::CreateTemplate(CLEAN_TABLE_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<CleanTableWithKnifeLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 7.0f, 9.0f);

  // The board sits at the root's origin, so a position given under the board and the same position
  // given under the root are the same place. The knife below relies on this.
  GameObject* boardObject = Child(*root, "CuttingBoard", Vector3::Zero);
  AddSlab(*boardObject, BOARD_SIZE, Color(0.7f, 0.5f, 0.3f), "CleanBoardSlab",
          GameLayers::CONTAINER);
  auto* board = boardObject->AddComponent<CuttingBoard>();
  board->defaultTransform = &boardObject->GetTransform();
  board->unloadTransform =
      &Child(*boardObject, "Unload", Vector3(-BOARD_SIZE.x * 0.5f, 0, 0))->GetTransform();
  board->unloadCameraTransform = CameraPose(*boardObject, "UnloadCamera", 6.0f);
  board->defaultCameraTransform = CameraPose(*boardObject, "BoardCamera", 7.0f);
  SetCameraSpeeds(board->cameraTranslateSettings);
  // This trigger and the next have the same position and size but fill different fields of the
  // board. Both are derived from BOARD_SIZE, so they follow a change of the board.
  board->detectObjectsTriggerHandler =
      AddTrigger(*boardObject, "DetectObjects", Vector3(0, 1.0f, 0),
                 Vector3(BOARD_SIZE.x, 2.0f, BOARD_SIZE.z), false);
  board->triggerHandler = AddTrigger(*boardObject, "BoardTrigger", Vector3(0, 1.0f, 0),
                                     Vector3(BOARD_SIZE.x, 2.0f, BOARD_SIZE.z), false);
  board->objectParentTransform = &Child(*boardObject, "Objects", Vector3::Zero)->GetTransform();
  // One transform serves both fields, so objects reached through either are under the same parent.
  board->objectsTransform = board->objectParentTransform;
  board->centerTransform = &Child(*boardObject, "Center", Vector3::Zero)->GetTransform();
  board->knifeTransform =
      &Child(*boardObject, "KnifeSlot", Vector3(0, 0.3f, -BOARD_SIZE.z * 0.5f))->GetTransform();
  board->unloadStateObjectsDrag = {0.1f, 0.3f};
  board->unloadStateObjectsAngularDrag = {0.1f, 0.3f};
  stage->cuttingBoard = board;
  // Must come after centerTransform is set, since the board's centre becomes the reference of the
  // knife's movement area. The position repeats that of KnifeSlot.
  stage->knife = AddKnife(*root, Vector3(0, 0.3f, -BOARD_SIZE.z * 0.5f), board->CenterTransform());
  // Stage and board share this one knife, and both hold null if AddKnife failed.
  board->knife = stage->knife;
  // The grill's pan comes in over the board's far edge when the grill is next.
  stage->transitionTransforms = {
      &Child(*root, "PanVia", Vector3(STAGE_WIDTH * 0.5f, 3.0f, 0))->GetTransform(),
      &Child(*root, "PanAtBoard", Vector3(BOARD_SIZE.x * 0.5f + 1.5f, 0.5f, 0))->GetTransform()};
  stage->translateSettings.duration = 0.8f;
  stage->objectsDrag = 0.5f;
  stage->objectsAngularDrag = 0.5f;
  stage->SetTablewareContainer(board);
  return root;
}

std::unique_ptr<GameObject> BuildDragObjectsStageTemplate() {
  auto root = GameObject::CreateTemplate(DRAG_OBJECTS_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<DragObjectsLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 7.0f, 9.0f);
  auto* controller =
      Child(*root, "DragController", Vector3::Zero)->AddComponent<DraggableObjectsController>();
  controller->underGroundDistance = 1.5f;
  // The same constant is used for the jars below. Controller and jars have to name the same layer,
  // so change it in one place only.
  controller->dragObjectsLayerName = DRAG_OBJECTS_LAYER;
  controller->raiseUpDuration = 0.4f;
  stage->draggableObjectsController = controller;
  GameObject* tray = Child(*root, "Tray", Vector3::Zero);
  AddSlab(*tray, Vector3(5.0f, 0.2f, 4.0f), Color(0.6f, 0.6f, 0.65f), "TraySlab",
          GameLayers::STATIC);
  const Vector3 jarSize(0.6f, 0.8f, 0.6f);
  // The height of 0.4 is half the jar's 0.8, so it has to change with jarSize.
  const Vector3 places[] = {{-1.2f, 0.4f, 0.0f}, {0.0f, 0.4f, 0.6f}, {1.2f, 0.4f, 0.0f}};
  int index = 0;
  for (const Vector3& at : places) {
    // The running index gives Jar0, Jar1 and Jar2; each name is used for the object and for its
    // model.
    const std::string name = "Jar" + std::to_string(index++);
    GameObject* jar = Child(*root, name.c_str(), at);
    PutOnLayer(*jar, DRAG_OBJECTS_LAYER);
    AddModel(*jar, jarSize, Color(0.9f, 0.8f, 0.5f), name.c_str());
    // The collider takes the same size as the model, so what is seen and what can be touched
    // agree.
    jar->AddComponent<platform::BoxCollider>()->SetSize(jarSize);
    jar->AddComponent<platform::Rigidbody>()->SetMass(0.5f);
    jar->AddComponent<Draggable>();
  }
  return root;
}

// Only the builders are stored here. The knife lookup happens when a builder runs, so this call
// may come before the knife templates are registered.
void RegisterCounterStageTemplates() {
  using platform::TemplateRegistry;
  TemplateRegistry::Register(CUT_OBJECTS_STAGE_TEMPLATE,
                             [] { return BuildCutObjectsStageTemplate(); });
  TemplateRegistry::Register(CLEAN_TABLE_STAGE_TEMPLATE,
                             [] { return BuildCleanTableStageTemplate(); });
  TemplateRegistry::Register(DRAG_OBJECTS_STAGE_TEMPLATE,
                             [] { return BuildDragObjectsStageTemplate(); });
}

}  // namespace content
