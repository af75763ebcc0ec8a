// Something the player can own: open or closed, remembered under its content key.
//
// The open flag is the stored bool contentKey + "_is_open" (default isDefault);
// Open() writes it true and saves the settings at once, so a crash right after
// a purchase keeps it. A consumable item stores nothing and can be opened again
// and again (coin packs). Deserialize never throws: malformed text changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/events/event.h"

class ContentItemBase {
 public:
  static constexpr std::string_view IS_OPEN_SUFFIX = "_is_open";

  // Raised by Open() after the item opened.
  static inline platform::Event<ContentItemBase&> OnOpened;

  virtual ~ContentItemBase() = default;

  const std::string& ContentKey() const { return contentKey; }
  void SetContentKey(std::string key) { contentKey = std::move(key); }
  bool IsConsumable() const { return consumable; }
  bool IsDefault() const { return isDefault; }
  // The stored setting of the open flag.
  std::string OpenFlagKey() const { return contentKey + std::string(IS_OPEN_SUFFIX); }

  bool IsOpen() const;
  // Nothing when already open; else stores the flag (unless consumable), runs
  // OpenInternal, saves, and raises OnOpened.
  void Open();

  // {"contentKey": contentKey, "serializedData": SerializeInternal()}.
  std::string Serialize() const;
  // Applies the record's serializedData; the key inside the text is ignored.
  // Returns whether the item took the data.
  bool Deserialize(std::string_view jsonData);

 protected:
  virtual void OpenInternal() {}
  virtual bool DeserializeInternal(std::string_view jsonData) = 0;
  virtual std::string SerializeInternal() const = 0;

  std::string contentKey;
  bool consumable = false;
  bool isDefault = false;

  friend class ShopAssetJson;
};
