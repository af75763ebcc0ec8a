// A shop item: a content item with a name, icons and a preview model.
//
// Icons and templates are asset names in the resource store; the item only
// names them, the screens and stages load them. ConcreteShopItemBase<T> adds the
// template of the component T that the kitchen puts on (a Knife for knives).
#pragma once

#include <string>

#include "shop/content_item_base.h"
#include "shop/item_type.h"

class ShopItemBase : public ContentItemBase {
 public:
  virtual ItemType CurrentItemType() const = 0;

  const std::string& ShopItemName() const { return shopItemName; }
  const std::string& OpenIcon() const { return openIcon; }
  const std::string& CloseIcon() const { return closeIcon; }
  const std::string& PreviewTemplate() const { return previewTemplate; }

 protected:
  std::string shopItemName;
  std::string openIcon;
  std::string closeIcon;
  std::string previewTemplate;

  friend class ShopAssetJson;
};

template <class T>
class ConcreteShopItemBase : public ShopItemBase {
 public:
  // Name of the template whose root carries a T.
  const std::string& ItemTemplate() const { return itemTemplate; }

 protected:
  std::string itemTemplate;

  friend class ShopAssetJson;
};
