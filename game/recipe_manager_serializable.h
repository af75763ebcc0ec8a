// The recipe days in key form, as the remote game settings and the design tools carry them:
// {"recipeDaysSets":[{"recipeKeys":["12","7"]}],"cycleRecipeDaysSets":[{"recipeKeys":["5"]}]}.
//
// A missing list reads as empty (which leaves the manager's list as it is); keys that are not
// strings are skipped with a warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RecipeManagerSerializable {
  struct RecipeDaySetSerializeData {
    std::vector<std::string> recipeKeys;
  };
  std::vector<RecipeDaySetSerializeData> recipeDaysSets;
  std::vector<RecipeDaySetSerializeData> cycleRecipeDaysSets;

  // None (logged) when the text is not a JSON object.
  static std::optional<RecipeManagerSerializable> Parse(std::string_view text);
  std::string ToJson() const;
};
