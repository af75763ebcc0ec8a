/*
 * Turns a fixed list of knife designs into templates: a working knife and a display-only preview
 * for each design, plus the default hand. RegisterKnifeTemplates gives the registry one builder
 * function per template name. In a working knife the blade hangs under a lift, which hangs under
 * the root, so the lowering and chopping movements add up. The Knife component is filled in last
 * because it refers to the colliders, animations and cutter made before it.
 */
#include "app/content/knife_templates.h"

#include "app/content/ingredient_meshes.h"
#include "app/content/physics_layers.h"
#include "app/content/template_parts.h"
#include "cutting/hand.h"
#include "cutting/knife.h"
#include "cutting/mesh_conversion.h"
#include "cutting/tirgger_cutter.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "foundation/util/contact_handlers.h"
#include "foundation/util/game_layers.h"
#include "game/mover.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector3;

// Heights of the blade above the knife's root: raised, lowered onto the board, and the chop's
// lift above the lowered pose.
constexpr float RAISED_HEIGHT = 1.2f;
// The edge height is the lift's offset plus the blade's own. At rest it is 1.2 + 0.45 = 1.65,
// lowered it is 0 + 0.45 = 0.45, and at the bottom of a chop it is 0.
constexpr float LOWERED_HEIGHT = 0.0f;
constexpr float CHOP_LIFT = 0.45f;

// Makes one step of a knife's rage list. Within each list the index equals the position, starting
// at 0, and later steps need more cuts, push harder, animate faster and turn further.
RageSettings Rage(int index, int cutsToNext, float push, float animationTime, float yaw) {
  RageSettings rage;
  rage.rageIndex = index;
  rage.cutCountToNextRage = cutsToNext;
  rage.pushForce = push;
  rage.animationTime = animationTime;
  rage.yAxisRotationAngle = yaw;
  rage.rotateDuration = 0.2f;
  return rage;
}

std::vector<KnifeDesign> MakeDesigns() {
  std::vector<KnifeDesign> designs;
  KnifeDesign chef;
  chef.templateName = "KnifeChef";
  chef.bladeSize = Vector3(1.6f, 0.45f, 0.05f);
  chef.bladeColor = Color(0.82f, 0.84f, 0.86f);
  chef.handleColor = Color(0.25f, 0.15f, 0.1f);
  chef.rageSettings = {Rage(0, 6, 1.0f, 0.2f, 0.0f), Rage(1, 8, 1.5f, 0.15f, 25.0f),
                       Rage(2, 10, 2.0f, 0.1f, 50.0f)};
  // Every other design starts as a copy of this one, directly or through the golden knife, and
  // none replaces these settings, so a change here reaches all knives. The 90 degree yaw turns the
  // blade a quarter turn from its usual direction along x.
  chef.cleanSettings = Rage(0, 1000, 1.0f, 0.2f, 90.0f);
  designs.push_back(chef);

  // Copying brings along each field that is not set again, such as the clean settings and chop
  // duration. Assigning rageSettings replaces the whole list, so the cleaver has two steps and
  // keeps none of the chef's three.
  KnifeDesign cleaver = chef;
  cleaver.templateName = "KnifeCleaver";
  cleaver.bladeSize = Vector3(1.4f, 0.7f, 0.06f);
  cleaver.bladeColor = Color(0.6f, 0.62f, 0.66f);
  cleaver.handleColor = Color(0.1f, 0.1f, 0.1f);
  cleaver.rageSettings = {Rage(0, 5, 1.5f, 0.22f, 0.0f), Rage(1, 7, 2.0f, 0.16f, 30.0f)};
  designs.push_back(cleaver);

  KnifeDesign golden = chef;
  golden.templateName = "KnifeGolden";
  golden.bladeSize = Vector3(1.8f, 0.45f, 0.05f);
  golden.bladeColor = Color(1.0f, 0.8f, 0.25f);
  golden.handleColor = Color(0.35f, 0.05f, 0.05f);
  golden.rageSettings = {Rage(0, 5, 1.0f, 0.18f, 0.0f), Rage(1, 6, 1.5f, 0.13f, 25.0f),
                         Rage(2, 8, 2.0f, 0.09f, 50.0f), Rage(3, 10, 2.5f, 0.07f, 75.0f)};
  designs.push_back(golden);

  KnifeDesign santoku = chef;
  santoku.templateName = "KnifeSantoku";
  santoku.bladeSize = Vector3(1.5f, 0.5f, 0.05f);
  santoku.bladeColor = Color(0.9f, 0.9f, 0.92f);
  santoku.handleColor = Color(0.55f, 0.35f, 0.2f);
  santoku.chopDuration = 0.45f;
  santoku.rageSettings = {Rage(0, 6, 1.0f, 0.19f, 0.0f), Rage(1, 7, 1.4f, 0.14f, 20.0f),
                          Rage(2, 9, 1.8f, 0.1f, 40.0f)};
  designs.push_back(santoku);

  KnifeDesign bread = chef;
  bread.templateName = "KnifeBread";
  bread.bladeSize = Vector3(2.0f, 0.35f, 0.04f);
  bread.bladeColor = Color(0.75f, 0.77f, 0.8f);
  bread.handleColor = Color(0.4f, 0.25f, 0.12f);
  bread.chopDuration = 0.55f;
  bread.rageSettings = {Rage(0, 7, 0.9f, 0.22f, 0.0f), Rage(1, 9, 1.3f, 0.17f, 20.0f)};
  designs.push_back(bread);

  // Based on golden, not chef: it keeps golden's blade size and four rage steps, so retuning those
  // changes this knife too.
  KnifeDesign ruby = golden;
  ruby.templateName = "KnifeRuby";
  ruby.bladeColor = Color(0.8f, 0.1f, 0.2f);
  ruby.handleColor = Color(0.1f, 0.05f, 0.05f);
  ruby.chopDuration = 0.42f;
  designs.push_back(ruby);

  KnifeDesign emerald = golden;
  emerald.templateName = "KnifeEmerald";
  emerald.bladeSize = Vector3(1.7f, 0.5f, 0.05f);
  emerald.bladeColor = Color(0.1f, 0.7f, 0.35f);
  emerald.handleColor = Color(0.9f, 0.85f, 0.7f);
  emerald.chopDuration = 0.4f;
  designs.push_back(emerald);
  return designs;
}

platform::BoxCollider* AddBox(GameObject& object, const Vector3& center, const Vector3& size) {
  auto* box = object.AddComponent<platform::BoxCollider>();
  box->SetCenter(center);
  box->SetSize(size);
  return box;
}

// The tween component sits on the host but moves the target, which lets the root hold the
// timelines of both the lift and the blade.
MTweens::MTweenPosition* AddMove(GameObject& host, platform::Transform& target, const Vector3& from,
                                 const Vector3& to, float duration, MTweens::LoopType loop) {
  auto* tween = host.AddComponent<MTweens::MTweenPosition>();
  tween->target = &target;
  tween->startPosition = from;
  tween->endPosition = to;
  tween->duration = duration;
  tween->easingType = MTweens::EasingType::Sine;
  tween->easingMethod = MTweens::EasingMethod::EaseInOut;
  tween->loopType = loop;
  return tween;
}

}  // namespace

// The list is built on the first call and then stays unchanged at the same address until the
// program ends. The registered builders rely on this.
const std::vector<KnifeDesign>& KnifeDesigns() {
  static const std::vector<KnifeDesign> designs = MakeDesigns();
  return designs;
}

// The caller owns the returned root, and the children belong to its tree; the raw pointers here
// serve just to wire the parts together.
std::unique_ptr<GameObject> BuildKnifeTemplate(const KnifeDesign& design) {
  auto root = GameObject::CreateTemplate(design.templateName);
  const Vector3 size = design.bladeSize;

  GameObject* lift = GameObject::Create("Lift", &root->GetTransform());
  lift->GetTransform().SetLocalPosition(Vector3(0.0f, RAISED_HEIGHT, 0.0f));
  GameObject* blade = GameObject::Create("Blade", &lift->GetTransform());
  blade->GetTransform().SetLocalPosition(Vector3(0.0f, CHOP_LIFT, 0.0f));
  PutOnLayer(*blade, KNIFE_LAYER);
  auto* body = blade->AddComponent<platform::Rigidbody>();
  // A kinematic body is moved by the tweens and not by forces, yet it can still push the pieces it
  // touches.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  // The blade's box sits above the edge; the blade origin is its cutting edge.
  const Vector3 bladeCenter(0.0f, size.y * 0.5f, 0.0f);
  auto* bodyBox = AddBox(*blade, bladeCenter, size);
  blade->AddComponent<CollisionHandler>();

  GameObject* model = GameObject::Create("Model", &blade->GetTransform());
  model->GetTransform().SetLocalPosition(bladeCenter);
  AddModel(*model, size, design.bladeColor, (design.templateName + "Blade").c_str());
  GameObject* handle = GameObject::Create("Handle", &blade->GetTransform());
  // Half the blade length plus half the 0.7 handle length makes the two meet end to end. For the
  // chef knife the centre is at -0.8 - 0.35 = -1.15, so the handle spans -1.5 to -0.8.
  handle->GetTransform().SetLocalPosition(Vector3(-size.x * 0.5f - 0.35f, size.y * 0.6f, 0.0f));
  AddModel(*handle, Vector3(0.7f, 0.16f, 0.14f), design.handleColor,
           (design.templateName + "Handle").c_str());

  // The faces: thin boxes just behind and in front of the blade.
  const Vector3 faceSize(size.x, size.y, 0.1f);
  GameObject* back = GameObject::Create("BladeBack", &blade->GetTransform());
  PutOnLayer(*back, KNIFE_BACKWARD_LAYER);
  // Half of both thicknesses sets the face flush against the blade without overlap. With a 0.05
  // blade the centre is at -0.075, and the box spans z from -0.125 to -0.025; the forward face
  // mirrors this.
  auto* backBox =
      AddBox(*back, Vector3(0.0f, size.y * 0.5f, -0.5f * (size.z + faceSize.z)), faceSize);
  GameObject* front = GameObject::Create("BladeForward", &blade->GetTransform());
  PutOnLayer(*front, KNIFE_FORWARD_LAYER);
  auto* frontBox =
      AddBox(*front, Vector3(0.0f, size.y * 0.5f, 0.5f * (size.z + faceSize.z)), faceSize);

  // The edge's trigger reaches below the edge so a lowered blade meets what lies on the board.
  GameObject* edge = GameObject::Create("Edge", &blade->GetTransform());
  PutOnLayer(*edge, GameLayers::TRIGGER);
  // Spans y from -0.2 to 0.4 around the edge. Lowered but not chopping, it covers heights 0.25 to
  // 0.85; at the bottom of a chop it covers -0.2 to 0.4.
  auto* trigger = AddBox(*edge, Vector3(0.0f, 0.1f, 0.0f), Vector3(size.x, 0.6f, 0.3f));
  trigger->SetIsTrigger(true);
  auto* cutter = edge->AddComponent<TirggerCutter>();
  cutter->collider = trigger;
  cutter->maxTargets = 10;

  GameObject* handPlace = GameObject::Create("HandPlace", &root->GetTransform());
  // Hangs under the root, so it does not follow the lift or the chop. Its height is the top of the
  // raised blade: 1.2 + 0.45 + 0.45 = 2.1 for the chef knife.
  handPlace->GetTransform().SetLocalPosition(
      Vector3(-size.x * 0.5f - 0.5f, RAISED_HEIGHT + CHOP_LIFT + size.y, 0.0f));
  auto* place = handPlace->AddComponent<HandPlace>();

  // Timelines: the move lowers the lift, the chop strokes the blade down and up.
  auto* lowerTween = AddMove(*root, lift->GetTransform(), Vector3(0.0f, RAISED_HEIGHT, 0.0f),
                             Vector3(0.0f, LOWERED_HEIGHT, 0.0f), 0.12f, MTweens::LoopType::None);
  auto* move = root->AddComponent<MTweens::MTweenAnimation>();
  move->AddTween(lowerTween, 0.0f);
  // Both tweens start from the local positions set when the parts were created, so neither part
  // jumps when its timeline begins. Change the constants, not one of the two places. Ping-pong
  // brings the blade back up.
  auto* chopTween = AddMove(*root, blade->GetTransform(), Vector3(0.0f, CHOP_LIFT, 0.0f),
                            Vector3::Zero, design.chopDuration, MTweens::LoopType::PingPong);
  auto* chop = root->AddComponent<MTweens::MTweenAnimation>();
  chop->AddTween(chopTween, 0.0f);

  // Both movers reach the whole board they are put on (the board sets only the area's anchor).
  SetBoardReach(root->AddComponent<Mover>()->RestrictiveArea());
  SetBoardReach(root->AddComponent<MoverPosition>()->RestrictiveArea());
  auto* knife = root->AddComponent<Knife>();
  knife->physicsBoxCollider = bodyBox;
  knife->physicsBoxColliderBack = backBox;
  knife->physicsBoxColliderForward = frontBox;
  knife->rageSettings = design.rageSettings;
  knife->cleanSettings = design.cleanSettings;
  // Turning the blade also turns its models, faces and edge trigger, since they are its children;
  // the hand place keeps its direction.
  knife->rotateTransform = &blade->GetTransform();
  knife->moveAnimation = move;
  knife->cutAnimation = chop;
  knife->cutter = cutter;
  knife->defaultCuttableLayerName = DEFAULT_CUTTABLE_LAYER;
  knife->collisionHandler = blade->GetComponent<CollisionHandler>();
  knife->handPlace = place;
  knife->showKnifeMoveVelocity = 6.0f;
  knife->moveToCleanBoardTransformSettings.velocity = 6.0f;
  return root;
}

std::unique_ptr<GameObject> BuildKnifePreviewTemplate(const KnifeDesign& design) {
  auto root = GameObject::CreateTemplate(design.templateName + PREVIEW_SUFFIX);
  const Vector3 size = design.bladeSize;
  GameObject* blade = GameObject::Create("Blade", &root->GetTransform());
  AddModel(*blade, size, design.bladeColor, (design.templateName + "Blade").c_str());
  GameObject* handle = GameObject::Create("Handle", &root->GetTransform());
  // The preview's origin is the blade's centre, while the working knife's is the edge half a blade
  // height lower. The handle factor 0.6 there therefore becomes 0.1 here, giving the same look.
  handle->GetTransform().SetLocalPosition(Vector3(-size.x * 0.5f - 0.35f, size.y * 0.1f, 0.0f));
  AddModel(*handle, Vector3(0.7f, 0.16f, 0.14f), design.handleColor,
           (design.templateName + "Handle").c_str());
  return root;
}

// Offers a single pose; the pose object belongs to the root's tree, and the Hand's list just
// refers to it.
std::unique_ptr<GameObject> BuildHandTemplate() {
  auto root = GameObject::CreateTemplate(DEFAULT_HAND_TEMPLATE);
  auto* hand = root->AddComponent<Hand>();
  GameObject* pose = GameObject::Create("PoseDefault", &root->GetTransform());
  AddModel(*pose, Vector3(0.35f, 0.2f, 0.45f), Color(0.96f, 0.78f, 0.66f), "HandDefault");
  hand->HandPoses().push_back({Hand::PoseType::Default, pose});
  return root;
}

void RegisterKnifeTemplates() {
  for (const KnifeDesign& design : KnifeDesigns()) {
    // The builders capture the design by reference and may run long after this loop. That holds
    // because KnifeDesigns returns its static list; looping over a copy would leave them dangling.
    platform::TemplateRegistry::Register(design.templateName,
                                         [&design] { return BuildKnifeTemplate(design); });
    platform::TemplateRegistry::Register(design.templateName + PREVIEW_SUFFIX,
                                         [&design] { return BuildKnifePreviewTemplate(design); });
  }
  platform::TemplateRegistry::Register(DEFAULT_HAND_TEMPLATE, [] { return BuildHandTemplate(); });
}

}  // namespace content
