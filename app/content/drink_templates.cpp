/*
 * Builds the object trees of the drink stages in code and registers a builder for each under its
 * template name. Lookups nest: building the fridge stage finds the container templates by name,
 * and building a container finds and clones an ingredient template, so the registrations have to
 * be in place before the first lookup. Each builder creates child objects, attaches components and
 * stores pointers to those children in the components' fields, which ties them to the lifetime of
 * the returned root. The jar's tilt is computed per tick, from the state of the animator that the
 * blender's builder sets up.
 */
#include "app/content/drink_templates.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/content/ingredient_meshes.h"
#include "app/content/ingredient_templates.h"
#include "app/content/template_parts.h"
#include "cutting/cuttable.h"
#include "cutting/mesh_conversion.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/game_layers.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "stages/fridge/fridge.h"
#include "stages/fridge/fridge_container.h"
#include "stages/fridge/fridge_level_stage.h"
#include "stages/fridge/ingredients_spawn_controller.h"
#include "stages/fridge/kitchen_scales_container.h"
#include "stages/mixing/blender.h"
#include "stages/mixing/blender_controller.h"
#include "stages/mixing/blender_level_stage.h"
#include "stages/mixing/glass.h"
#include "stages/mixing/glass_level_stage.h"
#include "stages/mixing/liquid_controller.h"
#include "stages/mixing/wobble.h"
#include "stages/pan/pan_controller.h"

// With the 1.5 s clip built below and the default riseShare of 0.8, the jar is at 50 degrees after
// 0.6 s (normalized time 0.4), reaches 100 at 1.2 s and holds there until the state ends. If
// either handle is empty the jar is left as it is.
void BlenderTipOver::Tick() {
  platform::Animator* a = animator.Get();
  platform::Transform* t = jar.Get();
  if (!a || !t) return;
  float angle = 0.0f;
  if (a->IsInState(Blender::UNLOAD_TRIGGER)) {
    // A riseShare of zero would divide by zero, so it counts as a rise that is already complete.
    // The clamp below keeps the angle between zero and maxAngle when the normalized time runs past
    // the rise.
    const float share = riseShare > 0.0f ? a->NormalizedTime() / riseShare : 1.0f;
    angle = maxAngle * (share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share));
  }
  // The rotation is set outright, not added to, so nothing accumulates between ticks and leaving
  // the state brings the jar upright on the next tick.
  t->SetLocalRotation(platform::Quaternion::AngleAxis(angle, platform::Vector3::Forward));
}

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using CT = FridgeContainerType;

// The fridge shelf: 3 x 2 cells over 4.5 x 3 units.
constexpr int CELLS_X = 3;
constexpr int CELLS_Z = 2;
constexpr float AREA_X = 4.5f;
constexpr float AREA_Z = 3.0f;
constexpr float CELL_X = AREA_X / CELLS_X;
constexpr float CELL_Z = AREA_Z / CELLS_Z;
// The blender's jar (inner size) and the glass.
constexpr float JAR_HALF = 0.8f;
// JAR_HALF is half the inner width, so the space inside the walls measures 1.6 x 2.0 x 1.6.
constexpr float JAR_HEIGHT = 2.0f;

// A solid box (model and collider) at `at` under `parent`.
GameObject* AddBlock(GameObject& parent, const char* name, const Vector3& at, const Vector3& size,
                     const Color& color, const char* layer) {
  GameObject* o = Child(parent, name, at);
  PutOnLayer(*o, layer);
  AddModel(*o, size, color, name);
  o->AddComponent<platform::BoxCollider>()->SetSize(size);
  return o;
}

// What each container kind holds: the ingredient's template name and how many.
struct ContainerKind {
  CT type;
  IngredientType ingredient;
  // Null means the kind holds no fruit, and the builder then skips the registry lookup.
  const char* templateName;
  int sizeByX;
  int count;
};

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. Registration and the fridge stage both loop over it, so a new row
// is registered and offered to the fridge without further edits.
const std::vector<ContainerKind>& ContainerKinds() {
  static const std::vector<ContainerKind> kinds = {
      {CT::Empty_1x1, IngredientType::None, nullptr, 1, 0},
      {CT::Banana_2x1, IngredientType::Banana, "Banana", 2, 2},
      {CT::Strawberry_1x1, IngredientType::Strawberry, "Strawberry", 1, 3},
      {CT::Orange_1x1, IngredientType::Orange, "Orange", 1, 1},
      {CT::GreenApple_1x1, IngredientType::GreenApple, "GreenApple", 1, 1},
      {CT::Tomato_1x1, IngredientType::Tomato, "Tomato", 1, 2},
  };
  return kinds;
}

}  // namespace

std::string FridgeContainerTemplateName(FridgeContainerType type) {
  return "FridgeContainer" + std::to_string(static_cast<int>(type));
}

// Returns null for a type without a row in the table. Pieces are cloned into the template itself,
// so an instance made from it already carries its fruit.
std::unique_ptr<GameObject> BuildFridgeContainerTemplate(FridgeContainerType type) {
  const ContainerKind* kind = nullptr;
  for (const ContainerKind& k : ContainerKinds()) {
    if (k.type == type) kind = &k;
  }
  if (!kind) return nullptr;
  auto root = GameObject::CreateTemplate(FridgeContainerTemplateName(type));
  auto* container = root->AddComponent<FridgeContainer>();
  container->type = type;
  container->sizeByX = kind->sizeByX;
  container->ingredientType = kind->ingredient;
  container->ingredientTargetRotationOffset = Vector3(20.0f, 90.0f, 20.0f);
  // The tray the finger taps; the pivot sits in the first cell, the tray covers them all.
  const float width = CELL_X * static_cast<float>(kind->sizeByX);
  // For a kind two cells wide, width is 3.0, so the tray is centred at x 0.75 and measures 2.76;
  // for one cell it is centred at 0 and measures 1.38. The 0.92 leaves a gap of 0.12 between
  // neighbouring one-cell trays.
  GameObject* tray = AddBlock(*root, "Tray", Vector3((width - CELL_X) * 0.5f, 0.0f, 0.0f),
                              Vector3(width * 0.92f, 0.15f, CELL_Z * 0.92f),
                              Color(0.8f, 0.9f, 0.95f), GameLayers::CONTAINER);
  (void)tray;
  GameObject* ingredientTemplate =
      kind->templateName ? platform::TemplateRegistry::Find(kind->templateName) : nullptr;
  // A missing ingredient template ends the loop before it starts, which leaves an empty tray
  // rather than a failed build.
  for (int i = 0; i < kind->count && ingredientTemplate; ++i) {
    GameObject* piece = platform::Instantiate(*ingredientTemplate, &root->GetTransform());
    if (!piece) continue;
    // Spreads the pieces evenly from -0.5 to 0.5: three strawberries in a one-cell tray land at x
    // -0.45, 0 and 0.45, two bananas in a two-cell tray at -0.15 and 1.65. A single piece sits in
    // the middle, which also avoids dividing by zero.
    const float spread = kind->count > 1 ? static_cast<float>(i) / (kind->count - 1) - 0.5f : 0.0f;
    piece->GetTransform().SetLocalPosition(
        Vector3((width - CELL_X) * 0.5f + spread * (width * 0.6f), 0.45f, 0.0f));
    piece->GetTransform().SetLocalScale(Vector3(0.8f, 0.8f, 0.8f));
    if (auto* body = piece->GetComponent<platform::Rigidbody>()) {
      // Kinematic and without gravity, the fruit keeps its place on the tray instead of falling or
      // being knocked aside.
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    }
    if (Cuttable* cuttable = piece->GetComponent<Cuttable>()) {
      container->ingredients.emplace_back(cuttable);
    }
  }
  return root;
}

std::unique_ptr<GameObject> BuildFridgeStageTemplate() {
  auto root = GameObject::CreateTemplate(FRIDGE_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<FridgeLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 6.5f, 8.0f);
  stage->ingredientsContainerTranslateDelay = 0.8f;

  GameObject* fridgeObject = Child(*root, "Fridge", Vector3::Zero);
  AddBlock(*fridgeObject, "FridgeBack", Vector3(0.0f, 1.0f, AREA_Z * 0.5f + 0.2f),
           Vector3(AREA_X + 0.6f, 2.4f, 0.2f), Color(0.95f, 0.95f, 0.97f), GameLayers::STATIC);
  AddBlock(*fridgeObject, "FridgeShelf", Vector3(0.0f, -0.15f, 0.0f),
           Vector3(AREA_X + 0.6f, 0.1f, AREA_Z + 0.4f), Color(0.9f, 0.93f, 0.95f),
           GameLayers::STATIC);
  auto* fridge = fridgeObject->AddComponent<Fridge>();
  GameObject* containers = Child(*fridgeObject, "Containers", Vector3::Zero);
  containers->SetActive(false);  // on while the fridge is open
  fridge->containersRoot = &containers->GetTransform();
  // The grid gets the same constants that sized the trays; changing one side alone would make
  // trays overlap or drift from their cells.
  fridge->containersAreaSizeByX = AREA_X;
  fridge->containersAreaSizeByZ = AREA_Z;
  fridge->cellsCountByX = CELLS_X;
  fridge->cellsCountByZ = CELLS_Z;
  fridge->fillContainerType = CT::Empty_1x1;
  for (const ContainerKind& kind : ContainerKinds()) {
    // The lookup may build the container template on the spot. Kinds that yield nothing are left
    // out, so an index in this list need not match the row in the table.
    GameObject* templ = platform::TemplateRegistry::Find(FridgeContainerTemplateName(kind.type));
    if (FridgeContainer* c = templ ? templ->GetComponent<FridgeContainer>() : nullptr) {
      fridge->containerTemplates.emplace_back(c);
    }
  }
  stage->fridge = fridge;

  auto* spawner = root->AddComponent<IngredientsSpawnController>();
  IngredientsSpawnController::IngredientSpawnAnimation high;
  high.duration = 0.9f;
  high.intermediatePointDatas = {{4.0f, 0.3f}, {3.0f, 0.9f}};
  IngredientsSpawnController::IngredientSpawnAnimation low;
  low.duration = 0.8f;
  low.intermediatePointDatas = {{3.5f, 0.25f}, {2.8f, 0.9f}};
  spawner->ingredientSpawnAnimations = {high, low};
  // Enough drag that fruit settles where it lands instead of rolling off a flat plate.
  spawner->objectsDrag = 3.0f;
  spawner->objectsAngularDrag = 3.0f;
  spawner->downscaleIngredientDuration = 0.25f;
  spawner->upscaleIngredientDuration = 0.25f;
  stage->ingredientsSpawnController = spawner;
  return root;
}

std::unique_ptr<GameObject> BuildBlenderStageTemplate() {
  auto root = GameObject::CreateTemplate(BLENDER_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<BlenderLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 6.5f, 8.0f);
  stage->translateSettings.duration = 1.0f;
  stage->translateSettings.velocity = 8.0f;
  stage->useBezier = true;
  stage->additionalTranslateTransform =
      &Child(*root, "BlenderVia", Vector3(STAGE_WIDTH * 0.5f, 3.5f, 0))->GetTransform();

  GameObject* blenderObject = Child(*root, "Blender", Vector3::Zero);
  auto* body = blenderObject->AddComponent<platform::Rigidbody>();
  // A kinematic body is moved by code, so fruit landing in the jar cannot push the blender away.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  // The jar is a child of its own because BlenderTipOver turns only this object. Walls, liquid,
  // band markers and blend centre hang under it and tilt along; the spout, the object parent, the
  // cameras and the detection triggers hang under the blender and stay level.
  GameObject* jar = Child(*blenderObject, "Jar", Vector3::Zero);
  const Color glassy(0.85f, 0.92f, 0.95f);
  const float wall = 0.1f;
  AddBlock(*jar, "JarFloor", Vector3(0, -wall * 0.5f, 0),
           Vector3(JAR_HALF * 2 + wall * 2, wall, JAR_HALF * 2 + wall * 2),
           Color(0.3f, 0.3f, 0.35f), GameLayers::CONTAINER);
  const float mid = JAR_HEIGHT * 0.5f;
  // The side walls are centred 0.85 from the middle and are 0.1 thick, which puts their inner
  // faces at JAR_HALF.
  AddBlock(*jar, "JarLeft", Vector3(-JAR_HALF - wall * 0.5f, mid, 0),
           Vector3(wall, JAR_HEIGHT, JAR_HALF * 2), glassy, GameLayers::CONTAINER);
  AddBlock(*jar, "JarRight", Vector3(JAR_HALF + wall * 0.5f, mid, 0),
           Vector3(wall, JAR_HEIGHT, JAR_HALF * 2), glassy, GameLayers::CONTAINER);
  AddBlock(*jar, "JarFront", Vector3(0, mid, -JAR_HALF - wall * 0.5f),
           Vector3(JAR_HALF * 2 + wall * 2, JAR_HEIGHT, wall), glassy, GameLayers::CONTAINER);
  AddBlock(*jar, "JarBack", Vector3(0, mid, JAR_HALF + wall * 0.5f),
           Vector3(JAR_HALF * 2 + wall * 2, JAR_HEIGHT, wall), glassy, GameLayers::CONTAINER);

  // The liquid: a cylinder filling the jar from its floor.
  GameObject* liquidObject = Child(*jar, "Liquid", Vector3::Zero);
  // The disc is 1.52 wide in a 1.6 wide jar, so it stays clear of the walls and their faces do not
  // flicker against each other; the controller below still gets the jar's full inner radius.
  AddModel(*liquidObject, Vector3(JAR_HALF * 1.9f, 0.05f, JAR_HALF * 1.9f), Color(1.0f, 1.0f, 1.0f),
           "BlenderLiquid");
  auto* liquid = liquidObject->AddComponent<LiquidController>();
  liquid->cylinderRadius = JAR_HALF;
  liquid->cylinderHeight = JAR_HEIGHT;
  liquid->maxFillAmount = {0.0f, 1.8f};
  liquid->cylinderTransform = &liquidObject->GetTransform();
  liquid->rotateTransform = &Child(*liquidObject, "Surface", Vector3::Zero)->GetTransform();
  liquid->defaultColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
  liquid->defaultTransparency = 0.5f;
  liquid->liquidTriggerHandler =
      AddTrigger(*liquidObject, "LiquidTrigger", Vector3(0, JAR_HEIGHT * 0.5f, 0),
                 Vector3(JAR_HALF * 2, JAR_HEIGHT, JAR_HALF * 2), false);
  GameObject* liquidBody = Child(*liquidObject, "LiquidBody", Vector3::Zero);
  liquid->wobbles = {liquidBody->AddComponent<Wobble>()};

  auto* blender = blenderObject->AddComponent<Blender>();
  blender->defaultTransform = &blenderObject->GetTransform();
  // The spout: the jar's top edge on the side it tips toward.
  blender->unloadTransform =
      &Child(*blenderObject, "Spout", Vector3(-JAR_HALF, JAR_HEIGHT, 0))->GetTransform();
  blender->objectParentTransform = &Child(*blenderObject, "Objects", Vector3::Zero)->GetTransform();
  blender->unloadContainerTransform =
      &Child(*blenderObject, "ReceiveHere", Vector3(0, JAR_HEIGHT + 0.8f, 0))->GetTransform();
  blender->unloadCameraTransform = CameraPose(*blenderObject, "UnloadCamera", 6.0f);
  blender->defaultCameraTransform = CameraPose(*blenderObject, "BlenderCamera", 6.5f);
  SetCameraSpeeds(blender->cameraTranslateSettings);
  // This trigger is 1.76 wide, so it reaches into the walls and catches fruit pressed against
  // them; the volume trigger after it ends at the inner faces.
  blender->detectObjectsTriggerHandler =
      AddTrigger(*blenderObject, "DetectObjects", Vector3(0, JAR_HEIGHT * 0.5f, 0),
                 Vector3(JAR_HALF * 2.2f, JAR_HEIGHT, JAR_HALF * 2.2f), false);
  blender->liquidTriggerHandler =
      AddTrigger(*blenderObject, "VolumeTrigger", Vector3(0, JAR_HEIGHT * 0.5f, 0),
                 Vector3(JAR_HALF * 2, JAR_HEIGHT, JAR_HALF * 2), true);
  blender->liquidController = liquid;
  // Both markers start on the jar's floor, so the band between them has no height until something
  // places them.
  blender->correctSpaceMin = &Child(*jar, "BandLow", Vector3::Zero)->GetTransform();
  blender->correctSpaceMax = &Child(*jar, "BandHigh", Vector3::Zero)->GetTransform();
  blender->scaleFactor = 1.0f;
  blender->blendTransform = &Child(*jar, "BlendCentre", Vector3(0, 0.5f, 0))->GetTransform();
  blender->objectsDrag = {1.0f, 2.0f};
  blender->objectsAngularDrag = {1.0f, 2.0f};
  blender->changeDragDuration = 0.5f;
  blender->removeOffset = Vector3(0, 3.0f, 0);
  blender->removeTranslateSettings.duration = 0.5f;
  // The fridge drops its fruit into the jar's mouth.
  auto* scales = blenderObject->AddComponent<KitchenScalesContainer>();
  // The drop area is centred 0.3 above the rim, and its 0.64 stays under the 0.8 of JAR_HALF so
  // that fruit comes down inside the walls.
  scales->ingredientsTargetAreaBounds = {Vector3(0, JAR_HEIGHT + 0.3f, 0),
                                         Vector3(JAR_HALF * 0.8f, 0.2f, JAR_HALF * 0.8f)};

  // The tip-over: "Unload" tips the jar over 1.2 s; the clip's end event sends it away.
  auto controller = std::make_shared<platform::AnimatorController>();
  // One constant names both the trigger and the state, and BlenderTipOver::Tick asks the animator
  // for that state, so a change has to go through the constant.
  controller->AddParameter(Blender::UNLOAD_TRIGGER, platform::AnimatorParameterType::kTrigger);
  platform::AnimationClip idle{"Idle", 1.0f, true, {}};
  platform::AnimationClip tip{"Unload", 1.5f, false, {}};
  // The event fires at 1.45 s, when the jar has been fully tipped since 1.2 s, and still 0.05 s
  // before the clip ends and the state is left.
  tip.events.push_back(
      {1.45f, AnimationEventController::FIRE_EVENT, Blender::UNLOAD_FINISH_EVENT, 0.0f, 0});
  controller->AddState("Idle", idle);
  controller->AddState(Blender::UNLOAD_TRIGGER, tip);
  platform::AnimatorTransition toTip;
  toTip.to = Blender::UNLOAD_TRIGGER;
  toTip.conditions = {{platform::AnimatorConditionMode::kIf, Blender::UNLOAD_TRIGGER, 0.0f}};
  controller->AddTransition(toTip);
  platform::AnimatorTransition back;
  back.from = Blender::UNLOAD_TRIGGER;
  back.to = "Idle";
  // The way back has no condition and waits for the whole clip. The clip does not loop, so without
  // this transition the animator would stay in the unload state and the jar would stay tipped.
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  controller->AddTransition(back);
  auto* animator = blenderObject->AddComponent<platform::Animator>();
  animator->SetController(controller);
  blender->animator = animator;
  blender->animationEventController = blenderObject->AddComponent<AnimationEventController>();
  auto* tipOver = blenderObject->AddComponent<BlenderTipOver>();
  tipOver->animator = animator;
  tipOver->jar = &jar->GetTransform();
  blenderObject->AddComponent<BlenderController>();

  stage->blender = blender;
  stage->blenderTransform = &Child(*root, "BlenderHome", Vector3::Zero)->GetTransform();
  stage->SetTablewareContainer(blender);
  return root;
}

std::unique_ptr<GameObject> BuildGlassStageTemplate() {
  auto root = GameObject::CreateTemplate(GLASS_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<GlassLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 5.0f, 7.0f);
  stage->levelStageDuration = 1.5f;
  stage->translateSettings.duration = 0.8f;
  stage->additionalTranslateTransform =
      &Child(*root, "GlassVia", Vector3(STAGE_WIDTH * 0.5f, 2.5f, 0))->GetTransform();

  GameObject* glassObject = Child(*root, "Glass", Vector3::Zero);
  auto* body = glassObject->AddComponent<platform::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  AddBlock(*glassObject, "GlassFoot", Vector3(0, -0.05f, 0), Vector3(0.8f, 0.1f, 0.8f),
           Color(0.85f, 0.92f, 0.95f), GameLayers::CONTAINER);
  auto* glass = glassObject->AddComponent<Glass>();
  glass->defaultTransform = &glassObject->GetTransform();
  glass->unloadTransform = &Child(*glassObject, "Unload", Vector3(0, 1.3f, 0))->GetTransform();
  // Where the blender's spout stops: just above the rim, to the glass's +x side of its middle.
  glass->unloadContainerTransform =
      &Child(*glassObject, "ReceiveHere", Vector3(0.2f, 1.8f, 0))->GetTransform();
  glass->unloadCameraTransform = CameraPose(*glassObject, "UnloadCamera", 5.0f);
  glass->defaultCameraTransform = CameraPose(*glassObject, "GlassCamera", 5.0f);
  SetCameraSpeeds(glass->cameraTranslateSettings);
  glass->detectObjectsTriggerHandler = AddTrigger(
      *glassObject, "DetectObjects", Vector3(0, 0.7f, 0), Vector3(1.0f, 1.4f, 1.0f), false);
  glass->objectParentTransform = &Child(*glassObject, "Objects", Vector3::Zero)->GetTransform();
  glass->objectsDrag = {1.0f, 2.0f};
  glass->objectsAngularDrag = {1.0f, 2.0f};
  glass->changeDragDuration = 0.5f;

  GameObject* liquidObject = Child(*glassObject, "GlassLiquid", Vector3::Zero);
  AddModel(*liquidObject, Vector3(0.6f, 0.05f, 0.6f), Color(1.0f, 1.0f, 1.0f), "GlassLiquid");
  auto* liquid = liquidObject->AddComponent<LiquidController>();
  // The cylinder is 0.7 wide around a 0.6 wide disc, and the fill limit of 1.1 stays 0.1 below its
  // height.
  liquid->cylinderRadius = 0.35f;
  liquid->cylinderHeight = 1.2f;
  liquid->maxFillAmount = {0.0f, 1.1f};
  liquid->cylinderTransform = &liquidObject->GetTransform();
  liquid->rotateTransform = &Child(*liquidObject, "GlassSurface", Vector3::Zero)->GetTransform();
  GameObject* liquidBody = Child(*liquidObject, "GlassLiquidBody", Vector3::Zero);
  liquid->wobbles = {liquidBody->AddComponent<Wobble>()};
  glass->liquidController = liquid;

  // Emptying tips the glass and back; the tip's end state ends it.
  GameObject* tilt = Child(*glassObject, "Tilt", Vector3::Zero);
  auto* tip = glassObject->AddComponent<MTweens::MTweenRotation>();
  tip->target = &tilt->GetTransform();
  tip->endRotation = Vector3(0, 0, 40);
  tip->duration = 0.6f;
  auto* unload = glassObject->AddComponent<MTweens::MTweenAnimation>();
  unload->AddTween(tip, 0.0f);
  glass->unloadAnimation = unload;
  // This must be the tween that sits on the timeline: another one would not be played by
  // unloadAnimation, so its end would not come.
  glass->eventTween = tip;

  stage->glass = glass;
  stage->glassTransform = &Child(*root, "GlassHome", Vector3::Zero)->GetTransform();
  stage->SetTablewareContainer(glass);
  return root;
}

void RegisterDrinkTemplates() {
  using platform::TemplateRegistry;
  for (const ContainerKind& kind : ContainerKinds()) {
    // The lambda keeps its own copy of the enum value, so it does not depend on the loop variable
    // when it runs later.
    const CT type = kind.type;
    TemplateRegistry::Register(FridgeContainerTemplateName(type),
                               [type] { return BuildFridgeContainerTemplate(type); });
  }
  TemplateRegistry::Register(FRIDGE_STAGE_TEMPLATE, [] { return BuildFridgeStageTemplate(); });
  TemplateRegistry::Register(BLENDER_STAGE_TEMPLATE, [] { return BuildBlenderStageTemplate(); });
  TemplateRegistry::Register(GLASS_STAGE_TEMPLATE, [] { return BuildGlassStageTemplate(); });
}

}  // namespace content
