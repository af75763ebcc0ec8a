// The table of level templates (a single data asset, "LevelManager"): {"levels": [names]},
// each the name of a template in the TemplateRegistry whose root carries a Level.
//
// Level n is built from template n modulo the count (never negative).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/singleton/singleton_data_asset.h"

class Level;
class Recipe;

class LevelManager : public SingletonDataAsset<LevelManager> {
 public:
  struct NewLevelInfo {
    int levelNumber = 0;
    Recipe* recipe = nullptr;
  };

  std::vector<std::string> levels;

  // Creates the level object (no parent) from its template and calls back with it. False with
  // an error when there is no template, or the template cannot be built or holds no Level.
  bool TryBuildLevel(const NewLevelInfo& info, const std::function<void(Level*)>& callback);
  // The template index for a level number: the non-negative remainder; -1 without templates.
  int TemplateIndex(int levelNumber) const;

  bool FromJson(const nlohmann::json& json) override;
  nlohmann::json ToJson() const;
};
