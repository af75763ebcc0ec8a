// Builds the stages of one level from a recipe: one stage per recipe step whose kind has a
// template, laid side by side along the parent's negative x axis (the first at -W, the last
// ending at the origin, W the sum of the widths), each created at its final place.
#pragma once

#include <utility>
#include <vector>

#include "platform/scene/handle.h"

namespace platform {
class Transform;
}

class Level;
class LevelStage;
class Recipe;

class LevelBuilder {
 public:
  explicit LevelBuilder(std::vector<platform::Handle<LevelStage>> stageTemplates)
      : _stageTemplates(std::move(stageTemplates)) {}

  // A recipe step whose kind has no template is skipped; the built stages are initialised in
  // order with their neighbours and the recipe step each was built for.
  std::vector<LevelStage*> Build(Recipe* recipe, Level* level, platform::Transform* parent);

 private:
  std::vector<platform::Handle<LevelStage>> _stageTemplates;
};
