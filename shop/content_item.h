// ContentItem: a kitchen appliance that a delivery brings (design data). Its open flag is the
// stored bool IdentificationKey() + "_is_open" (default isDefaultOpen); the game never reads it.
#pragma once

#include <string>

class ContentItem {
 public:
  enum class ContentItemType { None = 0, FryingPan = 1, Blender = 2, Baker = 3 };

  static constexpr const char* IS_OPEN = "is_open";

  std::string itemName;
  bool isDefaultOpen = false;
  std::string itemKey;
  ContentItemType itemType = ContentItemType::None;
  std::string itemTemplate;  // template name of the appliance model put in the box

  const std::string& ItemName() const { return itemName; }
  const std::string& ItemKey() const { return itemKey; }
  ContentItemType ItemType() const { return itemType; }
  const std::string& ItemTemplate() const { return itemTemplate; }
  // itemKey + "_" + the type's name.
  std::string IdentificationKey() const;
  bool IsOpen() const;
  // Written without an immediate save.
  void SetIsOpen(bool open) const;
};

const char* ContentItemTypeName(ContentItem::ContentItemType type);
// The type of a name ("FryingPan"...); false for an unknown name.
bool ParseContentItemType(const std::string& name, ContentItem::ContentItemType& out);
