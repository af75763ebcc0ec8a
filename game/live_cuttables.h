// The registry of live cuttable ingredients as the level and the utensils see it.
//
// The cutting library owns the registry (every sliceable ingredient registers itself) and
// installs the backend; until it does, the registry reads as empty and Initialize/Clear do
// nothing. The level empties it when it is created and when it is removed.
#pragma once

#include <functional>
#include <vector>

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

struct LiveCuttable {
  platform::Rigidbody* body = nullptr;
  platform::Collider* collider = nullptr;
};

class LiveCuttables {
 public:
  struct Backend {
    std::function<void()> initialize;
    std::function<void()> clear;
    std::function<std::vector<LiveCuttable>()> list;
  };

  // Replaces the backend (an empty one detaches it).
  static void SetBackend(Backend backend);

  static void Initialize();
  static void Clear();
  // Every live cuttable with its body and collider (entries without either are dropped).
  static std::vector<LiveCuttable> List();
};
