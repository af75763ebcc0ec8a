// List helpers: first, last and random element, index checks, comparisons, shuffles and
// deep copies.
//
// Every look-up on an empty list gives the element type's default value (none for
// pointers) instead of failing.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/random.h"

// An object that can make an independent copy of itself.
template <class T>
class IDuplicatable {
 public:
  virtual ~IDuplicatable() = default;
  virtual T Duplicate() const = 0;
};

class ArrayExtention {
 public:
  template <class T>
  static T FirstObject(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
  }
  template <class T>
  static T LastObject(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
  }
  template <class T>
  static T RandomObject(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static bool IndexExist(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
  }
  // False for a missing array or value (pointers compare by identity).
  template <class T>
  static bool ArrayContains(const std::vector<T*>* array, const T* value) {
    if (!array || !value) return false;
    return std::find(array->begin(), array->end(), value) != array->end();
  }
  // Positions where a holds none are not compared.
  template <class T>
  static bool ArrayEqual(const std::vector<T*>* a, const std::vector<T*>* b) {
    if (!a || !b || a->size() != b->size()) return false;
    for (size_t i = 0; i < a->size(); ++i) {
      if ((*a)[i] != nullptr && (*a)[i] != (*b)[i]) return false;
    }
    return true;
  }
  template <class T>
  static bool ArrayEqual(const std::vector<T>* a, const std::vector<T>* b) {
    if (!a || !b || a->size() != b->size()) return false;
    return std::equal(a->begin(), a->end(), b->begin());
  }
  // The elements of a missing from b, then those of b missing from a.
  template <class T>
  static std::vector<T> Diff(const std::vector<T>& a, const std::vector<T>& b) {
    std::vector<T> result;
    for (const T& x : a) {
      if (std::find(b.begin(), b.end(), x) == b.end()) result.push_back(x);
    }
    for (const T& x : b) {
      if (std::find(a.begin(), a.end(), x) == a.end()) result.push_back(x);
    }
    return result;
  }
  // Moves the elements out of list in uniformly random order; list ends empty.
  template <class T>
  static std::vector<T> ShuffleList(std::vector<T>& list) {
    std::vector<T> result;
    result.reserve(list.size());
    while (!list.empty()) {
      const size_t index =
          static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size())));
      result.push_back(std::move(list[index]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
  }
  // The array itself (a copy of it) when long enough (ensureAtLeast) or exactly as long, else
  // a new one of default elements of that length; the caller's array is never changed.
  template <class T>
  static std::vector<T> EnsureLength(const std::vector<T>& array, int desiredLength,
                                     bool ensureAtLeast) {
    const size_t desired = static_cast<size_t>(std::max(0, desiredLength));
    const bool fits = ensureAtLeast ? array.size() >= desired : array.size() == desired;
    return fits ? array : std::vector<T>(desired);
  }
  // The elements that are a U.
  template <class U, class T>
  static std::vector<U*> Cast(const std::vector<T*>& list) {
    std::vector<U*> result;
    for (T* element : list) {
      if (U* u = dynamic_cast<U*>(element)) result.push_back(u);
    }
    return result;
  }
  template <class U, class T>
  static std::vector<U> Cast(const std::vector<T>& list, const std::function<U(const T&)>& caster,
                             const std::function<bool(const U&)>& checker) {
    std::vector<U> result;
    for (const T& element : list) {
      U value = caster(element);
      if (checker(value)) result.push_back(std::move(value));
    }
    return result;
  }
};

class DeepCopy {
 public:
  template <class T>
  static std::vector<T> List(const std::vector<T>& input) {
    std::vector<T> result;
    result.reserve(input.size());
    for (const T& element : input) result.push_back(element.Duplicate());
    return result;
  }
  template <class T, class F>
  static auto List(const std::vector<T>& input, F copyFunc) {
    std::vector<std::decay_t<decltype(copyFunc(input.front()))>> result;
    result.reserve(input.size());
    for (const T& element : input) result.push_back(copyFunc(element));
    return result;
  }
};
