/*
 * Splits a group's items, in order, over as many page clones as needed and keeps handles to them.
 * Initialize may be called again: it destroys the old pages before it builds new ones. Pages
 * destroyed elsewhere are skipped by LivePages, which the other methods go through.
 */
#include "shop/ui/shop_screen_group.h"

#include <algorithm>

#include "platform/log/log.h"

// The page list is not copied: a clone holding the template's handles would destroy those pages in
// its own OnRemove.
ShopScreenGroup::ShopScreenGroup(const ShopScreenGroup& other)
    : platform::Component(other), pageTemplate(other.pageTemplate), pageParent(other.pageParent) {}

void ShopScreenGroup::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(pageTemplate);
  map.RemapInPlace(pageParent);
}

std::vector<ShopScreenPage*> ShopScreenGroup::LivePages() const {
  std::vector<ShopScreenPage*> pages;
  for (const auto& page : _pages) {
    if (page) pages.push_back(page.Get());
  }
  return pages;
}

void ShopScreenGroup::IsInteractable(bool interactable) {
  for (ShopScreenPage* page : LivePages()) page->IsInteractable(interactable);
}

void ShopScreenGroup::DestroyPages() {
  for (ShopScreenPage* page : LivePages()) platform::Destroy(&page->GetGameObject());
  _pages.clear();
}

void ShopScreenGroup::OnRemove() { DestroyPages(); }

void ShopScreenGroup::Initialize(const ShopInfo::ShopItemsGroupInfo& info,
                                 platform::Transform* parent) {
  DestroyPages();
  _info = info;
  pageParent = parent;
  const std::vector<ShopItemBase*> items = info.shopItems;
  if (items.empty()) return;
  ShopScreenPage* templ = pageTemplate.Get();
  if (!templ) {
    platform::LogError("ShopScreenGroup: no page template for group \"", info.groupKey, "\"");
    return;
  }
  std::size_t next = 0;
  while (next < items.size()) {
    ShopScreenPage* page = platform::Instantiate(*templ, parent ? parent : &GetTransform());
    // Stops here but keeps the pages already built.
    if (!page) return;
    // With 14 items and 6 cells a page this takes 6, 6 and 2. MaxCellsCount is at least 1, so each
    // round moves forward and the loop ends.
    const std::size_t take =
        std::min(static_cast<std::size_t>(page->MaxCellsCount()), items.size() - next);
    page->Initialize(std::vector<ShopItemBase*>(items.begin() + static_cast<long>(next),
                                                items.begin() + static_cast<long>(next + take)));
    next += take;
    _pages.emplace_back(page);
  }
}
