// The outcome of a purchase: every refusal is a state, never an exception.
#pragma once

class CostValue;
class ShopItemBase;

struct PurchaseResult {
  enum class PurchaseResultState {
    None = 0,
    OK = 1,
    Error = 2,
    InsufficientFunds = 3,
    AlreadyPurchased = 4
  };

  PurchaseResultState purchaseResultState = PurchaseResultState::None;
  CostValue* cost = nullptr;
  ShopItemBase* shopContentItem = nullptr;
};
