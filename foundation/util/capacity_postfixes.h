// Short texts for big numbers: 1500 -> "1.5K" with the design-time suffixes ("K", "M", ...).
#pragma once

#include <string>
#include <vector>

class CapacityPostfixes {
 public:
  static constexpr const char* FORMATED_STRING = "{0:##.##}{1}";

  std::vector<std::string> capacityPostfixes;

  // "0" for 0; else value / 1000^k with up to two decimals and suffix k - 1.
  std::string GetStringValue(int value) const;
  // Like CommonUtility::GetCapacity but counting from -1.
  static int GetCapacity(int intValue, int value);
};
