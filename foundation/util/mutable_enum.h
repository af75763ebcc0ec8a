// MutableEnum: a data asset listing the allowed values of a design-time string field.
//
// Assets are JSON resources {"elements": [...]} looked up by asset name and cached. A missing
// or malformed asset gives none (logged once).
#pragma once

#include <memory>
#include <string>
#include <vector>

class MutableEnum {
 public:
  static constexpr const char* DEFAULT_VALUE = "DefaultValue";

  const std::vector<std::string>& Elements() const { return elements; }
  static bool TryGetMutableEnum(const std::string& name, std::shared_ptr<MutableEnum>& asset);

  std::vector<std::string> elements;
};

// Marks a field whose allowed values come from the MutableEnum asset resourceName.
class MutableEnumAttribute {
 public:
  explicit MutableEnumAttribute(std::string resourceName)
      : _resourceName(std::move(resourceName)) {}
  // Fetches the asset once.
  const std::shared_ptr<MutableEnum>& Load();
  const std::string& ResourceName() const { return _resourceName; }

 private:
  std::string _resourceName;
  std::shared_ptr<MutableEnum> _asset;
  bool _loaded = false;
};
