// ContentManager: the appliances that deliveries bring, their gift boxes, and the unlock road
// (which day delivers which appliances). Design data: the resource "ContentManager",
//   {"contentItemsDescs": [{"contentItem": {"itemName", "isDefaultOpen", "itemKey", "itemType",
//    "itemTemplate"}, "contentBox": box template name}, ...],
//    "unlockContentRoad": {"days": [{"dayNumber": 1, "unlockedItems": [itemKey, ...]}, ...]}}
// A road entry naming no known item is dropped with a warning.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/singleton/singleton_data_asset.h"
#include "shop/content_item.h"

namespace platform {
class GameObject;
}

struct ContentDesc {
  std::shared_ptr<ContentItem> contentItem;
  std::string contentBox;  // template name of a ContentBox
};

class UnlockContentRoad {
 public:
  struct Day {
    int dayNumber = 0;                                        // 0-based
    std::vector<std::shared_ptr<ContentItem>> unlockedItems;  // in delivery order
  };

  std::vector<Day> days;

  // The first day with that number.
  bool TryGetDay(int dayNumber, const Day*& day) const;
};

class ContentManager : public SingletonDataAsset<ContentManager> {
 public:
  UnlockContentRoad unlockContentRoad;
  std::vector<ContentDesc> contentItemsDescs;

  const UnlockContentRoad& GetUnlockContentRoad() const { return unlockContentRoad; }
  const std::vector<ContentDesc>& ContentItems() const { return contentItemsDescs; }

  // The box template of the first description of `item`; false (and null) when there is none
  // or its box template is not registered.
  bool TryGetContentBox(const ContentItem* item,
                        platform::GameObject*& outContentBoxTemplate) const;
  std::vector<std::shared_ptr<ContentItem>> GetContentItems(
      ContentItem::ContentItemType type) const;

  bool FromJson(const nlohmann::json& json) override;
};
