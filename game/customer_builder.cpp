/*
 * Turns part templates and a settings object into a finished customer in one run of GetCustomer.
 * The base class fixes the sequence: clone the customer, add the default parts, call
 * CreateSpecialParts, add the hands, then build the head and attach it. The male and female
 * builders fill in the two hooks by looking up the settings' choices in their own tables through
 * CreateChoiceParts. Body, hand, face and hair parts all go through CreatePart, which also settles
 * their material. A missing mount does not stop the build, since the part then hangs from the
 * customer's or the head's own transform.
 */
#include "game/customer_builder.h"

#include <iterator>

#include "game/customer.h"
#include "game/customer_head.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/render/mesh_filter.h"

namespace {

// Only the template handle points into the cloned hierarchy; the material is a shared_ptr and
// stays shared between the copies.
void RemapPart(const platform::CloneMap& map, CustomerPartData& part) {
  map.RemapInPlace(part.partTemplate);
}

// Keys are plain choices and stay as they are; the handles inside the part lists are rewritten in
// place.
template <class Key>
void RemapTable(const platform::CloneMap& map,
                std::map<Key, std::vector<CustomerPartData>>& table) {
  for (auto& [key, parts] : table) {
    for (CustomerPartData& part : parts) RemapPart(map, part);
  }
}

// The mount, or `fallback` so that a part never ends up outside the customer.
platform::Transform* MountOr(const platform::Handle<platform::Transform>& mount,
                             platform::Transform& fallback) {
  platform::Transform* t = mount.Get();
  return t ? t : &fallback;
}

}  // namespace

// _baseSettings is left out on purpose of the list, so a copied builder starts with null settings
// and needs its own Init before its special parts appear.
BaseCustomerBuilder::BaseCustomerBuilder(const BaseCustomerBuilder& other)
    : platform::Component(other),
      customerTemplate(other.customerTemplate),
      headTemplate(other.headTemplate),
      headPartDatas(other.headPartDatas),
      emotionDatas(other.emotionDatas),
      defaultPartDatas(other.defaultPartDatas),
      leftHandPartData(other.leftHandPartData),
      rightHandPartData(other.rightHandPartData) {}

platform::GameObject* BaseCustomerBuilder::CreatePart(const CustomerPartData& partData,
                                                      platform::Transform* parent) const {
  const platform::GameObject* templ = partData.partTemplate.Get();
  if (!templ) return nullptr;
  platform::GameObject* part = platform::Instantiate(*templ, parent);
  if (!part) return nullptr;
  // The part's material is tried first, then the settings' material; with neither, or before Init,
  // the renderer keeps what the template gave it. A part without a MeshRenderer on its own object
  // is still created, just not recoloured.
  if (auto* renderer = part->GetComponent<platform::MeshRenderer>()) {
    if (partData.material) {
      renderer->SetSharedMaterial(partData.material);
    } else if (_baseSettings && _baseSettings->material) {
      renderer->SetSharedMaterial(_baseSettings->material);
    }
  }
  return part;
}

// The body of this template is visible in this file alone, so a builder defined in another source
// file could not instantiate it for a new key type.
template <class Key>
void BaseCustomerBuilder::CreateChoiceParts(
    const std::map<Key, std::vector<CustomerPartData>>& table, Key choice,
    platform::Transform* parent) const {
  if (choice == Key::None) return;
  if (choice == Key::Any) {
    if (table.empty()) {
      platform::LogWarning(TypeName(), ": \"Any\" part on an empty table; no part added");
      return;
    }
    // The code relies on Range leaving out its upper bound: with two keys pick is 0 or 1, and a 2
    // would make std::next return end(), which must not be dereferenced. The draw is over keys, so
    // a key with two parts is no likelier than a key with one.
    const int pick = platform::Random::Range(0, static_cast<int>(table.size()));
    choice = std::next(table.begin(), pick)->first;
  }
  const auto it = table.find(choice);
  if (it == table.end()) return;
  for (const CustomerPartData& part : it->second) CreatePart(part, parent);
}

// The order of the steps sets the order of the children: with two default parts and one clothes
// part under the same mount, the clothes part is child 2. Mounts are read from the new customer,
// never from the template.
Customer* BaseCustomerBuilder::GetCustomer() {
  const Customer* templ = customerTemplate.Get();
  if (!templ) {
    platform::LogError(TypeName(), ": no customer template");
    return nullptr;
  }
  Customer* customer = platform::Instantiate(*templ);
  if (!customer) return nullptr;
  platform::Transform* body = MountOr(customer->bodyPartsTransform, customer->GetTransform());
  for (const CustomerPartData& part : defaultPartDatas) CreatePart(part, body);
  CreateSpecialParts(customer);
  const std::pair<const CustomerPartData*, platform::Transform*> hands[] = {
      {&leftHandPartData, MountOr(customer->leftHandTransform, customer->GetTransform())},
      {&rightHandPartData, MountOr(customer->rightHandTransform, customer->GetTransform())}};
  for (const auto& [partData, mount] : hands) {
    // Only the position is zeroed, so a hand sits exactly on its mount while its rotation and
    // scale still come from the template.
    if (platform::GameObject* hand = CreatePart(*partData, mount)) {
      hand->GetTransform().SetLocalPosition(platform::Vector3::Zero);
    }
  }
  // The head is completed as a scene root and moved under its mount afterwards; passing false
  // keeps its local pose instead of its world pose. A null head leaves a customer without one, and
  // the build still succeeds.
  if (CustomerHead* head = CreateHead()) {
    head->GetTransform().SetParent(MountOr(customer->headTransform, customer->GetTransform()),
                                   false);
    customer->SetHead(head);
  }
  return customer;
}

CustomerHead* BaseCustomerBuilder::CreateHead() {
  const CustomerHead* templ = headTemplate.Get();
  if (!templ) {
    platform::LogWarning(TypeName(), ": no head template; the customer has no head");
    return nullptr;
  }
  CustomerHead* head = platform::Instantiate(*templ);
  if (!head) return nullptr;
  // The three face parts are created without a parent because the emotion that will hold them does
  // not exist yet. Faces are added in the order of emotionDatas.
  for (const CustomerEmotionData& data : emotionDatas) {
    platform::GameObject* eyebrows = CreatePart(data.eyebrowsPartData);
    platform::GameObject* eyes = CreatePart(data.eyesPartData);
    platform::GameObject* mouth = CreatePart(data.mouthPartData);
    const CustomerEmotion* emotionTemplate = data.emotionTemplate.Get();
    CustomerEmotion* emotion = emotionTemplate ? platform::Instantiate(*emotionTemplate) : nullptr;
    // The parts are already in the scene as roots at this point, so skipping the emotion without
    // destroying them would leave them lying there.
    if (!emotion) {
      platform::LogWarning(TypeName(), ": an emotion has no template; its parts are dropped");
      platform::Destroy(eyebrows);
      platform::Destroy(eyes);
      platform::Destroy(mouth);
      continue;
    }
    // Any of the three parts may be null here, when its template is absent.
    emotion->Init(data.type, eyebrows, eyes, mouth);
    head->AddEmotion(emotion);
  }
  platform::Transform* partsRoot = MountOr(head->partsRoot, head->GetTransform());
  for (const CustomerPartData& part : headPartDatas) CreatePart(part, partsRoot);
  // Runs after the fixed head parts, so hair and moustache come behind them in the child order.
  CreateSpecialHeadParts(head);
  return head;
}

// Each handle field of the design data has to be listed here; one left out would keep pointing at
// the original's object after a clone.
void BaseCustomerBuilder::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(customerTemplate);
  map.RemapInPlace(headTemplate);
  for (CustomerPartData& part : headPartDatas) RemapPart(map, part);
  for (CustomerEmotionData& data : emotionDatas) {
    RemapPart(map, data.eyebrowsPartData);
    RemapPart(map, data.eyesPartData);
    RemapPart(map, data.mouthPartData);
    map.RemapInPlace(data.emotionTemplate);
  }
  for (CustomerPartData& part : defaultPartDatas) RemapPart(map, part);
  RemapPart(map, leftHandPartData);
  RemapPart(map, rightHandPartData);
}

MaleCustomerBuilder::MaleCustomerBuilder(const MaleCustomerBuilder& other)
    : BaseCustomerBuilder(other),
      hairstyleTypeToPartDatas(other.hairstyleTypeToPartDatas),
      clothesTypeToPartDatas(other.clothesTypeToPartDatas),
      mustacheTypeToPartDatas(other.mustacheTypeToPartDatas) {}

// The same object is stored twice: the base pointer serves the material in CreatePart, the typed
// one serves the choices. Neither owns it, so the settings must outlive every GetCustomer call
// that follows.
void MaleCustomerBuilder::Init(MaleCustomerSettings* settings) {
  SetBaseSettings(settings);
  _settings = settings;
}

// Without Init the customer still gets its default parts and hands, only no clothes.
void MaleCustomerBuilder::CreateSpecialParts(Customer* customer) {
  if (!_settings) return;
  CreateChoiceParts(clothesTypeToPartDatas, _settings->clothesType,
                    MountOr(customer->bodyPartsTransform, customer->GetTransform()));
}

// Hair goes in before the moustache, and both share the root used for the fixed head parts.
void MaleCustomerBuilder::CreateSpecialHeadParts(CustomerHead* head) {
  if (!_settings) return;
  platform::Transform* root = MountOr(head->partsRoot, head->GetTransform());
  CreateChoiceParts(hairstyleTypeToPartDatas, _settings->hairstyleType, root);
  CreateChoiceParts(mustacheTypeToPartDatas, _settings->mustacheType, root);
}

// The base call covers the templates, faces and hands; the tables exist only in this class and are
// handled here.
void MaleCustomerBuilder::RemapReferences(const platform::CloneMap& map) {
  BaseCustomerBuilder::RemapReferences(map);
  RemapTable(map, hairstyleTypeToPartDatas);
  RemapTable(map, clothesTypeToPartDatas);
  RemapTable(map, mustacheTypeToPartDatas);
}

FemaleCustomerBuilder::FemaleCustomerBuilder(const FemaleCustomerBuilder& other)
    : BaseCustomerBuilder(other),
      hairstyleTypeToPartDatas(other.hairstyleTypeToPartDatas),
      clothesTypeToPartDatas(other.clothesTypeToPartDatas) {}

// As with the male builder, both pointers must be set together, or the choices and the material
// would come from different settings.
void FemaleCustomerBuilder::Init(FemaleCustomerSettings* settings) {
  SetBaseSettings(settings);
  _settings = settings;
}

void FemaleCustomerBuilder::CreateSpecialParts(Customer* customer) {
  if (!_settings) return;
  CreateChoiceParts(clothesTypeToPartDatas, _settings->clothesType,
                    MountOr(customer->bodyPartsTransform, customer->GetTransform()));
}

// There is a single table to look up, so hair is the last thing added to a female head.
void FemaleCustomerBuilder::CreateSpecialHeadParts(CustomerHead* head) {
  if (!_settings) return;
  platform::Transform* root = MountOr(head->partsRoot, head->GetTransform());
  CreateChoiceParts(hairstyleTypeToPartDatas, _settings->hairstyleType, root);
}

void FemaleCustomerBuilder::RemapReferences(const platform::CloneMap& map) {
  BaseCustomerBuilder::RemapReferences(map);
  RemapTable(map, hairstyleTypeToPartDatas);
  RemapTable(map, clothesTypeToPartDatas);
}
