/*
 * Parses the shop layout and the price list from JSON text into plain key-based structs, and
 * writes them back. Both parsers treat damage by level: text that is no record gives nullopt, a
 * "data" value that is not a list gives an empty result, and a malformed entry is dropped while
 * its neighbours stay. The helpers ReadArray, ReadKeys and ReadGroup report failure without
 * logging a message of their own, and the FromJson methods log the drop.
 */
#include "shop/shop_infos_serializable.h"

#include "platform/log/log.h"
#include "shop/shop_json.h"

namespace {

using platform::RecordReader;
using shop_json::Json;
using shop_json::OrderedJson;

// The array under `name`; a missing key is an empty array. False for another type.
bool ReadArray(const Json& record, const char* name, const Json*& out) {
  // Static because out receives its address, which must stay valid after the return. In the other
  // case out points into record, so the record must outlive its use.
  static const Json kEmpty = Json::array();
  auto it = record.find(name);
  if (it == record.end()) {
    out = &kEmpty;
    return true;
  }
  if (!it->is_array()) return false;
  out = &*it;
  return true;
}

// A list of key strings; a non-string entry makes the whole list invalid.
bool ReadKeys(const Json& record, const char* name, std::vector<std::string>& out) {
  const Json* array = nullptr;
  if (!ReadArray(record, name, array)) return false;
  for (const Json& key : *array) {
    if (!key.is_string()) return false;
    // Keys read before a bad entry stay in out; ReadGroup drops the whole group on false, so that
    // partial list is never used.
    out.push_back(key.get<std::string>());
  }
  return true;
}

std::optional<ShopInfosSerializable::ShopItemsGroupInfo> ReadGroup(const Json& record) {
  ShopInfosSerializable::ShopItemsGroupInfo group;
  // The object check comes first, since the field reads after it need a record. Any single failure
  // rejects the group, including one bad key in either list.
  if (!record.is_object() ||
      !RecordReader(record, "Shop layout group", platform::LogLevel::kWarning)
           .Optional("groupKey", group.groupKey)
           .Optional("buttonsGroupType", group.buttonsGroupType)
           .Ok() ||
      !ReadKeys(record, "costsKeys", group.costsKeys) ||
      !ReadKeys(record, "itemsKeys", group.itemsKeys)) {
    return std::nullopt;
  }
  return group;
}

}  // namespace

std::optional<ShopInfosSerializable> ShopInfosSerializable::FromJson(std::string_view text) {
  auto record = shop_json::ParseObject(text);
  if (!record) {
    platform::LogWarning("Shop layout: text is not a JSON record");
    return std::nullopt;
  }
  ShopInfosSerializable result;
  const Json* tabs = nullptr;
  if (!ReadArray(*record, "data", tabs)) {
    platform::LogWarning("Shop layout: \"data\" is not a list");
    // Returns an empty layout, not nullopt, so a caller can tell this from text that did not
    // parse.
    return result;
  }
  for (const Json& tabRecord : *tabs) {
    ShopItemsTypesGroupInfo tab;
    const Json* groups = nullptr;
    if (!tabRecord.is_object() ||
        !RecordReader(tabRecord, "Shop layout tab", platform::LogLevel::kWarning)
             .Optional("type", tab.type)
             .Ok() ||
        !ReadArray(tabRecord, "costsGroups", groups)) {
      platform::LogWarning("Shop layout: dropped a malformed tab");
      continue;
    }
    for (const Json& groupRecord : *groups) {
      // A bad group costs only itself: of three groups with a broken second, the tab keeps the
      // first and third in order. A tab that loses all its groups is still added.
      if (auto group = ReadGroup(groupRecord)) {
        tab.costsGroups.push_back(std::move(*group));
      } else {
        platform::LogWarning("Shop layout: dropped a malformed group of tab type ", tab.type);
      }
    }
    result.data.push_back(std::move(tab));
  }
  return result;
}

std::string ShopInfosSerializable::ToJson() const {
  // Made an array explicitly so that a layout without tabs is written as an empty list; a default
  // value would be written as null, which ReadArray refuses.
  OrderedJson tabs = OrderedJson::array();
  for (const auto& tab : data) {
    OrderedJson groups = OrderedJson::array();
    for (const auto& group : tab.costsGroups) {
      OrderedJson groupRecord;
      groupRecord["groupKey"] = group.groupKey;
      groupRecord["buttonsGroupType"] = group.buttonsGroupType;
      groupRecord["costsKeys"] = group.costsKeys;
      groupRecord["itemsKeys"] = group.itemsKeys;
      groups.push_back(std::move(groupRecord));
    }
    OrderedJson tabRecord;
    tabRecord["type"] = tab.type;
    tabRecord["costsGroups"] = std::move(groups);
    tabs.push_back(std::move(tabRecord));
  }
  OrderedJson record;
  record["data"] = std::move(tabs);
  return shop_json::Dump(record);
}

std::optional<CostsInfosSerializable> CostsInfosSerializable::FromJson(std::string_view text) {
  auto record = shop_json::ParseObject(text);
  if (!record) {
    platform::LogWarning("Shop prices: text is not a JSON record");
    return std::nullopt;
  }
  CostsInfosSerializable result;
  const Json* entries = nullptr;
  if (!ReadArray(*record, "data", entries)) {
    platform::LogWarning("Shop prices: \"data\" is not a list");
    return result;
  }
  for (const Json& entry : *entries) {
    // Missing fields stay empty strings and the entry is kept. Repeated costId values are kept
    // too, in text order.
    CostInfo info;
    if (!entry.is_object() || !RecordReader(entry, "Shop prices", platform::LogLevel::kWarning)
                                   .Optional("costId", info.costId)
                                   .Optional("serializedData", info.serializedData)
                                   .Ok()) {
      platform::LogWarning("Shop prices: dropped a malformed entry");
      continue;
    }
    result.data.push_back(std::move(info));
  }
  return result;
}

std::string CostsInfosSerializable::ToJson() const {
  OrderedJson entries = OrderedJson::array();
  for (const auto& info : data) {
    OrderedJson entry;
    entry["costId"] = info.costId;
    // Stored as a string, not as a nested object, so the JSON inside it is escaped on writing and
    // comes back unchanged for CostValue::Deserialize.
    entry["serializedData"] = info.serializedData;
    entries.push_back(std::move(entry));
  }
  OrderedJson record;
  record["data"] = std::move(entries);
  return shop_json::Dump(record);
}
