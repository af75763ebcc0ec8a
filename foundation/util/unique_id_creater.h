// Registries of random int ids: UniqueIDCreater for the whole run (ids in [0, 10000000)),
// IDRandomizer for a caller's own set (ids in [0, 1000000)).
#pragma once

#include <unordered_set>

class UniqueIDCreater {
 public:
  // A random id not handed out or added before; recorded.
  static int GetNewID();
  // False (with an error) when the id is already recorded.
  static bool AddID(int id);
  static void Clear();
  static bool Contains(int id);
};

class IDRandomizer {
 public:
  // A random id not in preparedIds; not recorded.
  int GetFreeID() const;
  void AddID(int id) { preparedIds.insert(id); }
  void RemoveID(int id) { preparedIds.erase(id); }

  std::unordered_set<int> preparedIds;
};
