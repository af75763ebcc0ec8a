/*
 * Builds the object trees of the two pan stages and registers a builder for both. A builder
 * creates the root and its stage component, places the cameras, then calls AddPanRig, which wires
 * the animator, controller, strategies, quick-time events and pan together by pointer. The stage
 * hands the returned controller's current pan to SetTablewareContainer, so the rig has to exist by
 * then. In play, a trigger parameter starts a clip whose event carries the text from TossBody to
 * the AnimationEventController beside the animator. The frying-pan stage adds three progress bars,
 * the grill stage a two-point path.
 */
#include "app/content/pan_templates.h"

#include <memory>
#include <vector>

#include "app/content/template_parts.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/game_layers.h"
#include "platform/physics/box_collider.h"
#include "platform/render/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "stages/pan/frying_pan_level_stage.h"
#include "stages/pan/pan_controller_strategies.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

// Full extents, not half extents. AddSlab sinks the slab by half its thickness, so the cooking
// surface is at local y = 0 and the offsets below are heights above it.
const Vector3 PAN_SIZE(3.0f, 0.12f, 3.0f);
// Wall centres sit at half this height, so the walls stand on the surface and reach from y = 0 to
// 0.5.
constexpr float WALL_HEIGHT = 0.5f;

// A clip event carries its argument as text, so the push ranges are packed into a body and
// serialised here. The first number of a pair is the lower bound; the tilt range is the same for
// all tosses.
std::string TossBody(float minForce, float maxForce) {
  AnimationEventController::TossEventBody body;
  body.eventName = "Toss";
  body.pushForce = {minForce, maxForce};
  body.pushTilt = {0.0f, 1.0f};
  return AnimationEventController::ToText(body);
}

// Idle while "PlayIdle"; the toss, swipe and error triggers play their clip once and go back.
// The toss and swipe clips fire the toss body that throws the food.
std::shared_ptr<const platform::AnimatorController> RigAnimations() {
  using platform::AnimatorConditionMode;
  using platform::AnimatorParameterType;
  // State names and parameter names must match the strings used in the transitions below; a
  // renamed state has to be changed in both places.
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->name = "PanRig";
  controller->AddParameter(PanController::PLAY_IDLE, AnimatorParameterType::kBool);
  for (const char* trigger : {PanController::PLAY_TOSS, PanController::PLAY_SWIPE_RIGHT,
                              PanController::PLAY_SWIPE_LEFT, PanController::PLAY_ERROR}) {
    controller->AddParameter(trigger, AnimatorParameterType::kTrigger);
  }
  controller->AddState("Rest", {"Rest", 1.0f, true, {}});
  controller->AddState("Idle", {"Idle", 1.0f, true, {}});
  // Makes a half-second clip that does not loop. A positive force adds one event at 0.15 s with a
  // range from half the force up to the force: 3 gives 1.5 to 3, and 2 gives 1 to 2. A force of 0
  // adds no event, so the error clip plays without throwing the food.
  auto clip = [](const char* name, float force) {
    platform::AnimationClip c{name, 0.5f, false, {}};
    if (force > 0.0f) {
      c.events.push_back(
          {0.15f, AnimationEventController::FIRE_EVENT, TossBody(force * 0.5f, force)});
    }
    return c;
  };
  controller->AddState("Toss", clip("Toss", 3.0f));
  controller->AddState("SwipeRight", clip("SwipeRight", 2.0f));
  controller->AddState("SwipeLeft", clip("SwipeLeft", 2.0f));
  controller->AddState("Error", clip("Error", 0.0f));
  controller->defaultState = "Rest";
  // Rest and Idle follow the bool in both directions, so clearing PLAY_IDLE is enough to stop the
  // idle motion.
  controller->AddTransition(
      {"Rest", "Idle", {{AnimatorConditionMode::kIf, PanController::PLAY_IDLE}}});
  controller->AddTransition(
      {"Idle", "Rest", {{AnimatorConditionMode::kIfNot, PanController::PLAY_IDLE}}});
  const std::pair<const char*, const char*> plays[] = {
      {PanController::PLAY_TOSS, "Toss"},
      {PanController::PLAY_SWIPE_RIGHT, "SwipeRight"},
      {PanController::PLAY_SWIPE_LEFT, "SwipeLeft"},
      {PanController::PLAY_ERROR, "Error"}};
  for (const auto& [trigger, state] : plays) {
    controller->AddTransition({"", state, {{AnimatorConditionMode::kIf, trigger}}});
    // Going back needs no condition, just the end of the clip (exit time 1.0). It leads to Idle
    // even if PLAY_IDLE is off; the Idle to Rest transition then takes over.
    controller->AddTransition({state, "Idle", {}, true, 1.0f});
  }
  return controller;
}

// Creates one event object per kind and lists them on the controller in array order. The holder is
// switched off before the children are added, so they sit under an inactive parent from the start
// and serve as templates rather than running events.
void AddQuickTimeTemplates(GameObject& rig, PanController& controller) {
  GameObject* templates = Child(rig, "QuickTimeEventTemplates", Vector3::Zero);
  templates->SetActive(false);
  QuickTimeEvent* events[] = {
      Child(*templates, "SwipeUp", Vector3::Zero)->AddComponent<SwipeUpQuickTimeEvent>(),
      Child(*templates, "SwipeRight", Vector3::Zero)->AddComponent<SwipeRightQuickTimeEvent>(),
      Child(*templates, "SwipeLeft", Vector3::Zero)->AddComponent<SwipeLeftQuickTimeEvent>(),
      Child(*templates, "SwipeDown", Vector3::Zero)->AddComponent<SwipeDownQuickTimeEvent>(),
      Child(*templates, "Tap", Vector3::Zero)->AddComponent<TapQuickTimeEvent>()};
  for (QuickTimeEvent* e : events) controller.quickTimeEvents.emplace_back(e);
}

// The rig: controller, animator, clip relay, strategies, templates, and the pan with its walls,
// grill and triggers.
PanController* AddPanRig(GameObject& stage) {
  GameObject* rig = Child(stage, "PanRig", Vector3::Zero);
  // The animator first: the controller sets its parameters when it is created.
  auto* animator = rig->AddComponent<platform::Animator>();
  // The parameters are declared in RigAnimations, so this too has to happen before PanController
  // is added.
  animator->SetController(RigAnimations());
  auto* controller = rig->AddComponent<PanController>();
  controller->animator = animator;
  controller->animationEventController = rig->AddComponent<AnimationEventController>();
  auto* one = rig->AddComponent<PanControllerStrategy1>();
  // A triggered event slows time to 0.4 and a finished one brings it back to 1.0, both over 0.15.
  // The two belong together: without the second, the slow-down would outlast the event.
  one->onQteTriggered.resultTimeScale = 0.4f;
  one->onQteTriggered.duration = 0.15f;
  one->onQteFinished.resultTimeScale = 1.0f;
  one->onQteFinished.duration = 0.15f;
  rig->AddComponent<PanControllerStrategy2>();
  rig->AddComponent<PanControllerStrategy3>();
  rig->AddComponent<PanControllerStrategy4>();
  rig->AddComponent<PanControllerStrategy5>();
  AddQuickTimeTemplates(*rig, *controller);

  GameObject* panObject = Child(*rig, "Pan", Vector3::Zero);
  // This also puts a kinematic rigidbody on the Pan object. The walls below get colliders but no
  // body of their own, so they belong to the pan's body and move with it.
  AddSlab(*panObject, PAN_SIZE, Color(0.2f, 0.2f, 0.22f), "PanSlab", GameLayers::PLATE);
  // Low walls keep the food in while the pan tilts and tosses.
  struct Wall {
    Vector3 at, size;
  };
  // Half extents, 1.5 each, which put the walls, grip and rim on the edges of the slab.
  const float hx = PAN_SIZE.x * 0.5f, hz = PAN_SIZE.z * 0.5f;
  // Walls stand on the two x sides and at +z. The -z side stays open; that is the edge where
  // Unload and Grip are placed.
  const Wall walls[] = {{{hx, WALL_HEIGHT * 0.5f, 0}, {0.1f, WALL_HEIGHT, PAN_SIZE.z}},
                        {{-hx, WALL_HEIGHT * 0.5f, 0}, {0.1f, WALL_HEIGHT, PAN_SIZE.z}},
                        {{0, WALL_HEIGHT * 0.5f, hz}, {PAN_SIZE.x, WALL_HEIGHT, 0.1f}}};
  for (const Wall& w : walls) {
    GameObject* o = Child(*panObject, "PanWall", w.at);
    PutOnLayer(*o, GameLayers::PLATE);
    o->AddComponent<platform::BoxCollider>()->SetSize(w.size);
  }
  auto* pan = panObject->AddComponent<Pan>();
  // The pan's own transform fills several roles here: default pose, panTransform and the root of
  // the idle rotation. Moving one of them moves them all.
  pan->defaultTransform = &panObject->GetTransform();
  pan->unloadTransform = &Child(*panObject, "Unload", Vector3(0, 0, -hz))->GetTransform();
  // A receiving container's pose: 1.4 above the surface and rolled 30 degrees about z. As a child
  // of the pan it follows the pan's motion.
  pan->unloadContainerTransform =
      &Child(*panObject, "ReceiveHere", Vector3(0.0f, 1.4f, 0.0f), Quaternion::Euler(0, 0, 30))
           ->GetTransform();
  pan->unloadCameraTransform = CameraPose(*panObject, "UnloadCamera", 6.0f);
  pan->defaultCameraTransform = CameraPose(*panObject, "PanCamera", 6.0f);
  SetCameraSpeeds(pan->cameraTranslateSettings);
  // The box is 4 x 3 x 4, from the surface up to y = 3 and half a unit past the rim, so it also
  // covers food just outside the pan. It starts inactive and has to be switched on before it can
  // report anything.
  pan->detectObjectsTriggerHandler =
      AddTrigger(*panObject, "DetectObjects", Vector3(0, 1.5f, 0),
                 Vector3(PAN_SIZE.x + 1.0f, 3.0f, PAN_SIZE.z + 1.0f), false);
  // Exactly the pan's footprint, up to y = 2, and active from the start, unlike the detection box.
  pan->panTrigger = AddTrigger(*panObject, "PanTrigger", Vector3(0, 1.0f, 0),
                               Vector3(PAN_SIZE.x, 2.0f, PAN_SIZE.z), true);
  pan->objectParentTransform = &Child(*panObject, "Objects", Vector3::Zero)->GetTransform();
  pan->panTransform = &panObject->GetTransform();
  pan->panGrip = &Child(*panObject, "Grip", Vector3(0, 0, -hz))->GetTransform();
  pan->panViewTransform = &Child(*panObject, "FarRim", Vector3(0, 0, hz))->GetTransform();
  pan->idleAnimationRotateRoot = &panObject->GetTransform();
  pan->maxTiltDegrees = 12.0f;
  // Taken from PAN_SIZE so that the radius keeps up when the pan is resized; now 1.5.
  pan->panRadius = hx;
  pan->torque = {1.0f, 3.0f};
  pan->objectsDrag = {0.5f, 1.5f};
  pan->objectsAngularDrag = {0.5f, 1.5f};
  pan->changeDragDuration = 0.5f;
  pan->removeOffset = Vector3(0, 4.0f, 0);
  pan->removeTranslateSettings.duration = 0.5f;
  // The grill: the hot area over the pan, up to the height the food is tossed to.
  GameObject* grillObject = Child(*panObject, "Grill", Vector3::Zero);
  auto* grill = grillObject->AddComponent<Grill>();
  // The hot box is 3.5 x 2 x 3.5, a quarter unit past the rim on each side, and starts inactive.
  // It hangs under the pan, so the heat travels with it.
  grill->grillTrigger = AddTrigger(*grillObject, "GrillHot", Vector3(0, 1.0f, 0),
                                   Vector3(PAN_SIZE.x + 0.5f, 2.0f, PAN_SIZE.z + 0.5f), false);
  grill->grillDuration = 6.0f;
  pan->grill = grill;
  // The tip: a short rotation whose end state ends the emptying.
  GameObject* tilt = Child(*panObject, "Tilt", Vector3::Zero);
  auto* tip = panObject->AddComponent<MTweens::MTweenRotation>();
  // The tween turns the empty Tilt child, not the pan, so playing it leaves the slab, walls and
  // triggers where they are.
  tip->target = &tilt->GetTransform();
  tip->endRotation = Vector3(0, 0, 40);
  tip->duration = 0.6f;
  auto* unload = panObject->AddComponent<MTweens::MTweenAnimation>();
  // The rotation starts at 0, so the timeline lasts as long as the tween, 0.6.
  unload->AddTween(tip, 0.0f);
  pan->unloadAnimation = unload;
  // Must be the same tween that the timeline plays; the pan would otherwise wait on one that never
  // runs.
  pan->eventTween = tip;

  // Set before returning, because both stage builders ask the controller for its current pan
  // straight away.
  controller->pan = pan;
  controller->panTransform = &panObject->GetTransform();
  return controller;
}

// Creates a filled image and a UIProgressBar on one object and links them. The limits 0 and 1 let
// the bar use the image's whole fill range.
UIProgressBar* AddFill(GameObject& parent, const char* name) {
  GameObject* o = Child(parent, name, Vector3::Zero);
  auto* image = o->AddComponent<platform::Image>();
  image->SetType(platform::Image::Type::kFilled);
  auto* bar = o->AddComponent<UIProgressBar>();
  bar->progressBar = image;
  bar->minFill = 0.0f;
  bar->maxFill = 1.0f;
  return bar;
}

// The height is fixed at 40, so a bar and its cursor match in height and differ in width alone.
platform::RectTransform* AddRect(GameObject& parent, const char* name, float width) {
  GameObject* o = Child(parent, name, Vector3::Zero);
  auto* rect = o->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({width, 40.0f});
  return rect;
}

// Builds three bars from the same parts: two fills, a 600-wide rect and a 12-wide cursor. The
// cursor and the bar rect are siblings, so the cursor is not scaled or moved by the bar rect.
void AddBars(GameObject& stageObject, FryingPanLevelStage& stage) {
  GameObject* bars = Child(stageObject, "Bars", Vector3::Zero);
  GameObject* straight = Child(*bars, "IngameProgressBar", Vector3::Zero);
  auto* one = straight->AddComponent<IngameProgressBar>();
  one->beforeCorrectSpace = AddFill(*straight, "BeforeCorrect");
  one->correctSpace = AddFill(*straight, "Correct");
  one->progressBarRectTransform = AddRect(*straight, "Bar", 600.0f);
  one->cursor = AddRect(*straight, "Cursor", 12.0f);
  stage.ingameProgressBar = one;

  GameObject* multiObject = Child(*bars, "IngameMultiProgressBar", Vector3::Zero);
  auto* multi = multiObject->AddComponent<IngameMultiProgressBar>();
  // These two fills are templates for the multi bar, so they are kept under a parent of their own,
  // apart from the bar rect and the cursor.
  GameObject* fills = Child(*multiObject, "Fills", Vector3::Zero);
  multi->beforeCorrectSpaceTemplate = AddFill(*fills, "BeforeCorrect");
  multi->correctSpaceTemplate = AddFill(*fills, "Correct");
  multi->progressBarRectTransform = AddRect(*multiObject, "Bar", 600.0f);
  multi->cursor = AddRect(*multiObject, "Cursor", 12.0f);
  stage.ingameMultiProgressBar = multi;

  GameObject* heat = Child(*bars, "HeatBar", Vector3::Zero);
  auto* five = heat->AddComponent<PanControllerStrategy5ProgressBar>();
  five->beforeCorrectSpace = AddFill(*heat, "BeforeCorrect");
  five->correctSpace = AddFill(*heat, "Correct");
  five->progressBarRectTransform = AddRect(*heat, "Bar", 600.0f);
  five->cursor = AddRect(*heat, "Cursor", 12.0f);
  // The lever is a bare transform without an image; this bar alone has one.
  five->leverTransform = &Child(*heat, "Lever", Vector3::Zero)->GetTransform();
  stage.panControllerStrategy5ProgressBar = five;
}

}  // namespace

// Returns the root as the owner of the tree. The stage and controller hold plain pointers into
// that tree, so they are valid just as long as the root lives.
std::unique_ptr<GameObject> BuildFryingPanStageTemplate() {
  auto root = GameObject::CreateTemplate(FRYING_PAN_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<FryingPanLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 6.0f, 8.0f);
  PanController* controller = AddPanRig(*root);
  stage->panController = controller;
  stage->panTransform = &Child(*root, "PanHome", Vector3::Zero)->GetTransform();
  stage->finalPanTransform = &Child(*root, "Hob", Vector3(0, 0.3f, 0.5f))->GetTransform();
  stage->translateSettingsToFinalPanTransform.duration = 0.6f;
  stage->translateSettings.duration = 0.8f;
  // An extra point for the way in: half a stage width to the side and 3 up. It goes with useBezier
  // below, which turns the path into a curve.
  stage->additionalTranslateTransform =
      &Child(*root, "PanVia", Vector3(STAGE_WIDTH * 0.5f, 3.0f, 0))->GetTransform();
  stage->useBezier = true;
  stage->handPlace = Child(*root, "HandPlace", Vector3(0, 1.0f, -2.0f))->AddComponent<HandPlace>();
  AddBars(*root, *stage);
  stage->SetTablewareContainer(controller->CurrentPan());
  return root;
}

// Uses the same rig as the frying-pan stage but adds no bars, hand place or hob target.
std::unique_ptr<GameObject> BuildGrillStageTemplate() {
  auto root = GameObject::CreateTemplate(GRILL_STAGE_TEMPLATE);
  auto* stage = root->AddComponent<GrillObjectsLevelStage>();
  SetUpStageView(*stage, *root, STAGE_WIDTH, 6.0f, 8.0f);
  PanController* controller = AddPanRig(*root);
  stage->panController = controller;
  // Order matters, as this is the path: first above and in front of the fire, then down onto it at
  // the same offset as the frying-pan stage's Hob.
  stage->transitionTransforms = {
      &Child(*root, "GrillVia", Vector3(0, 1.5f, -1.0f))->GetTransform(),
      &Child(*root, "OnTheFire", Vector3(0, 0.3f, 0.5f))->GetTransform()};
  stage->translateSettings.duration = 0.6f;
  stage->SetTablewareContainer(controller->CurrentPan());
  return root;
}

// Registers functions that build the templates, under the names the roots are also created with.
void RegisterPanStageTemplates() {
  platform::TemplateRegistry::Register(FRYING_PAN_STAGE_TEMPLATE,
                                       [] { return BuildFryingPanStageTemplate(); });
  platform::TemplateRegistry::Register(GRILL_STAGE_TEMPLATE,
                                       [] { return BuildGrillStageTemplate(); });
}

}  // namespace content
