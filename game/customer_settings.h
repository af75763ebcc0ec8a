// How a recipe's customer looks: the kind (male or female) and the part choices, each a key of
// its builder's table, None for no part or Any for a random key of that table.
//
// A recipe names its settings asset (Recipe::customerSettings); CustomerSettingsLibrary::Find
// resolves the name: a registered object first, else the resource of that name, read once and
// kept for the run. Resource form:
//   {"type":"MaleCustomerSettings","hairstyleType":1,"clothesType":1000,"mustacheType":2}
//   {"type":"FemaleCustomerSettings","hairstyleType":1000,"clothesType":2}
// An unknown name or type gives none (logged).
#pragma once

#include <memory>
#include <string>

#include "platform/render/material.h"
#include "platform/storage/json.h"

// The value of every part-choice enumeration that stands for a random key of the table.
inline constexpr int CUSTOMER_PART_ANY = 1000;

enum class MaleCustomerHairstyleType : int { None = 0, Hairstyle1 = 1, Any = CUSTOMER_PART_ANY };
enum class MaleCustomerClothesType : int {
  None = 0,
  Clothes1 = 1,
  Clothes2 = 2,
  Clothes3 = 3,
  Any = CUSTOMER_PART_ANY,
};
enum class MaleCustomerMustacheType : int {
  None = 0,
  Mustache1 = 1,
  Empty = 2,
  Any = CUSTOMER_PART_ANY,
};
enum class FemaleCustomerHairstyleType : int {
  None = 0,
  Hairstyle1 = 1,
  Hairstyle2 = 2,
  Hairstyle3 = 3,
  Any = CUSTOMER_PART_ANY,
};
enum class FemaleCustomerClothesType : int {
  None = 0,
  Clothes1 = 1,
  Clothes2 = 2,
  Clothes3 = 3,
  Any = CUSTOMER_PART_ANY,
};

class BaseCustomerSettings {
 public:
  virtual ~BaseCustomerSettings() = default;

  // The customers' shared material; may be none.
  std::shared_ptr<platform::Material> material;

  virtual void ReadJson(const platform::Json& json, const std::string& context) = 0;

 protected:
  BaseCustomerSettings() = default;
};

class MaleCustomerSettings : public BaseCustomerSettings {
 public:
  static constexpr const char* TYPE_NAME = "MaleCustomerSettings";

  MaleCustomerHairstyleType hairstyleType = MaleCustomerHairstyleType::None;
  MaleCustomerClothesType clothesType = MaleCustomerClothesType::None;
  MaleCustomerMustacheType mustacheType = MaleCustomerMustacheType::None;

  void ReadJson(const platform::Json& json, const std::string& context) override;
};

class FemaleCustomerSettings : public BaseCustomerSettings {
 public:
  static constexpr const char* TYPE_NAME = "FemaleCustomerSettings";

  FemaleCustomerHairstyleType hairstyleType = FemaleCustomerHairstyleType::None;
  FemaleCustomerClothesType clothesType = FemaleCustomerClothesType::None;

  void ReadJson(const platform::Json& json, const std::string& context) override;
};

class CustomerSettingsLibrary {
 public:
  // Registers (or replaces) the settings of a name; content built in code and tests.
  static void Register(const std::string& name, std::unique_ptr<BaseCustomerSettings> settings);
  // The settings of that name; none (logged) when neither registered nor a readable resource.
  static BaseCustomerSettings* Find(const std::string& name);
  // Settings from their resource form; none (logged) for an unknown type.
  static std::unique_ptr<BaseCustomerSettings> FromJson(const platform::Json& json,
                                                        const std::string& context);
};
