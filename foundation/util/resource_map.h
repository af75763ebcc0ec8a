// A keyed list of design-time resources: the map is built on first use in list order;
// missing entries are skipped and the first entry of a key wins.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class IResource {
 public:
  virtual ~IResource() = default;
  virtual const std::string& ResourceKey() const = 0;
};

template <class T>
class ResourceMap {
 public:
  std::vector<T*> resourceTemplates;

  // The entry of key, or none.
  T* GetResource(const std::string& key) {
    Build();
    auto it = _resourcesMap.find(key);
    return it == _resourcesMap.end() ? nullptr : it->second;
  }
  const std::vector<std::string>& ResourcesNames() {
    Build();
    return _resourcesNames;
  }

 private:
  void Build() {
    if (_built) return;
    _built = true;
    for (T* resource : resourceTemplates) {
      if (!resource) continue;
      const std::string& key = resource->ResourceKey();
      if (_resourcesMap.emplace(key, resource).second) _resourcesNames.push_back(key);
    }
  }

  std::unordered_map<std::string, T*> _resourcesMap;
  std::vector<std::string> _resourcesNames;
  bool _built = false;
};
