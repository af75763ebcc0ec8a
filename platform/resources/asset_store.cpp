/*
 * Holds type-erased assets in one map guarded by one mutex. Each entry remembers the type it was
 * registered as, which the templates in the header rely on to cast back.
 */
#include "platform/resources/asset_store.h"

#include <map>
#include <mutex>

#include "platform/log/log.h"

namespace platform {
namespace {

struct Entry {
  std::type_index type;
  std::shared_ptr<void> asset;
};

std::mutex g_mutex;
std::map<std::string, Entry> g_entries;

}  // namespace

void AssetStore::Put(const std::string& key, std::type_index type, std::shared_ptr<void> asset) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_entries.insert_or_assign(key, Entry{type, std::move(asset)});
}

std::shared_ptr<void> AssetStore::Get(const std::string& key, std::type_index type,
                                      const char* typeName) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = g_entries.find(key);
  if (it == g_entries.end()) return nullptr;
  // Find casts the void pointer statically, so this check is what keeps the cast valid. Types must
  // be identical; a base class does not match.
  if (it->second.type != type) {
    LogError("Asset \"", key, "\" is a ", it->second.type.name(), ", not a ", typeName);
    return nullptr;
  }
  return it->second.asset;
}

bool AssetStore::Contains(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_entries.count(key) > 0;
}

bool AssetStore::Remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_entries.erase(key) > 0;
}

int AssetStore::Count() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<int>(g_entries.size());
}

// Swapping the map out lets asset destructors run after the mutex is free; one that called the
// store while it was held would lock it twice.
void AssetStore::ResetForTests() {
  std::map<std::string, Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    dropped.swap(g_entries);
  }  // assets are released outside the lock
}

}  // namespace platform
