// Weighted random choice over lists of objects with a weight.
//
// r is uniform in [0, total weight]; the first element whose running sum reaches r wins,
// so an element of weight 0 is chosen only when r lands exactly on its running sum.
#pragma once

#include <vector>

#include "platform/math/random.h"

class IRandomObject {
 public:
  virtual ~IRandomObject() = default;
  virtual float Weight() const = 0;
};

class IRandomWithWeightObject {
 public:
  virtual ~IRandomWithWeightObject() = default;
  virtual float Weight2() const = 0;
};

class ArrayRandomExtention {
 public:
  // None for an empty list.
  template <class T>
  static T* RandomObjectWithWeights(const std::vector<T*>& list) {
    return Pick(list, [](const T* item) { return item->Weight(); });
  }
  template <class T>
  static T* RandomObjectWithWeights2(const std::vector<T*>& list) {
    return Pick(list, [](const T* item) { return item->Weight2(); });
  }

 private:
  template <class T, class W>
  static T* Pick(const std::vector<T*>& list, W weight) {
    float total = 0.0f;
    for (const T* item : list) total += item ? weight(item) : 0.0f;
    const float r = platform::Random::Range(0.0f, total);
    float sum = 0.0f;
    for (T* item : list) {
      sum += item ? weight(item) : 0.0f;
      if (item && r <= sum) return item;
    }
    return nullptr;
  }
};
