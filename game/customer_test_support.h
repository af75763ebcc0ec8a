// Test content for the customers: part templates, a customer with its mounts, show and hide
// timelines and an order bubble, a head with faces, and both builders under one director.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/customer.h"
#include "game/customer_builder.h"
#include "game/customer_controller.h"
#include "game/customer_director.h"
#include "game/customer_head.h"
#include "game/customer_settings.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "ui/recipe_emoji.h"
#include "ui/ui_test_support.h"

namespace customer_testing {

// Gives the Transform rather than the object, so the result can be assigned straight to a mount or
// root handle.
inline platform::Transform* Child(platform::GameObject& parent, const std::string& name) {
  return &platform::GameObject::Create(name, &parent.GetTransform())->GetTransform();
}

// Names of the live children of `t`, in order.
inline std::vector<std::string> ChildNames(const platform::Transform* t) {
  std::vector<std::string> names;
  if (!t) return names;
  for (std::size_t i = 0; i < t->ChildCount(); ++i) {
    const platform::GameObject& o = t->GetChild(i)->GetGameObject();
    // Destroyed objects are left out, so the size of the result can be compared with the number of
    // parts or effects a test expects.
    if (!o.IsDestroyed()) names.push_back(o.Name());
  }
  return names;
}

// The raw pointers own nothing: the templates were moved into the registry, and the other objects
// belong to the scene under root.
struct CustomerContent {
  platform::GameObject* root = nullptr;  // holds the controller, the director and the builders
  CustomerController* controller = nullptr;
  CustomerDirector* director = nullptr;
  MaleCustomerBuilder* male = nullptr;
  FemaleCustomerBuilder* female = nullptr;
  Customer* customerTemplate = nullptr;
  RecipeEmoji* bubbleTemplate = nullptr;
  // Build leaves this null.
  std::shared_ptr<platform::Material> settingsMaterial;
};

class CustomerContentBuilder {
 public:
  // Both lengths are read while the templates are made, so a test that wants others must set them
  // before Build. Tests that use the defaults choose their waits to fall before or after these
  // times.
  float showSeconds = 0.5f;
  float bubbleShowSeconds = 0.25f;

  // A part template with a mesh renderer.
  CustomerPartData Part(const std::string& name,
                        std::shared_ptr<platform::Material> material = nullptr) {
    auto templ = platform::GameObject::CreateTemplate(name);
    templ->AddComponent<platform::MeshRenderer>();
    // The height of 1 is a marker: a part found at y = 0 had its pose reset when it was mounted,
    // and one at y = 1 kept it.
    templ->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The plain pointer is taken before the move, which hands the template to the registry and
    // leaves templ empty.
    platform::GameObject* raw = templ.get();
    // The counter keeps keys apart when a name is used twice. In Build the two effects take 1 and
    // 2, so the male builder's torso is "part:Torso#3"; filling that builder takes 17 numbers, so
    // the female one's is "part:Torso#20".
    platform::TemplateRegistry::Add("part:" + name + "#" + std::to_string(++_registered),
                                    std::move(templ));
    return CustomerPartData{raw, std::move(material)};
  }

  RecipeEmoji* BubbleTemplate() {
    auto templ = platform::GameObject::CreateTemplate("Bubble");
    auto* bubble = templ->AddComponent<RecipeEmoji>();
    bubble->showAnimation = ui_testing::MakeTimeline(*templ, "bubbleShow", bubbleShowSeconds);
    bubble->hideAnimation = ui_testing::MakeTimeline(*templ, "bubbleHide", 0.1f);
    platform::GameObject* raw = templ.get();
    // Build makes one bubble, so this key has no counter, and neither have those of the customer
    // and the head.
    platform::TemplateRegistry::Add("template:Bubble", std::move(templ));
    return raw->GetComponent<RecipeEmoji>();
  }

  Customer* CustomerTemplate(RecipeEmoji* bubble) {
    auto templ = platform::GameObject::CreateTemplate("Customer");
    auto* customer = templ->AddComponent<Customer>();
    // Each mount is its own child of the template, so a test can tell by the parent where a part,
    // the bubble or an effect was put.
    customer->bodyPartsTransform = Child(*templ, "Body");
    customer->headTransform = Child(*templ, "HeadMount");
    customer->leftHandTransform = Child(*templ, "LeftHand");
    customer->rightHandTransform = Child(*templ, "RightHand");
    customer->recipeEmojiTransform = Child(*templ, "BubbleMount");
    customer->emojiEffectTransform = Child(*templ, "EffectMount");
    customer->showAnimation = ui_testing::MakeTimeline(*templ, "show", showSeconds);
    customer->hideAnimation = ui_testing::MakeTimeline(*templ, "hide", 0.2f);
    // The customer template refers to the bubble template, so the bubble has to be made first.
    customer->recipeEmojiTemplate = bubble;
    customer->idleEmotionData.emotionType = CustomerEmotionType::Default;
    // The order counts, because a test reaches VeryHappy as entry 0. Happy is left out on purpose
    // of having a reaction without data to try.
    const std::pair<CustomerReactionType, CustomerEmotionType> reactions[] = {
        {CustomerReactionType::VeryHappy, CustomerEmotionType::Happy},
        {CustomerReactionType::Sad, CustomerEmotionType::Sad}};
    for (const auto& [reaction, emotion] : reactions) {
      Customer::ReactionData data;
      data.reactionType = reaction;
      data.emotionData.emotionType = emotion;
      data.emotionData.animation = ui_testing::MakeTimeline(*templ, "body", 0.3f);
      // Each reaction gets a single effect template, so playing it can be checked by one new child
      // under the effect mount.
      data.emojiEffectTemplates.emplace_back(EffectTemplate(reaction));
      customer->reactionDatas.push_back(std::move(data));
    }
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("template:Customer", std::move(templ));
    return raw->GetComponent<Customer>();
  }

  platform::GameObject* EffectTemplate(CustomerReactionType reaction) {
    // The number in the name is the reaction's enumeration value, which lets a test recognise the
    // effect by name alone.
    const std::string name = "Effect" + std::to_string(static_cast<int>(reaction));
    auto templ = platform::GameObject::CreateTemplate(name);
    templ->AddComponent<platform::ParticleSystem>();
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("template:" + name + "#" + std::to_string(++_registered),
                                    std::move(templ));
    return raw;
  }

  CustomerHead* HeadTemplate() {
    auto templ = platform::GameObject::CreateTemplate("Head");
    auto* head = templ->AddComponent<CustomerHead>();
    head->partsRoot = Child(*templ, "Parts");
    head->emotionsRoot = Child(*templ, "Emotions");
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("template:Head", std::move(templ));
    return raw->GetComponent<CustomerHead>();
  }

  CustomerEmotion* EmotionTemplate(const std::string& name) {
    auto templ = platform::GameObject::CreateTemplate(name);
    auto* emotion = templ->AddComponent<CustomerEmotion>();
    emotion->eyebrowsRoot = Child(*templ, "Eyebrows");
    emotion->eyesRoot = Child(*templ, "Eyes");
    emotion->mouthRoot = Child(*templ, "Mouth");
    // Only the mouth gets a timeline. eyesAnimation stays unset, so the rig also runs the path
    // where a face lacks one of the two.
    emotion->mouthAnimation = ui_testing::MakeTimeline(*templ, "mouth", 0.4f);
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("template:" + name + "#" + std::to_string(++_registered),
                                    std::move(templ));
    return raw->GetComponent<CustomerEmotion>();
  }

  // Fills what both kinds of customer have in common. The customer and head templates are passed
  // in and shared, while the parts and faces are made anew on each call, so the two builders do
  // not share those.
  void FillBase(BaseCustomerBuilder& builder, Customer* customer, CustomerHead* head) {
    builder.customerTemplate = customer;
    builder.headTemplate = head;
    builder.defaultPartDatas = {Part("Torso"), Part("Legs")};
    builder.leftHandPartData = Part("HandL");
    builder.rightHandPartData = Part("HandR");
    builder.headPartDatas = {Part("Ears")};
    // Surprised has no face here, so asking a built head for it would leave no face shown.
    const std::pair<CustomerEmotionType, const char*> faces[] = {
        {CustomerEmotionType::Default, "FaceDefault"},
        {CustomerEmotionType::Happy, "FaceHappy"},
        {CustomerEmotionType::Sad, "FaceSad"}};
    for (const auto& [type, name] : faces) {
      BaseCustomerBuilder::CustomerEmotionData data;
      data.type = type;
      // Names are built from the face's name, for example "FaceSadBrows", so a part can be traced
      // to its face.
      data.eyebrowsPartData = Part(std::string(name) + "Brows");
      data.eyesPartData = Part(std::string(name) + "Eyes");
      data.mouthPartData = Part(std::string(name) + "Mouth");
      data.emotionTemplate = EmotionTemplate(name);
      builder.emotionDatas.push_back(data);
    }
  }

  // The whole rig as a scene object (the controller at the root).
  CustomerContent Build() {
    CustomerContent c;
    // Templates come first, from the inside out: the bubble, then the customer that refers to it,
    // then the head. The builders filled further down need all of them.
    RecipeEmoji* bubble = BubbleTemplate();
    c.bubbleTemplate = bubble;
    c.customerTemplate = CustomerTemplate(bubble);
    CustomerHead* head = HeadTemplate();
    c.root = platform::GameObject::Create("Customers");
    c.controller = c.root->AddComponent<CustomerController>();
    c.controller->customerTransform = Child(*c.root, "CustomerPlace");
    // The three positions differ from one another and from the origin, so a test can tell which
    // one was used.
    c.controller->customerTransform->SetPosition({3.0f, 0.0f, 2.0f});
    c.controller->defaultCameraTransform = Child(*c.root, "CustomerView");
    c.controller->defaultCameraTransform->SetPosition({0.0f, 5.0f, -10.0f});
    c.controller->resultCameraTransform = Child(*c.root, "DishView");
    c.controller->resultCameraTransform->SetPosition({1.0f, 4.0f, -6.0f});
    c.controller->resultCameraTranslateSettings.velocity = 20.0f;
    c.controller->resultCameraTranslateSettings.angularVelocity = 180.0f;
    c.director = c.root->AddComponent<CustomerDirector>();
    c.controller->customerDirector = c.director;
    // Each builder sits on its own child object, while the director shares the root with the
    // controller.
    c.male = platform::GameObject::Create("Male", &c.root->GetTransform())
                 ->AddComponent<MaleCustomerBuilder>();
    c.female = platform::GameObject::Create("Female", &c.root->GetTransform())
                   ->AddComponent<FemaleCustomerBuilder>();
    // Both builders receive the same customer and head templates, so male and female customers
    // differ only in the tables below.
    FillBase(*c.male, c.customerTemplate, head);
    FillBase(*c.female, c.customerTemplate, head);
    c.male->clothesTypeToPartDatas[MaleCustomerClothesType::Clothes1] = {Part("Shirt")};
    // One choice may stand for several parts: Clothes2 gives a coat and a tie, where Clothes1
    // gives a shirt alone.
    c.male->clothesTypeToPartDatas[MaleCustomerClothesType::Clothes2] = {Part("Coat"), Part("Tie")};
    c.male->hairstyleTypeToPartDatas[MaleCustomerHairstyleType::Hairstyle1] = {Part("Short")};
    c.male->mustacheTypeToPartDatas[MaleCustomerMustacheType::Mustache1] = {Part("Mustache")};
    // Each female table holds one key, so a random choice from it can only give Clothes3 or
    // Hairstyle2.
    c.female->clothesTypeToPartDatas[FemaleCustomerClothesType::Clothes3] = {Part("Dress")};
    c.female->hairstyleTypeToPartDatas[FemaleCustomerHairstyleType::Hairstyle2] = {Part("Bun")};
    c.director->maleCustomerBuilder = c.male;
    c.director->femaleCustomerBuilder = c.female;
    return c;
  }

 private:
  // Counts up for the builder's whole life and is raised before use, so the first key ends in
  // "#1".
  int _registered = 0;
};

// Hair and mustache default to None, so a test names only the parts it cares about. Using a name
// again replaces its settings, and the material stays null.
inline void RegisterMale(const std::string& name, MaleCustomerClothesType clothes,
                         MaleCustomerHairstyleType hair = MaleCustomerHairstyleType::None,
                         MaleCustomerMustacheType mustache = MaleCustomerMustacheType::None) {
  auto settings = std::make_unique<MaleCustomerSettings>();
  settings->clothesType = clothes;
  settings->hairstyleType = hair;
  settings->mustacheType = mustache;
  CustomerSettingsLibrary::Register(name, std::move(settings));
}

}  // namespace customer_testing
