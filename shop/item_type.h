// The kind of a shop item, and the comparer that dictionaries keyed by it use.
//
// Values are stored (equipped items, remote layout), so they never change. A raw
// int outside the enum is rejected by IsKnownItemType.
#pragma once

#include <cstddef>

enum class ItemType { Knife = 0, FryingPan = 1, Blender = 2, Coins = 20 };

// Equality and hash of ItemType: equal values are equal, the hash is the value.
struct ItemTypeComparer {
  bool operator()(ItemType a, ItemType b) const { return a == b; }
  std::size_t operator()(ItemType type) const { return static_cast<std::size_t>(type); }
};

// Whether `value` is one of the ItemType values.
constexpr bool IsKnownItemType(long long value) {
  return value == 0 || value == 1 || value == 2 || value == 20;
}
