/*
 * Builds the templates of the cutting-board, plate, bowl, pie-plate and put-on-plate stages, and
 * the level that gathers the stage templates over one counter. Each stage builder creates a root
 * with its stage component, hangs child objects below it whose transforms serve as poses and
 * anchors, and stores pointers to them in the stage and its utensil. The plate stages and the
 * put-on-plate stage share one helper for the plate itself. Registration ties every builder to a
 * name, and the level builder finds its stages by those names, so they must be registered before a
 * level is built.
 */
#include "app/content/level_templates.h"

#include <type_traits>
#include <vector>

#include "app/content/counter_stage_templates.h"
#include "app/content/drink_templates.h"
#include "app/content/ingredient_meshes.h"
#include "app/content/pan_templates.h"
#include "app/content/pie_stage_templates.h"
#include "app/content/template_parts.h"
#include "cutting/cutting_board.h"
#include "cutting/cutting_board_level_stage.h"
#include "cutting/mesh_conversion.h"
#include "cutting/objects_spawner.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/game_layers.h"
#include "game/level.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "stages/fridge/kitchen_scales_container.h"
#include "stages/serving/plate.h"
#include "stages/serving/plate_level_stage.h"
#include "stages/serving/put_on_plate_level_stage.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

// Sizes are full extents, and edges are found by halving them: a width of 3.0 puts the plate's -x
// edge, where its unload anchor stands, at -1.5.
const Vector3 PLATE_SIZE(3.0f, 0.12f, 3.0f);
// Wider than the board's pouring edge: pieces from the board's sides land inside the wall.
const Vector3 BOWL_SIZE(BOARD_SIZE.z + 1.0f, 0.12f, BOARD_SIZE.z + 2.0f);
constexpr float BOWL_RIM_HEIGHT = 0.6f;

}  // namespace

// The caller gets ownership of the whole tree through the returned root. The plain pointers stored
// in the stage and the board point into that tree and stay valid because only the owning pointer
// moves.
std::unique_ptr<GameObject> BuildCuttingBoardStageTemplate() {
  auto root = GameObject::CreateTemplate(CUTTING_BOARD_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<CuttingBoardLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 7.0f, 9.0f);
  // Shares of the needed cut count, in rising order; the last one asks for the full count.
  stage->cuttingProgressInfos = {{0.33f}, {0.66f}, {1.0f}};
  stage->starMissingPenalty = 0.1f;
  stage->finishStageDelay = 0.5f;
  stage->stopCleanDelay = 5.5f;
  stage->knifeMoveDelay = 0.2f;
  stage->translateSettings.duration = 0.8f;
  stage->translateSettings.velocity = 8.0f;
  stage->useBezier = true;
  stage->finishKnifeTransform = &Child(*root, "KnifeFinish", Vector3(0, 0.3f, 0))->GetTransform();
  // Turned a quarter turn about the vertical axis compared with the finish pose, and set 1.2
  // towards +z.
  stage->cleanBoardKnifeTransform =
      &Child(*root, "KnifeClean", Vector3(0, 0.3f, 1.2f), Quaternion::Euler(0, 90, 0))
           ->GetTransform();
  stage->cuttingBoardTransformOnCut = &Child(*root, "BoardOnCut", Vector3::Zero)->GetTransform();
  // A point on the way, half a stage width towards +x and 2.5 up, between the stage and its
  // neighbour on that side.
  stage->additionalTranslateTransform =
      &Child(*root, "BoardVia", Vector3(STAGE_WIDTH * 0.5f, 2.5f, 0))->GetTransform();
  stage->cuttingBoardTransform = &Child(*root, "BoardHome", Vector3::Zero)->GetTransform();
  // The recipe's food drops onto the board before the cooking starts.
  // Near the centre, where the knife reaches.
  SpawnArea area;
  area.y = 1.2f;
  area.width = 1.2f;
  area.height = 0.4f;
  area.depth = 1.2f;
  area.spawnDelay = 0.25f;
  stage->objectsSpawner = AddFoodSpawner(*root, "FoodSpawner", area);

  GameObject* boardObject = Child(*root, "CuttingBoard", Vector3::Zero);
  AddSlab(*boardObject, BOARD_SIZE, Color(0.75f, 0.55f, 0.35f), "BoardSlab", GameLayers::CONTAINER);
  auto* board = boardObject->AddComponent<CuttingBoard>();
  board->defaultTransform = &boardObject->GetTransform();
  // The pouring anchor: the board's -x edge. The receiver's unload-container pose tilts the
  // board about it, so the food slides down to that edge and off.
  board->unloadTransform =
      &Child(*boardObject, "Unload", Vector3(-BOARD_SIZE.x * 0.5f, 0, 0))->GetTransform();
  board->unloadCameraTransform = CameraPose(*boardObject, "UnloadCamera", 6.0f);
  board->defaultCameraTransform = CameraPose(*boardObject, "BoardCamera", 7.0f);
  SetCameraSpeeds(board->cameraTranslateSettings);
  // This volume and the next one both cover the board's full area from its origin up to 2.0, as a
  // height of 2.0 is centred at 1.0. Change the height and the centre together, or the box sinks
  // into the board or floats above it.
  board->detectObjectsTriggerHandler =
      AddTrigger(*boardObject, "DetectObjects", Vector3(0, 1.0f, 0),
                 Vector3(BOARD_SIZE.x, 2.0f, BOARD_SIZE.z), false);
  board->triggerHandler = AddTrigger(*boardObject, "BoardTrigger", Vector3(0, 1.0f, 0),
                                     Vector3(BOARD_SIZE.x, 2.0f, BOARD_SIZE.z), true);
  // Held food rides under the board while it is carried.
  board->objectParentTransform = &Child(*boardObject, "Objects", Vector3::Zero)->GetTransform();
  // Both fields name the same child, so the objects' parent and the transform used for them cannot
  // drift apart.
  board->objectsTransform = board->objectParentTransform;
  board->centerTransform = &Child(*boardObject, "Center", Vector3::Zero)->GetTransform();
  // Lies 1.0 beyond the board's -z edge: for a board 3.0 deep that is -1.5 - 1.0 = -2.5. As a
  // child of the board, the slot travels with it.
  board->knifeTransform =
      &Child(*boardObject, "KnifeSlot", Vector3(0, 0.05f, -BOARD_SIZE.z * 0.5f - 1.0f))
           ->GetTransform();
  board->cutStateObjectsDrag = {1.0f, 2.0f};
  board->cutStateObjectsAngularDrag = {1.0f, 2.0f};
  board->cutStateChangeDragDuration = 0.5f;
  // Far below the drag of the cut state (0.1 to 0.3 against 1.0 to 2.0): pieces should stay put
  // under the knife but slide easily once the board is tilted. Raising these values can leave food
  // behind on the board.
  board->unloadStateObjectsDrag = {0.1f, 0.3f};
  board->unloadStateObjectsAngularDrag = {0.1f, 0.3f};
  board->unloadStateChangeDragDuration = 0.3f;
  // Once emptied, the board lifts away rather than plough through the food below it.
  board->removeOffset = Vector3(0, 4.0f, 0);
  board->removeTranslateSettings.duration = 0.5f;
  stage->cuttingBoard = board;
  // The board is stored twice, in the stage's own field and as its general tableware container.
  // Both must name the same board, so change them together.
  stage->SetTablewareContainer(board);
  return root;
}

namespace {

// The serving plate under `root`: a slab (walled round for a bowl) with its triggers, camera
// poses, drag ramp, the scales that weigh fruit landing on it, and the tip timeline that
// empties it.
Plate* AddServingPlate(GameObject& root, bool rim) {
  const Vector3 slab = rim ? BOWL_SIZE : PLATE_SIZE;
  GameObject* plateObject = Child(root, "Plate", Vector3::Zero);
  AddSlab(*plateObject, slab, Color(0.95f, 0.95f, 0.97f), "PlateSlab", GameLayers::PLATE);
  if (rim) {
    // A bowl's wall keeps what drops in from rolling off again.
    const float h = BOWL_RIM_HEIGHT, t = 0.1f;
    // The walls are centred on the slab's edges. A bowl slab of 4 by 5 puts them at x = ±2.0 and z
    // = ±2.5, and with a thickness of 0.1 the inner opening is 3.9 by 4.9. Raising each centre by
    // half the height makes the walls stand on y = 0 and end at 0.6.
    const float x = slab.x * 0.5f, z = slab.z * 0.5f;
    // The side walls run the full depth and the front and back walls the full width, so they
    // overlap at the corners and leave no gap for a piece to slip through.
    const struct {
      const char* name;
      Vector3 at;
      Vector3 size;
    } walls[] = {{"RimLeft", {-x, h * 0.5f, 0.0f}, {t, h, slab.z}},
                 {"RimRight", {x, h * 0.5f, 0.0f}, {t, h, slab.z}},
                 {"RimFront", {0.0f, h * 0.5f, -z}, {slab.x, h, t}},
                 {"RimBack", {0.0f, h * 0.5f, z}, {slab.x, h, t}}};
    for (const auto& wall : walls) {
      GameObject* o = Child(*plateObject, wall.name, wall.at);
      // Each wall is an object of its own, so the slab's layer has to be set on it again.
      PutOnLayer(*o, GameLayers::PLATE);
      AddModel(*o, wall.size, Color(0.9f, 0.9f, 0.93f), wall.name);
      o->AddComponent<platform::BoxCollider>()->SetSize(wall.size);
    }
  }
  auto* plate = plateObject->AddComponent<Plate>();
  plate->defaultTransform = &plateObject->GetTransform();
  // The pouring anchor sits on the -x edge of whichever slab was chosen: -1.5 for the plate, and
  // further out for the wider bowl.
  plate->unloadTransform =
      &Child(*plateObject, "Unload", Vector3(-slab.x * 0.5f, 0, 0))->GetTransform();
  // Where an arriving utensil's pouring anchor stops, tilted so its food slides off that
  // anchor: over the middle of the plate.
  plate->unloadContainerTransform =
      &Child(*plateObject, "ReceiveHere", Vector3(0.0f, 1.2f, 0.0f), Quaternion::Euler(0, 0, 30))
           ->GetTransform();
  plate->unloadCameraTransform = CameraPose(*plateObject, "UnloadCamera", 6.0f);
  plate->defaultCameraTransform = CameraPose(*plateObject, "PlateCamera", 6.0f);
  SetCameraSpeeds(plate->cameraTranslateSettings);
  // Reaches 0.5 past the slab on every side and 3.0 up, so food near the edge still falls within
  // it. The trigger below keeps to the slab's own area and is 2.0 high.
  plate->detectObjectsTriggerHandler =
      AddTrigger(*plateObject, "DetectObjects", Vector3(0, 1.5f, 0),
                 Vector3(slab.x + 1.0f, 3.0f, slab.z + 1.0f), false);
  plate->triggerHandler = AddTrigger(*plateObject, "PlateTrigger", Vector3(0, 1.0f, 0),
                                     Vector3(slab.x, 2.0f, slab.z), true);
  plate->objectParentTransform = &Child(*plateObject, "Objects", Vector3::Zero)->GetTransform();
  plate->objectsDrag = {1.0f, 3.0f};
  plate->objectsAngularDrag = {1.0f, 3.0f};
  plate->changeDragDuration = 0.5f;
  plate->removeOffset = Vector3(0, 4.0f, 0);
  plate->removeTranslateSettings.duration = 0.5f;
  // After a fridge, the fridge's fruit lands here and is weighed.
  plateObject->AddComponent<KitchenScalesContainer>()->ingredientsTargetAreaBounds = {
      // The area grows with the slab, at 0.3 of its width and depth: 0.9 by 0.9 for the plate, 1.2
      // by 1.5 for a 4 by 5 bowl.
      Vector3(0.0f, 1.0f, 0.0f), Vector3(slab.x * 0.3f, 0.2f, slab.z * 0.3f)};

  // Unloading tips the plate and back; the tip's end state ends the emptying.
  GameObject* tilt = Child(*plateObject, "Tilt", Vector3::Zero);
  auto* tip = plateObject->AddComponent<MTweens::MTweenRotation>();
  tip->target = &tilt->GetTransform();
  tip->endRotation = Vector3(0, 0, 40);
  tip->duration = 0.6f;
  tip->easingType = MTweens::EasingType::Sine;
  tip->easingMethod = MTweens::EasingMethod::EaseInOut;
  auto* unload = plateObject->AddComponent<MTweens::MTweenAnimation>();
  // The tween starts at 0 and is the only one in the timeline, so its duration of 0.6 sets how
  // long the emptying lasts.
  unload->AddTween(tip, 0.0f);
  plate->unloadAnimation = unload;
  // This must be a tween that the unload timeline plays. With any other, the end that the emptying
  // waits for would not come from this timeline.
  plate->eventTween = tip;

  return plate;
}

}  // namespace

// The stage type decides which component goes on the root and whether the plate gets a wall;
// everything else is the same for the three kinds. The name passed in becomes the root's name.
template <class StageT>
std::unique_ptr<GameObject> BuildPlateStageTemplate(const char* name) {
  auto root = GameObject::CreateTemplate(name);
  auto* stage = root->AddComponent<StageT>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 6.0f, 8.0f);
  stage->levelStageDuration = 1.5f;
  stage->translateSettings.duration = 0.8f;
  stage->translateSettings.velocity = 8.0f;
  stage->additionalTranslateTransform =
      &Child(*root, "PlateVia", Vector3(STAGE_WIDTH * 0.5f, 2.5f, 0))->GetTransform();

  // Only the bowl stage gets the wall; the plate and the pie plate both use the flat slab.
  Plate* plate = AddServingPlate(*root, std::is_same_v<StageT, BowlLevelStage>);
  stage->plate = plate;
  stage->plateTransform = &Child(*root, "PlateHome", Vector3::Zero)->GetTransform();
  stage->SetTablewareContainer(plate);
  return root;
}

// The template's body is visible only in this source file, so each stage type used elsewhere needs
// an explicit instantiation here. A new type without one would compile against the header and then
// fail to link.
template std::unique_ptr<GameObject> BuildPlateStageTemplate<PlateLevelStage>(const char*);
template std::unique_ptr<GameObject> BuildPlateStageTemplate<BowlLevelStage>(const char*);
template std::unique_ptr<GameObject> BuildPlateStageTemplate<PiePlateLevelStage>(const char*);

// Uses the same flat plate as the plate stage but sets no via or home pose. The stage has drag
// values of its own, equal to those the helper gives the plate.
std::unique_ptr<GameObject> BuildPutOnPlateStageTemplate() {
  auto root = GameObject::CreateTemplate(PUT_ON_PLATE_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<PutOnPlateLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 6.0f, 8.0f);
  stage->levelStageDuration = 1.5f;
  stage->translateSettings.duration = 0.8f;
  stage->objectsDrag = {1.0f, 3.0f};
  stage->objectsAngularDrag = {1.0f, 3.0f};
  stage->changeDragDuration = 0.5f;
  Plate* plate = AddServingPlate(*root, false);
  stage->plate = plate;
  stage->SetTablewareContainer(plate);
  return root;
}

std::unique_ptr<GameObject> BuildLevelTemplate() {
  std::vector<platform::Handle<LevelStage>> stages;
  for (const char* name :
       {CUTTING_BOARD_STAGE_TEMPLATE, PLATE_STAGE_TEMPLATE, BOWL_STAGE_TEMPLATE,
        PIE_PLATE_STAGE_TEMPLATE, CUT_OBJECTS_STAGE_TEMPLATE, CLEAN_TABLE_STAGE_TEMPLATE,
        DRAG_OBJECTS_STAGE_TEMPLATE, FRIDGE_STAGE_TEMPLATE, BLENDER_STAGE_TEMPLATE,
        GLASS_STAGE_TEMPLATE, DOUGH_STAGE_TEMPLATE, BAKER_STAGE_TEMPLATE, FRYING_PAN_STAGE_TEMPLATE,
        GRILL_STAGE_TEMPLATE, PUT_ON_PLATE_STAGE_TEMPLATE}) {
    GameObject* templ = platform::TemplateRegistry::Find(name);
    // A name that is not registered, or whose template has no LevelStage, is skipped without a
    // message, and the level then simply holds fewer stage templates. When adding a stage kind,
    // both register it and add its name to this list.
    if (LevelStage* stage = templ ? templ->GetComponent<LevelStage>() : nullptr) {
      stages.emplace_back(stage);
    }
  }
  auto root = GameObject::CreateTemplate(LEVEL_TEMPLATE);
  // The counter under the whole row of stages catches anything that falls off a utensil.
  GameObject* counter = Child(*root, "Counter", Vector3(-STAGE_WIDTH * 2.0f, -1.0f, 0.0f));
  PutOnLayer(*counter, GameLayers::STATIC);
  // Five stage widths long and centred two widths towards -x, the counter reaches from +0.5 to
  // -4.5 stage widths, which covers five stages in a row from the origin. Its top lies at -1.0 +
  // 0.25 = -0.75, below the utensils.
  const Vector3 counterSize(STAGE_WIDTH * 5.0f, 0.5f, 12.0f);
  AddModel(*counter, counterSize, Color(0.85f, 0.85f, 0.8f), "Counter");
  // The collider takes the model's size, so food comes to rest on the surface the player sees.
  counter->AddComponent<platform::BoxCollider>()->SetSize(counterSize);
  auto* level = root->AddComponent<Level>();
  level->stageTemplates = std::move(stages);
  return root;
}

// The registry is given builders, not finished templates. The level comes last because its builder
// looks up the others by name.
void RegisterLevelTemplates() {
  using platform::TemplateRegistry;
  TemplateRegistry::Register(CUTTING_BOARD_STAGE_TEMPLATE,
                             [] { return BuildCuttingBoardStageTemplate(); });
  // The same constant is both the registry key and the name of the root, so a template can be
  // recognised by the name it was found under.
  TemplateRegistry::Register(PLATE_STAGE_TEMPLATE, [] {
    return BuildPlateStageTemplate<PlateLevelStage>(PLATE_STAGE_TEMPLATE);
  });
  TemplateRegistry::Register(BOWL_STAGE_TEMPLATE, [] {
    return BuildPlateStageTemplate<BowlLevelStage>(BOWL_STAGE_TEMPLATE);
  });
  TemplateRegistry::Register(PIE_PLATE_STAGE_TEMPLATE, [] {
    return BuildPlateStageTemplate<PiePlateLevelStage>(PIE_PLATE_STAGE_TEMPLATE);
  });
  TemplateRegistry::Register(PUT_ON_PLATE_STAGE_TEMPLATE,
                             [] { return BuildPutOnPlateStageTemplate(); });
  RegisterCounterStageTemplates();
  RegisterPieStageTemplates();
  RegisterPanStageTemplates();
  TemplateRegistry::Register(LEVEL_TEMPLATE, [] { return BuildLevelTemplate(); });
}

}  // namespace content
