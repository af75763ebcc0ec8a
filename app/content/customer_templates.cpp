/*
 * Describes the customers as small box-shaped part templates plus templates for the body, head and
 * face, and ties them together in a director template with a male and a female builder.
 * Registration stores builder functions only; building the director looks up the part templates by
 * name and keeps pointers to them in the two builders. All names must therefore be registered
 * before the director is first built, though their order does not matter. Registering again drops
 * templates already built, so parts and director are registered together and no director is left
 * pointing at dropped parts.
 */
#include "app/content/customer_templates.h"

#include <string>
#include <vector>

#include "app/content/ingredient_meshes.h"
#include "cutting/mesh_conversion.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "game/customer.h"
#include "game/customer_builder.h"
#include "game/customer_director.h"
#include "game/customer_emotion.h"
#include "game/customer_head.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "ui/recipe_emoji.h"
#include "ui/ui_templates.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::TemplateRegistry;
using platform::Vector3;

// Shared by the hands and the head base, so that they match; the dark colour is shared by the
// eyebrows and eyes.
const Color SKIN(0.96f, 0.78f, 0.66f);
const Color DARK(0.15f, 0.1f, 0.08f);

// A block part: a box model offset from the part's origin.
struct PartDesign {
  // Serves as the template's name in the registry and also names the mesh and the material, so it
  // has to be unique among all templates.
  std::string name;
  Vector3 size;
  Vector3 offset;
  Color color;
};

// The sizes and offsets are tuned to each other. Legs 0.8 high at offset 0.4 reach 0.4 + 0.4 =
// 0.8; clothes 0.8 high at 1.2 run from 0.8 to 1.6, which is where BuildCustomerBody puts the
// head. The head base is 0.5 deep, so its front is at 0.25, and eyes 0.02 thick at 0.26 begin
// exactly there. Changing one size means moving its neighbours.
const std::vector<PartDesign>& PartDesigns() {
  // A function-local static lives until the program ends and is never changed, so references to
  // its elements stay valid. The builders registered below depend on that.
  static const std::vector<PartDesign> parts = {
      {"CustomerPartLegs", {0.5f, 0.8f, 0.3f}, {0, 0.4f, 0}, Color(0.2f, 0.25f, 0.4f)},
      {"CustomerPartHand", {0.15f, 0.15f, 0.15f}, {0, 0, 0}, SKIN},
      {"CustomerPartHeadBase", {0.5f, 0.55f, 0.5f}, {0, 0.27f, 0}, SKIN},
      {"CustomerPartEyebrows", {0.3f, 0.04f, 0.02f}, {0, 0.42f, 0.26f}, DARK},
      {"CustomerPartEyebrowsSad", {0.3f, 0.04f, 0.02f}, {0, 0.4f, 0.26f}, DARK},
      {"CustomerPartEyes", {0.28f, 0.07f, 0.02f}, {0, 0.34f, 0.26f}, DARK},
      {"CustomerPartEyesWide", {0.3f, 0.11f, 0.02f}, {0, 0.34f, 0.26f}, DARK},
      {"CustomerPartMouth", {0.18f, 0.04f, 0.02f}, {0, 0.15f, 0.26f}, Color(0.6f, 0.2f, 0.2f)},
      {"CustomerPartMouthSmile", {0.26f, 0.06f, 0.02f}, {0, 0.16f, 0.26f}, Color(0.7f, 0.2f, 0.2f)},
      {"CustomerPartMouthOpen", {0.14f, 0.12f, 0.02f}, {0, 0.14f, 0.26f}, Color(0.4f, 0.1f, 0.1f)},
      {"CustomerPartMaleHair1", {0.54f, 0.12f, 0.54f}, {0, 0.6f, 0}, Color(0.3f, 0.2f, 0.1f)},
      {"CustomerPartMustache1", {0.26f, 0.05f, 0.03f}, {0, 0.22f, 0.27f}, Color(0.3f, 0.2f, 0.1f)},
      {"CustomerPartFemaleHair1",
       {0.56f, 0.5f, 0.56f},
       {0, 0.45f, -0.03f},
       Color(0.5f, 0.3f, 0.1f)},
      {"CustomerPartFemaleHair2", {0.56f, 0.3f, 0.56f}, {0, 0.5f, 0}, Color(0.9f, 0.75f, 0.3f)},
      {"CustomerPartFemaleHair3", {0.4f, 0.25f, 0.4f}, {0, 0.7f, -0.1f}, Color(0.1f, 0.1f, 0.1f)},
      {"CustomerPartClothes1", {0.7f, 0.8f, 0.4f}, {0, 1.2f, 0}, Color(0.8f, 0.2f, 0.2f)},
      {"CustomerPartClothes2", {0.7f, 0.8f, 0.4f}, {0, 1.2f, 0}, Color(0.2f, 0.6f, 0.3f)},
      {"CustomerPartClothes3", {0.7f, 0.8f, 0.4f}, {0, 1.2f, 0}, Color(0.3f, 0.4f, 0.8f)},
  };
  return parts;
}

// The mesh sits on a child that carries the offset. The root's own position stays free, so a part
// can be mounted at a plain origin and still appear in its place.
std::unique_ptr<GameObject> BuildPart(const PartDesign& design) {
  auto root = GameObject::CreateTemplate(design.name);
  GameObject* model = GameObject::Create("Model", &root->GetTransform());
  model->GetTransform().SetLocalPosition(design.offset);
  model->AddComponent<platform::MeshFilter>()->SetSharedMesh(
      mesh_conversion::ToMesh(Box(design.size), design.name));
  // Each part has a material of its own, so its colour can be set without touching another part.
  // Name and colour are set before the pointer is moved into the renderer.
  auto material = platform::Material::Create("Standard");
  material->SetName(design.name);
  material->SetMainColor(design.color);
  model->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return root;
}

// The lookup happens at once, so the part must be registered by now. For an unknown name the entry
// is still returned, without a usable template.
CustomerPartData Part(const char* name) {
  CustomerPartData data;
  data.partTemplate = TemplateRegistry::Find(name);
  return data;
}

// Canvas units to world units: a bubble 300 units wide comes out 300 * 0.003 = 0.9 wide.
constexpr float ORDER_BUBBLE_SCALE = 0.003f;

GameObject* Child(GameObject& parent, const char* name, const Vector3& at) {
  GameObject* o = GameObject::Create(name, &parent.GetTransform());
  o->GetTransform().SetLocalPosition(at);
  return o;
}

// Puts a scale tween and a timeline that plays it from time 0 on the root itself, so the whole
// figure scales, bubble included. Calling it twice leaves two timelines on one object, which a
// lookup by type could not tell apart; the caller has to keep the returned pointer.
MTweens::MTweenAnimation* ScaleTimeline(GameObject& root, const Vector3& from, const Vector3& to,
                                        float duration) {
  auto* tween = root.AddComponent<MTweens::MTweenScale>();
  tween->target = &root.GetTransform();
  tween->startScale = from;
  tween->endScale = to;
  tween->duration = duration;
  tween->easingType = MTweens::EasingType::Sine;
  tween->easingMethod = MTweens::EasingMethod::EaseInOut;
  auto* timeline = root.AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

std::unique_ptr<GameObject> BuildCustomerBody() {
  auto root = GameObject::CreateTemplate("CustomerBody");
  auto* customer = root->AddComponent<Customer>();
  // Showing grows the figure from nothing to full size, and hiding is the reverse and a little
  // quicker. Both drive the scale of the same root, so they must not play at the same time.
  customer->showAnimation = ScaleTimeline(*root, Vector3::Zero, Vector3::One, 0.4f);
  customer->hideAnimation = ScaleTimeline(*root, Vector3::One, Vector3::Zero, 0.3f);
  customer->bodyPartsTransform = &Child(*root, "Body", Vector3::Zero)->GetTransform();
  customer->headTransform = &Child(*root, "Head", Vector3(0, 1.6f, 0))->GetTransform();
  customer->leftHandTransform = &Child(*root, "LeftHand", Vector3(-0.45f, 1.0f, 0))->GetTransform();
  customer->rightHandTransform =
      &Child(*root, "RightHand", Vector3(0.45f, 1.0f, 0))->GetTransform();
  // The order bubble is a world-space canvas of a few hundred units: the mount makes it about a
  // metre wide and turns it so it reads from the customer's front.
  platform::Transform& bubbleMount =
      Child(*root, "OrderBubble", Vector3(0.8f, 2.4f, 0))->GetTransform();
  bubbleMount.SetLocalScale(Vector3(ORDER_BUBBLE_SCALE, ORDER_BUBBLE_SCALE, ORDER_BUBBLE_SCALE));
  // Face parts lie at positive z, so the customer looks along +z; the half turn about y makes the
  // bubble face the same viewer.
  bubbleMount.SetLocalRotation(platform::Quaternion::Euler(0.0f, 180.0f, 0.0f));
  customer->recipeEmojiTransform = &bubbleMount;
  customer->emojiEffectTransform = &Child(*root, "Emoji", Vector3(0, 2.6f, 0))->GetTransform();
  // The bubble is optional: without the UI's template the field keeps its default. The lookup is
  // done while the body is built, so a UI registered afterwards is not picked up by a body that
  // already exists.
  if (GameObject* bubble = TemplateRegistry::Find(UiTemplates::RECIPE_EMOJI)) {
    customer->recipeEmojiTemplate = bubble->GetComponent<RecipeEmoji>();
  }
  // Four reactions use three emotions: both happy ones share a face, and VerySad shows the
  // surprised one. Every emotion named here needs a face in FillCommonParts.
  const std::pair<CustomerReactionType, CustomerEmotionType> reactions[] = {
      {CustomerReactionType::VeryHappy, CustomerEmotionType::Happy},
      {CustomerReactionType::Happy, CustomerEmotionType::Happy},
      {CustomerReactionType::Sad, CustomerEmotionType::Sad},
      {CustomerReactionType::VerySad, CustomerEmotionType::Surprised},
  };
  for (const auto& [reaction, emotion] : reactions) {
    Customer::ReactionData data;
    data.reactionType = reaction;
    data.emotionData.emotionType = emotion;
    customer->reactionDatas.push_back(data);
  }
  return root;
}

// Both roots are left empty here; the parts and faces belong to the builders' data, so one head
// template serves every customer.
std::unique_ptr<GameObject> BuildCustomerHead() {
  auto root = GameObject::CreateTemplate("CustomerHead");
  auto* head = root->AddComponent<CustomerHead>();
  head->partsRoot = &Child(*root, "Parts", Vector3::Zero)->GetTransform();
  head->emotionsRoot = &Child(*root, "Faces", Vector3::Zero)->GetTransform();
  return root;
}

// One template serves all emotions. It has only the three mounting points, and the parts that make
// a face happy or sad are listed per emotion in FillCommonParts.
std::unique_ptr<GameObject> BuildCustomerFace() {
  auto root = GameObject::CreateTemplate("CustomerFace");
  auto* face = root->AddComponent<CustomerEmotion>();
  face->eyebrowsRoot = &Child(*root, "Eyebrows", Vector3::Zero)->GetTransform();
  face->eyesRoot = &Child(*root, "Eyes", Vector3::Zero)->GetTransform();
  face->mouthRoot = &Child(*root, "Mouth", Vector3::Zero)->GetTransform();
  return root;
}

// The parts every customer shares: body, head, faces and hands.
void FillCommonParts(BaseCustomerBuilder& builder) {
  // Each lookup is guarded, so a missing template leaves the builder's field at its default
  // instead of being dereferenced.
  if (GameObject* body = TemplateRegistry::Find("CustomerBody")) {
    builder.customerTemplate = body->GetComponent<Customer>();
  }
  if (GameObject* head = TemplateRegistry::Find("CustomerHead")) {
    builder.headTemplate = head->GetComponent<CustomerHead>();
  }
  builder.headPartDatas = {Part("CustomerPartHeadBase")};
  builder.defaultPartDatas = {Part("CustomerPartLegs")};
  builder.leftHandPartData = Part("CustomerPartHand");
  builder.rightHandPartData = Part("CustomerPartHand");
  // Looked up once, because all four emotion entries below use the same face template.
  GameObject* face = TemplateRegistry::Find("CustomerFace");
  struct Face {
    CustomerEmotionType type;
    const char* eyebrows;
    const char* eyes;
    const char* mouth;
  };
  // Each face differs from the default in as little as possible: Happy changes the mouth, Sad the
  // eyebrows, Surprised the eyes and mouth. A new emotion needs a row here, and the customer test
  // expects exactly four faces.
  const Face faces[] = {
      {CustomerEmotionType::Default, "CustomerPartEyebrows", "CustomerPartEyes",
       "CustomerPartMouth"},
      {CustomerEmotionType::Happy, "CustomerPartEyebrows", "CustomerPartEyes",
       "CustomerPartMouthSmile"},
      {CustomerEmotionType::Sad, "CustomerPartEyebrowsSad", "CustomerPartEyes",
       "CustomerPartMouth"},
      {CustomerEmotionType::Surprised, "CustomerPartEyebrows", "CustomerPartEyesWide",
       "CustomerPartMouthOpen"},
  };
  for (const Face& f : faces) {
    BaseCustomerBuilder::CustomerEmotionData data;
    data.type = f.type;
    data.eyebrowsPartData = Part(f.eyebrows);
    data.eyesPartData = Part(f.eyes);
    data.mouthPartData = Part(f.mouth);
    // Without the face template the entry is still added with its parts, so the number of emotions
    // does not change.
    if (face) data.emotionTemplate = face->GetComponent<CustomerEmotion>();
    builder.emotionDatas.push_back(data);
  }
}

}  // namespace

// The builders are components on two children of the director's root, so they belong to the same
// template as the director that points at them. Each gets its own copy of the common data; the
// templates behind it are shared.
std::unique_ptr<GameObject> BuildCustomerDirectorTemplate() {
  auto root = GameObject::CreateTemplate(CUSTOMER_DIRECTOR_TEMPLATE);
  auto* director = root->AddComponent<CustomerDirector>();

  auto* male =
      Child(*root, "MaleCustomerBuilder", Vector3::Zero)->AddComponent<MaleCustomerBuilder>();
  FillCommonParts(*male);
  male->hairstyleTypeToPartDatas[MaleCustomerHairstyleType::Hairstyle1] = {
      Part("CustomerPartMaleHair1")};
  // The clothes parts are the same three templates the female builder uses, so changing one alters
  // both kinds of customer.
  male->clothesTypeToPartDatas[MaleCustomerClothesType::Clothes1] = {Part("CustomerPartClothes1")};
  male->clothesTypeToPartDatas[MaleCustomerClothesType::Clothes2] = {Part("CustomerPartClothes2")};
  male->clothesTypeToPartDatas[MaleCustomerClothesType::Clothes3] = {Part("CustomerPartClothes3")};
  male->mustacheTypeToPartDatas[MaleCustomerMustacheType::Mustache1] = {
      Part("CustomerPartMustache1")};
  // The key is present with an empty list on purpose: having no moustache is a valid choice that
  // adds no parts, not a missing entry.
  male->mustacheTypeToPartDatas[MaleCustomerMustacheType::Empty] = {};

  auto* female =
      Child(*root, "FemaleCustomerBuilder", Vector3::Zero)->AddComponent<FemaleCustomerBuilder>();
  FillCommonParts(*female);
  female->hairstyleTypeToPartDatas[FemaleCustomerHairstyleType::Hairstyle1] = {
      Part("CustomerPartFemaleHair1")};
  female->hairstyleTypeToPartDatas[FemaleCustomerHairstyleType::Hairstyle2] = {
      Part("CustomerPartFemaleHair2")};
  female->hairstyleTypeToPartDatas[FemaleCustomerHairstyleType::Hairstyle3] = {
      Part("CustomerPartFemaleHair3")};
  female->clothesTypeToPartDatas[FemaleCustomerClothesType::Clothes1] = {
      Part("CustomerPartClothes1")};
  female->clothesTypeToPartDatas[FemaleCustomerClothesType::Clothes2] = {
      Part("CustomerPartClothes2")};
  female->clothesTypeToPartDatas[FemaleCustomerClothesType::Clothes3] = {
      Part("CustomerPartClothes3")};

  director->maleCustomerBuilder = male;
  director->femaleCustomerBuilder = female;
  return root;
}

void RegisterCustomerTemplates() {
  for (const PartDesign& part : PartDesigns()) {
    // The capture refers to the element inside the static table, not to a loop variable that ends
    // with the pass, so the builder can run long after this loop.
    TemplateRegistry::Register(part.name, [&part] { return BuildPart(part); });
  }
  TemplateRegistry::Register("CustomerBody", [] { return BuildCustomerBody(); });
  TemplateRegistry::Register("CustomerHead", [] { return BuildCustomerHead(); });
  TemplateRegistry::Register("CustomerFace", [] { return BuildCustomerFace(); });
  TemplateRegistry::Register(CUSTOMER_DIRECTOR_TEMPLATE,
                             [] { return BuildCustomerDirectorTemplate(); });
}

}  // namespace content
