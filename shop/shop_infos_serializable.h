// Key-based JSON forms of the shop layout and of the prices (the remote texts).
//
// Layout: {"data":[{"type":int,"costsGroups":[{"groupKey":string,
//   "buttonsGroupType":int,"costsKeys":[string],"itemsKeys":[string]}]}]}.
// Prices: {"data":[{"costId":string,"serializedData":string}]}, serializedData
// being the whole CostValue::Serialize() text.
// FromJson never throws: a text that is no JSON record gives none; a key left
// out reads as its empty value; an entry with a field of the wrong type is
// dropped with a warning. Enum values are kept raw and checked where applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ShopInfosSerializable {
  struct ShopItemsGroupInfo {
    std::string groupKey;
    int buttonsGroupType = 0;
    std::vector<std::string> costsKeys;
    std::vector<std::string> itemsKeys;
  };

  struct ShopItemsTypesGroupInfo {
    int type = 0;
    std::vector<ShopItemsGroupInfo> costsGroups;
  };

  std::vector<ShopItemsTypesGroupInfo> data;

  static std::optional<ShopInfosSerializable> FromJson(std::string_view text);
  std::string ToJson() const;
};

struct CostsInfosSerializable {
  struct CostInfo {
    std::string costId;
    std::string serializedData;
  };

  std::vector<CostInfo> data;

  static std::optional<CostsInfosSerializable> FromJson(std::string_view text);
  std::string ToJson() const;
};
