/*
 * Turns an integer into a short text by dividing by 1000 until it is below 1000, then trimming the
 * decimals and appending the suffix for the number of divisions.
 */
#include "foundation/util/capacity_postfixes.h"

#include <cmath>
#include <cstdio>

std::string CapacityPostfixes::GetStringValue(int value) const {
  if (value == 0) return "0";
  int k = 0;
  double scaled = value;
  // For 1500000 this gives 1500, then 1.5, with k = 2, which selects the second suffix.
  while (scaled >= 1000.0) {
    scaled /= 1000.0;
    ++k;
  }
  // "##.##": at most two decimals, no trailing zeros, no leading zero before the point.
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.2f", scaled);
  // Two decimals are always printed, so the trimming stops at the point at the latest: "100.00"
  // becomes "100." and then "100".
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "0" || text == "-0") text.clear();
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  if (k > 0 && static_cast<size_t>(k) <= capacityPostfixes.size()) {
    text += capacityPostfixes[static_cast<size_t>(k - 1)];
  }
  return text;
}

// For 1000 in base 10 four divisions reach 0, so the result is 3, the exponent of the highest
// digit.
int CapacityPostfixes::GetCapacity(int intValue, int value) {
  if (value == 0) return 0;
  if (value == 1 || value == -1) return intValue;
  if (intValue <= 0) return 0;
  int count = -1;
  while (intValue != 0) {
    intValue /= value;
    ++count;
  }
  return count;
}
