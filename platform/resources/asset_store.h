// Objects that are not scene objects (loaded assets, shared tables), kept by string key.
//
// Find<T> gives the object only when it was registered as exactly T; another type, or no
// entry, gives null (a type mismatch is logged). The store shares ownership with its callers.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace platform {

struct AssetStore {
  // Replaces any earlier entry of the key. A null object removes the key.
  template <class T>
  static void Register(const std::string& key, std::shared_ptr<T> asset) {
    if (!asset) {
      Remove(key);
      return;
    }
    Put(key, std::type_index(typeid(T)), std::shared_ptr<void>(std::move(asset)));
  }

  template <class T>
  static std::shared_ptr<T> Find(const std::string& key) {
    return std::static_pointer_cast<T>(Get(key, std::type_index(typeid(T)), typeid(T).name()));
  }

  static bool Contains(const std::string& key);
  static bool Remove(const std::string& key);
  static int Count();
  static void ResetForTests();

 private:
  static void Put(const std::string& key, std::type_index type, std::shared_ptr<void> asset);
  static std::shared_ptr<void> Get(const std::string& key, std::type_index type,
                                   const char* typeName);
};

}  // namespace platform
