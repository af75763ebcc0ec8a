// The builders that assemble a customer from part templates: the body's default parts, the
// kind's clothes, the hands, and the head with its faces, fixed parts, hair and (for men) the
// moustache.
//
// Init(settings) comes before GetCustomer. A part choice of None adds nothing; Any draws a key
// of that table uniformly (an empty table adds nothing, with a warning); a key the table lacks
// adds nothing. Parts keep their template's local pose under their new parent. A part's own
// material wins over the settings' material.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/customer_emotion.h"
#include "game/customer_settings.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class Customer;
class CustomerHead;

struct CustomerPartData {
  platform::Handle<platform::GameObject> partTemplate;  // "template" in the design data
  std::shared_ptr<platform::Material> material;         // optional override
};

class BaseCustomerBuilder : public platform::Component {
 public:
  struct CustomerEmotionData {
    CustomerEmotionType type = CustomerEmotionType::None;
    CustomerPartData eyebrowsPartData;
    CustomerPartData eyesPartData;
    CustomerPartData mouthPartData;
    platform::Handle<CustomerEmotion> emotionTemplate;  // "template" in the design data
  };

  // Design data, in declaration order.
  platform::Handle<Customer> customerTemplate;
  platform::Handle<CustomerHead> headTemplate;
  std::vector<CustomerPartData> headPartDatas;
  std::vector<CustomerEmotionData> emotionDatas;
  std::vector<CustomerPartData> defaultPartDatas;
  CustomerPartData leftHandPartData;
  CustomerPartData rightHandPartData;

  BaseCustomerBuilder(const BaseCustomerBuilder& other);

  BaseCustomerSettings* BaseSettings() const { return _baseSettings; }
  // The assembled customer (a root of the active scene); none without a customer template.
  Customer* GetCustomer();
  // An instance of the part's template under `parent` (none: a scene root); none without one.
  platform::GameObject* CreatePart(const CustomerPartData& partData,
                                   platform::Transform* parent = nullptr) const;

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  BaseCustomerBuilder() = default;

  void SetBaseSettings(BaseCustomerSettings* settings) { _baseSettings = settings; }
  virtual void CreateSpecialParts(Customer* customer) = 0;
  virtual void CreateSpecialHeadParts(CustomerHead* head) = 0;

  // The parts of one choice, created under `parent`.
  template <class Key>
  void CreateChoiceParts(const std::map<Key, std::vector<CustomerPartData>>& table, Key choice,
                         platform::Transform* parent) const;

 private:
  CustomerHead* CreateHead();

  BaseCustomerSettings* _baseSettings = nullptr;
};

class MaleCustomerBuilder : public BaseCustomerBuilder {
  PLATFORM_COMPONENT(MaleCustomerBuilder)

 public:
  std::map<MaleCustomerHairstyleType, std::vector<CustomerPartData>> hairstyleTypeToPartDatas;
  std::map<MaleCustomerClothesType, std::vector<CustomerPartData>> clothesTypeToPartDatas;
  std::map<MaleCustomerMustacheType, std::vector<CustomerPartData>> mustacheTypeToPartDatas;

  MaleCustomerBuilder() = default;
  MaleCustomerBuilder(const MaleCustomerBuilder& other);

  MaleCustomerSettings* Settings() const { return _settings; }
  void Init(MaleCustomerSettings* settings);

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void CreateSpecialParts(Customer* customer) override;
  void CreateSpecialHeadParts(CustomerHead* head) override;

 private:
  MaleCustomerSettings* _settings = nullptr;
};

class FemaleCustomerBuilder : public BaseCustomerBuilder {
  PLATFORM_COMPONENT(FemaleCustomerBuilder)

 public:
  std::map<FemaleCustomerHairstyleType, std::vector<CustomerPartData>> hairstyleTypeToPartDatas;
  std::map<FemaleCustomerClothesType, std::vector<CustomerPartData>> clothesTypeToPartDatas;

  FemaleCustomerBuilder() = default;
  FemaleCustomerBuilder(const FemaleCustomerBuilder& other);

  FemaleCustomerSettings* Settings() const { return _settings; }
  void Init(FemaleCustomerSettings* settings);

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  void CreateSpecialParts(Customer* customer) override;
  void CreateSpecialHeadParts(CustomerHead* head) override;

 private:
  FemaleCustomerSettings* _settings = nullptr;
};
