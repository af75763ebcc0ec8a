/*
 * Translates item types to and from names and keeps each item's open flag in the stored settings.
 * The type name is part of the storage key, so renaming a type or an itemKey loses the saved flag.
 */
#include "shop/content_item.h"

#include "foundation/storage/stored_settings.h"

namespace {
// The position is the enum's number, so the order must follow ContentItemType, and the 4 in both
// functions below must follow the length.
constexpr const char* TYPE_NAMES[] = {"None", "FryingPan", "Blender", "Baker"};
}

const char* ContentItemTypeName(ContentItem::ContentItemType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < 4 ? TYPE_NAMES[i] : "None";
}

// Needs an exact match, including case; `out` is untouched on failure.
bool ParseContentItemType(const std::string& name, ContentItem::ContentItemType& out) {
  for (int i = 0; i < 4; ++i) {
    if (name == TYPE_NAMES[i]) {
      out = static_cast<ContentItem::ContentItemType>(i);
      return true;
    }
  }
  return false;
}

std::string ContentItem::IdentificationKey() const {
  // For example, itemKey "pan1" with FryingPan gives "pan1_FryingPan".
  return itemKey + "_" + ContentItemTypeName(itemType);
}

bool ContentItem::IsOpen() const {
  return StoredSettings::GetBool(IdentificationKey() + "_" + IS_OPEN, isDefaultOpen);
}

void ContentItem::SetIsOpen(bool open) const {
  StoredSettings::SetBool(IdentificationKey() + "_" + IS_OPEN, open);
}
