/*
 * Turns a recipe into placed, initialised stages in three passes: match recipe steps to templates
 * and sum their widths, instantiate the matches in order, then initialise them. The passes cannot
 * be merged: the first position depends on the total width, and a stage's next neighbour must
 * exist before it can be handed over. Two parallel vectors keep each created stage paired with its
 * recipe step.
 */
#include "game/level_builder.h"

#include "game/level_stage.h"
#include "game/model/recipe.h"
#include "game/model/recipe_stage.h"
#include "platform/log/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

std::vector<LevelStage*> LevelBuilder::Build(Recipe* recipe, Level* level,
                                             platform::Transform* parent) {
  std::vector<LevelStage*> built;
  if (!recipe) return built;

  struct Planned {
    const LevelStage* stageTemplate;
    RecipeStage* recipeStage;
  };
  std::vector<Planned> plan;
  float totalWidth = 0.0f;
  for (const std::unique_ptr<RecipeStage>& recipeStage : recipe->stages) {
    if (!recipeStage) continue;
    const LevelStageType type = recipeStage->CurrentLevelStageType();
    const LevelStage* found = nullptr;
    // The first match wins, so a second template of the same type is never used.
    for (const platform::Handle<LevelStage>& t : _stageTemplates) {
      const LevelStage* candidate = t.Get();
      if (candidate && candidate->StageType() == type) {
        found = candidate;
        break;
      }
    }
    if (!found) continue;
    plan.push_back({found, recipeStage.get()});
    totalWidth += found->Width();
  }

  // Each stage is created at its final place: side by side along -x, the last ending at the
  // parent's origin, so its creation steps already see where it stands.
  std::vector<RecipeStage*> builtFor;
  float before = 0.0f;
  for (const Planned& p : plan) {
    // With widths 10 and 6 the total is 16: the first stage stands at -16, the second at -(16 -
    // 10) = -6.
    const platform::Vector3 local(-(totalWidth - before), 0.0f, 0.0f);
    // Advanced before the creation is tried, so a stage that fails leaves a gap instead of
    // shifting the later ones.
    before += p.stageTemplate->Width();
    const platform::Vector3 position = parent ? parent->TransformPoint(local) : local;
    const platform::Quaternion rotation =
        parent ? parent->Rotation() : platform::Quaternion::Identity;
    platform::CloneMap map;
    platform::GameObject* object = platform::detail::InstantiateWithMap(
        p.stageTemplate->GetGameObject(), parent, false, &position, &rotation, map);
    auto* stage = object ? static_cast<LevelStage*>(map.Find(p.stageTemplate)) : nullptr;
    if (!stage || stage->IsDestroyed()) {
      platform::LogError("LevelBuilder: stage template '", p.stageTemplate->GetGameObject().Name(),
                         "' could not be created");
      continue;
    }
    built.push_back(stage);
    builtFor.push_back(p.recipeStage);
  }

  // Neighbours come from the stages really built: if B of A, B, C fails, A and C become
  // neighbours.
  for (std::size_t i = 0; i < built.size(); ++i) {
    LevelStage* prev = i > 0 ? built[i - 1] : nullptr;
    LevelStage* next = i + 1 < built.size() ? built[i + 1] : nullptr;
    built[i]->Initialize(level, recipe, builtFor[i], prev, next);
  }
  return built;
}
