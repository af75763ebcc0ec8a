// ShopScreenGroup: one group of the shop layout cut into pages of at most MaxCellsCount cells.
//
// The pages live under the page parent it is given (the tab's scroller content), not under the
// group; the group destroys them when it initializes again and when it is destroyed.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "shop/shop_info.h"
#include "shop/ui/shop_screen_page.h"

class ShopScreenGroup : public platform::Component {
  PLATFORM_COMPONENT(ShopScreenGroup)

 public:
  // Design data.
  platform::Handle<ShopScreenPage> pageTemplate;
  platform::Handle<platform::Transform> pageParent;

  ShopScreenGroup() = default;
  // Design data only.
  ShopScreenGroup(const ShopScreenGroup& other);

  const ShopInfo::ShopItemsGroupInfo& Info() const { return _info; }
  const std::vector<platform::Handle<ShopScreenPage>>& Pages() const { return _pages; }
  // The live pages, in order.
  std::vector<ShopScreenPage*> LivePages() const;
  void IsInteractable(bool interactable);

  void Initialize(const ShopInfo::ShopItemsGroupInfo& info, platform::Transform* parent);

  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void DestroyPages();

  ShopInfo::ShopItemsGroupInfo _info;
  std::vector<platform::Handle<ShopScreenPage>> _pages;
};
