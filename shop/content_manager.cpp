/*
 * Loads the delivery design data and answers lookups by scanning it in order. FromJson() builds
 * the descriptions first and then resolves the road's item keys to the same shared objects, so
 * TryGetContentBox() can match a road item by pointer. Malformed entries are skipped one at a time
 * instead of failing the load.
 */
#include "shop/content_manager.h"

#include "platform/log/log.h"
#include "platform/scene/template_registry.h"

// On success `day` points into `days`, so it must not be kept across a change to that vector, such
// as another FromJson().
bool UnlockContentRoad::TryGetDay(int dayNumber, const Day*& day) const {
  for (const Day& d : days) {
    if (d.dayNumber == dayNumber) {
      day = &d;
      return true;
    }
  }
  day = nullptr;
  return false;
}

bool ContentManager::TryGetContentBox(const ContentItem* item,
                                      platform::GameObject*& outContentBoxTemplate) const {
  outContentBoxTemplate = nullptr;
  if (!item) return false;
  for (const ContentDesc& desc : contentItemsDescs) {
    // Compares identity, not keys: a copy of an item with the same itemKey finds no box.
    if (desc.contentItem.get() != item) continue;
    // The first matching description decides. If its box is not registered, later descriptions of
    // the same item are not tried.
    if (desc.contentBox.empty() || !platform::TemplateRegistry::IsRegistered(desc.contentBox)) {
      return false;
    }
    outContentBoxTemplate = platform::TemplateRegistry::Find(desc.contentBox);
    return outContentBoxTemplate != nullptr;
  }
  return false;
}

std::vector<std::shared_ptr<ContentItem>> ContentManager::GetContentItems(
    ContentItem::ContentItemType type) const {
  std::vector<std::shared_ptr<ContentItem>> out;
  for (const ContentDesc& desc : contentItemsDescs) {
    if (desc.contentItem && desc.contentItem->ItemType() == type) out.push_back(desc.contentItem);
  }
  return out;
}

namespace {

// A missing field and one of the wrong type both read as empty, so a bad field does not throw.
std::string String(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// A root that is not an object returns false before anything is cleared, so the earlier data
// stays. Past that point the result is true, even when a section is absent and its list ends up
// empty.
bool ContentManager::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return false;
  contentItemsDescs.clear();
  unlockContentRoad.days.clear();
  if (auto descs = json.find("contentItemsDescs"); descs != json.end() && descs->is_array()) {
    for (const nlohmann::json& d : *descs) {
      if (!d.is_object()) continue;
      auto itemJson = d.find("contentItem");
      if (itemJson == d.end() || !itemJson->is_object()) continue;
      auto item = std::make_shared<ContentItem>();
      item->itemName = String(*itemJson, "itemName");
      item->itemKey = String(*itemJson, "itemKey");
      item->itemTemplate = String(*itemJson, "itemTemplate");
      if (auto open = itemJson->find("isDefaultOpen");
          open != itemJson->end() && open->is_boolean())
        item->isDefaultOpen = open->get<bool>();
      const std::string type = String(*itemJson, "itemType");
      // An item with no type or an unknown one is still kept; only the unknown name is logged.
      if (!type.empty() && !ParseContentItemType(type, item->itemType)) {
        platform::LogWarning("ContentManager: unknown item type \"", type, "\"");
      }
      contentItemsDescs.push_back({std::move(item), String(d, "contentBox")});
    }
  }
  auto road = json.find("unlockContentRoad");
  if (road == json.end() || !road->is_object()) return true;
  auto days = road->find("days");
  if (days == road->end() || !days->is_array()) return true;
  for (const nlohmann::json& d : *days) {
    if (!d.is_object()) continue;
    UnlockContentRoad::Day day;
    auto number = d.find("dayNumber");
    if (number == d.end() || !number->is_number_integer()) continue;
    const auto n = number->get<long long>();
    // Checked while still a long long: 5000000000 is dropped here instead of being narrowed to
    // some other int.
    if (n < 0 || n > 1'000'000) continue;
    day.dayNumber = static_cast<int>(n);
    if (auto items = d.find("unlockedItems"); items != d.end() && items->is_array()) {
      for (const nlohmann::json& key : *items) {
        if (!key.is_string()) continue;
        std::shared_ptr<ContentItem> found;
        for (const ContentDesc& desc : contentItemsDescs) {
          // With duplicate keys the first description wins. contentItem is not null here, because
          // the loop above adds a description only with an item.
          if (desc.contentItem->ItemKey() == key.get<std::string>()) {
            found = desc.contentItem;
            break;
          }
        }
        if (found) {
          day.unlockedItems.push_back(std::move(found));
        } else {
          platform::LogWarning("ContentManager: the road names an unknown item \"",
                               key.get<std::string>(), "\"");
        }
      }
    }
    // A day whose items were all dropped is still added, so TryGetDay() finds it with an empty
    // list.
    unlockContentRoad.days.push_back(std::move(day));
  }
  return true;
}
