/*
 * Builds the dough drop, the dough stage and the oven stage, and registers their builders. The
 * stage builders create a root with its stage component, set up the cameras, assemble the
 * container (cake pan or oven) with its child poses and triggers, and pass it to
 * SetTablewareContainer. The dough stage looks up the drop template by name while it is being
 * built, so the drop should be registered before that. The CakePan layer name ties the parts
 * together: it is the slab's layer, the result layer of the drops and the layer the coverage
 * checker is given.
 */
#include "app/content/pie_stage_templates.h"

#include <string>

#include "app/content/physics_layers.h"
#include "app/content/template_parts.h"
#include "cutting/cuttable.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/game_layers.h"
#include "game/mover.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "stages/dough/baker.h"
#include "stages/dough/baker_controller.h"
#include "stages/dough/baker_controller_strategy.h"
#include "stages/dough/baker_level_stage.h"
#include "stages/dough/dough_bag.h"
#include "stages/dough/dough_container.h"
#include "stages/dough/dough_drop.h"
#include "stages/dough/dough_level_progress_checker.h"
#include "stages/dough/dough_level_stage.h"
#include "stages/dough/grid_generator.h"
#include "stages/pan/grill.h"
#include "ui/ingame_progress_bar.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

// Full extents. As with the other slabs the top face is at local y = 0, and the pie, grid, zones
// and bag area below are derived from the x and z sizes.
const Vector3 PAN_SIZE(2.6f, 0.2f, 2.6f);

// A door timeline: turns the door from one angle to another.
MTweens::MTweenAnimation* AddDoorTimeline(GameObject& owner, platform::Transform* door,
                                          const Vector3& from, const Vector3& to) {
  // Start and end angles are both given, so a timeline does not depend on where the door stands
  // when it begins. Calling this twice on one owner is fine: the calls add separate tweens and
  // timelines.
  auto* turn = owner.AddComponent<MTweens::MTweenRotation>();
  turn->target = door;
  turn->startRotation = from;
  turn->endRotation = to;
  turn->duration = 0.4f;
  auto* timeline = owner.AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(turn, 0.0f);
  return timeline;
}

}  // namespace

std::unique_ptr<GameObject> BuildDoughDropTemplate() {
  auto root = GameObject::CreateTemplate(DOUGH_DROP_TEMPLATE);
  // A new drop is on the default cuttable layer and changes to resultLayer, set below, later on.
  // The checker is given that second layer's name, which lets it tell such drops from new ones.
  PutOnLayer(*root, DEFAULT_CUTTABLE_LAYER);
  const Vector3 size(0.14f, 0.1f, 0.14f);
  AddModel(*root, size, Color(0.95f, 0.88f, 0.7f), "DoughDrop");
  root->AddComponent<platform::BoxCollider>()->SetSize(size);
  root->AddComponent<platform::Rigidbody>()->SetMass(0.02f);
  root->AddComponent<DoughDrop>()->resultLayer = CAKE_PAN_LAYER;
  return root;
}

// Everything the stage refers to is created under the root, so the returned pointer keeps the
// whole set-up alive.
std::unique_ptr<GameObject> BuildDoughStageTemplate() {
  auto root = GameObject::CreateTemplate(DOUGH_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<DoughLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 6.0f, 8.0f);

  GameObject* panObject = Child(*root, "CakePan", Vector3::Zero);
  AddSlab(*panObject, PAN_SIZE, Color(0.55f, 0.55f, 0.6f), "CakePanSlab", CAKE_PAN_LAYER);
  auto* pan = panObject->AddComponent<DoughContainer>();
  pan->defaultTransform = &panObject->GetTransform();
  pan->unloadTransform =
      &Child(*panObject, "Unload", Vector3(0, 0, -PAN_SIZE.z * 0.5f))->GetTransform();
  pan->unloadContainerTransform =
      &Child(*panObject, "ReceiveHere", Vector3(0, 1.2f, 0), Quaternion::Euler(0, 0, 30))
           ->GetTransform();
  pan->unloadCameraTransform = CameraPose(*panObject, "UnloadCamera", 6.0f);
  pan->defaultCameraTransform = CameraPose(*panObject, "PanCamera", 6.0f);
  SetCameraSpeeds(pan->cameraTranslateSettings);
  // Covers the pan's footprint from the surface up to y = 1.5. It starts inactive, unlike the
  // coverage zones further down.
  pan->detectObjectsTriggerHandler = AddTrigger(*panObject, "DetectObjects", Vector3(0, 0.75f, 0),
                                                Vector3(PAN_SIZE.x, 1.5f, PAN_SIZE.z), false);
  pan->objectParentTransform = &Child(*panObject, "Objects", Vector3::Zero)->GetTransform();
  pan->removeOffset = Vector3(0, 4.0f, 0);
  pan->removeTranslateSettings.duration = 0.5f;
  pan->moveOutPieDuration = 1.2f;
  pan->moveOutPieHeight = 4.0f;

  // Raised by half the pie's height of 0.3, so its base rests on the slab's surface and its top is
  // at y = 0.3.
  GameObject* pieObject = Child(*panObject, "Pie", Vector3(0, 0.15f, 0));
  // 0.4 less than the pan in both directions, 2.2 x 2.2, which leaves a rim of 0.2 on each side.
  const Vector3 pieSize(PAN_SIZE.x - 0.4f, 0.3f, PAN_SIZE.z - 0.4f);
  AddModel(*pieObject, pieSize, Color(0.85f, 0.65f, 0.35f), "Pie");
  pieObject->AddComponent<platform::BoxCollider>()->SetSize(pieSize);
  auto* pieBody = pieObject->AddComponent<platform::Rigidbody>();
  // Kinematic, so falling drops cannot push the pie and gravity does not move it. The mass matters
  // once the body is made dynamic.
  pieBody->SetIsKinematic(true);
  pieBody->SetMass(1.5f);
  auto* pie = pieObject->AddComponent<Cuttable>();
  pie->ingredientType = IngredientType::Pie;
  pie->SetMaxCuts(0);
  pan->pie = pie;
  // The pie's baked look follows the oven's bar.
  auto* bake = pieObject->AddComponent<MTweens::MTweenAnimation>();
  // No tweens are added to this timeline, so its length has to be given explicitly.
  bake->duration = 1.0f;
  pan->bakePieAnimation = bake;

  // Lies 0.01 above the top of the pie, so the two faces do not share a plane and flicker. The
  // grid has the pie's footprint.
  GameObject* surface = Child(*panObject, "DoughSurface", Vector3(0, 0.31f, 0));
  auto* grid = surface->AddComponent<GridGenerator>();
  grid->gridWidth = PAN_SIZE.x - 0.4f;
  grid->gridHeight = PAN_SIZE.z - 0.4f;
  // Over a side of 2.2 this is roughly 18 steps; the vertex count grows with the square of the
  // density.
  grid->vertexDensityPerUnit = 8.0f;
  grid->gridMaterial = platform::Material::Create("Standard");
  pan->_gridGenerator = grid;
  // Turned 90 degrees about x to look straight down at the pan from 3 above.
  GameObject* lens =
      Child(*panObject, "DoughCamera", Vector3(0, 3, 0), Quaternion::Euler(90, 0, 0));
  auto* camera = lens->AddComponent<platform::Camera>();
  camera->SetOrthographic(true);
  // The orthographic size is half the visible height: 1.3 shows 2.6, the full depth of the pan
  // when the target is square. It uses x, which works because the pan is square.
  camera->SetOrthographicSize(PAN_SIZE.x * 0.5f);
  // Switched off so that it does not draw together with the stage's main view; the pan keeps the
  // reference.
  camera->SetEnabled(false);
  pan->_renderTextureCamera = camera;

  auto* checker =
      Child(*panObject, "Coverage", Vector3::Zero)->AddComponent<DoughLevelProgressChecker>();
  checker->doughDropLayerName = CAKE_PAN_LAYER;
  // A quarter of the pan, 0.65. Zones centred at plus and minus 0.65 with sides of 1.3 tile the
  // 2.6 pan without gap or overlap. In height they span 0.1 to 0.5, which encloses the dough
  // surface at 0.31.
  const float q = PAN_SIZE.x * 0.25f;
  int zone = 0;
  for (const Vector3& at :
       {Vector3(-q, 0.3f, -q), Vector3(q, 0.3f, -q), Vector3(-q, 0.3f, q), Vector3(q, 0.3f, q)}) {
    const std::string name = "Zone" + std::to_string(zone++);
    checker->levelTriggerHandlers.emplace_back(
        AddTrigger(*panObject, name.c_str(), at, Vector3(q * 2, 0.4f, q * 2), true));
  }
  pan->doughLevelProgressChecker = checker;
  stage->doughContainer = pan;
  stage->SetTablewareContainer(pan);

  // Serves as the centre of the bag's allowed area and as its finishing point, so moving it shifts
  // both.
  platform::Transform* centre = &Child(*root, "BagArea", Vector3::Zero)->GetTransform();
  GameObject* bagObject = Child(*root, "DoughBag", Vector3(0, 0, -3.0f));
  auto* mover = bagObject->AddComponent<Mover>();
  mover->RestrictiveArea().SetAreaTransform(centre);
  // The area is 2 x 2, so the bag's centre stays 0.1 inside the pie's edge and 0.3 inside the
  // pan's. The bag itself is created at z = -3, outside this area.
  mover->RestrictiveArea().areaWidth = PAN_SIZE.x - 0.6f;
  mover->RestrictiveArea().areaDepth = PAN_SIZE.z - 0.6f;
  GameObject* nozzle = Child(*bagObject, "Nozzle", Vector3(0, 2.2f, 0));
  AddModel(*nozzle, Vector3(0.4f, 0.8f, 0.4f), Color(0.95f, 0.95f, 0.95f), "PipingBag");
  auto* bag = bagObject->AddComponent<DoughBag>();
  bag->dropsTransform = &nozzle->GetTransform();
  bag->finishBagTransform = centre;
  bag->showBagMoveVelocity = 8.0f;
  // If no drop template is found the bag is still built, with dropTemplate left unset. The bag
  // refers to the registered template's component and does not own it.
  if (GameObject* drop = platform::TemplateRegistry::Find(DOUGH_DROP_TEMPLATE)) {
    bag->dropTemplate = drop->GetComponent<DoughDrop>();
  }
  stage->doughBag = bag;

  stage->doughTransform = &Child(*root, "PanHome", Vector3::Zero)->GetTransform();
  stage->additionalTranslateTransform =
      &Child(*root, "PanVia", Vector3(STAGE_WIDTH * 0.5f, 2.5f, 0))->GetTransform();
  stage->useBezier = true;
  stage->translateSettings.duration = 0.9f;
  stage->objectsDrag = {1.0f, 2.0f};
  stage->objectsAngularDrag = {1.0f, 2.0f};
  return root;
}

// Positions in the oven are local to the Oven object, which stands 1 behind the root's origin.
std::unique_ptr<GameObject> BuildBakerStageTemplate() {
  auto root = GameObject::CreateTemplate(BAKER_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<BakerLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 7.0f, 9.0f);

  GameObject* ovenObject = Child(*root, "Oven", Vector3(0, 0, 1.0f));
  // Centred at half its height, so it stands on the floor. Its depth runs from z = -0.7 to 1.7,
  // which puts the front face where the door is placed.
  AddModel(*Child(*ovenObject, "OvenBody", Vector3(0, 1.25f, 0.5f)), Vector3(3.2f, 2.5f, 2.4f),
           Color(0.3f, 0.3f, 0.32f), "OvenBody");
  auto* oven = ovenObject->AddComponent<Baker>();
  oven->defaultTransform = &ovenObject->GetTransform();
  oven->bakeTransform = &Child(*ovenObject, "Inside", Vector3(0, 0.8f, 0.5f))->GetTransform();
  oven->unloadContainerTransform =
      &Child(*ovenObject, "AtTheDoor", Vector3(0, 0.8f, -1.6f))->GetTransform();
  // The oven uses one pose for both roles, 0.9 in front of the front face.
  oven->unloadTransform = oven->unloadContainerTransform;
  oven->unloadCameraTransform = CameraPose(*ovenObject, "UnloadCamera", 6.0f);
  oven->defaultCameraTransform = CameraPose(*ovenObject, "OvenCamera", 7.0f);
  SetCameraSpeeds(oven->cameraTranslateSettings);
  oven->bakeTranslateSettings.duration = 0.6f;
  // This object is the hinge. The panel is a child raised by half its height of 2, so its lower
  // edge lies on the hinge and the door folds about that edge.
  GameObject* door = Child(*ovenObject, "Door", Vector3(0, 0.1f, -0.7f));
  AddModel(*Child(*door, "DoorPanel", Vector3(0, 1.0f, 0)), Vector3(3.0f, 2.0f, 0.1f),
           Color(0.2f, 0.2f, 0.22f), "OvenDoor");
  // Opening ends at the angle where closing starts; change both if the door should open further.
  oven->openAnimation =
      AddDoorTimeline(*door, &door->GetTransform(), Vector3::Zero, Vector3(-100.0f, 0, 0));
  oven->closeAnimation =
      AddDoorTimeline(*door, &door->GetTransform(), Vector3(-100.0f, 0, 0), Vector3::Zero);
  ovenObject->AddComponent<BakerControllerStrategy>();
  GameObject* heat = Child(*ovenObject, "Heat", Vector3::Zero);
  auto* grill = heat->AddComponent<Grill>();
  // Reaches from y = 0.3 to 1.5 around the Inside pose, so a pie carried there is in the heat. The
  // zone is active from the start.
  grill->grillTrigger =
      AddTrigger(*heat, "HeatZone", Vector3(0, 0.9f, 0.5f), Vector3(2.8f, 1.2f, 2.2f), true);
  grill->grillDuration = 2.0f;
  ovenObject->AddComponent<BakerController>()->grill = grill;
  stage->baker = oven;
  stage->SetTablewareContainer(oven);
  // A separate target for the oven at the root's origin, independent of where the oven was
  // created.
  stage->bakerTransform = &Child(*root, "OvenHome", Vector3::Zero)->GetTransform();
  stage->ingameProgressBar =
      Child(*root, "RoundBar", Vector3(2.2f, 2.0f, -1.0f))->AddComponent<IngameRoundProgressBar>();
  stage->additionalTranslateTransform =
      &Child(*root, "PanVia", Vector3(STAGE_WIDTH * 0.5f, 3.0f, -1.0f))->GetTransform();
  stage->useBezier = true;
  stage->translateSettings.duration = 0.9f;
  return root;
}

void RegisterPieStageTemplates() {
  using platform::TemplateRegistry;
  // The drop comes first because the dough stage's builder searches the registry for it.
  TemplateRegistry::Register(DOUGH_DROP_TEMPLATE, [] { return BuildDoughDropTemplate(); });
  TemplateRegistry::Register(DOUGH_STAGE_TEMPLATE, [] { return BuildDoughStageTemplate(); });
  TemplateRegistry::Register(BAKER_STAGE_TEMPLATE, [] { return BuildBakerStageTemplate(); });
}

}  // namespace content
