// A closed range [min; max] of any comparable type. Ranges with min > max are invalid and
// neither contain nor are contained in another range.
#pragma once

#include <sstream>
#include <string>

template <class T>
struct Range {
  T min{};
  T max{};

  bool IsValid() const { return min <= max; }
  bool ContainsValue(const T& v) const { return min <= v && v <= max; }
  bool ContainsRange(const Range& r) const {
    return IsValid() && r.IsValid() && ContainsValue(r.min) && ContainsValue(r.max);
  }
  bool IsInsideRange(const Range& r) const {
    return IsValid() && r.IsValid() && r.ContainsValue(min) && r.ContainsValue(max);
  }
  std::string ToString() const {
    std::ostringstream out;
    out << "[" << min << "; " << max << "]";
    return out.str();
  }
};
