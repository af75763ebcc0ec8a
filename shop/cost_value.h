// A price: one kind of payment, identified by its cost key.
//
// Prices are shared, read-mostly data assets owned by the shop manager. The
// JSON form {"costKey", "serializedData"} carries the kind's own record as a
// string; Deserialize never throws and leaves the price unchanged when the text
// or a field is malformed.
#pragma once

#include <string>
#include <string_view>

#include "platform/events/event.h"

enum class CostType { Coins = 0, Gems = 1, RewardedVideo = 2 };

class CostValue {
 public:
  // Raised by FireOnPurchaseAbilityChange; the game neither raises nor observes it.
  static inline platform::Event<CostValue&, bool> OnPurchaseAbilityChange;

  virtual ~CostValue() = default;

  virtual ::CostType CostType() const = 0;

  const std::string& CostKey() const { return costKey; }
  void SetCostKey(std::string key) { costKey = std::move(key); }

  // {"costKey": costKey, "serializedData": SerializeInternal()}.
  std::string Serialize() const;
  // Applies the record's serializedData; the key inside the text is ignored.
  // Returns whether the price took the data.
  bool Deserialize(std::string_view jsonData);

  void FireOnPurchaseAbilityChange(bool canBuy) { OnPurchaseAbilityChange.Raise(*this, canBuy); }

 protected:
  virtual bool DeserializeInternal(std::string_view jsonData) = 0;
  virtual std::string SerializeInternal() const = 0;

  std::string costKey;

  friend class ShopAssetJson;
};
