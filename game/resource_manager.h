// The ingredient table: the cuttable ingredient templates and the ingredient icons.
//
// Templates are named in the template registry, icons in the resource store. Which ingredient a
// template is comes from its cuttable, told by the cutting library through IngredientTypeOf;
// until one is installed no template matches a type. Design data (the resource
// "ResourceManager"): {"strings":[...], "ingredients":[template names],
// "ingredientsSprites":[{"type":int,"sprite":name}]}.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/singleton/singleton_data_asset.h"
#include "game/model/game_types.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class ResourceManager : public SingletonDataAsset<ResourceManager> {
 public:
  struct IngredientSpriteInfo {
    IngredientType type = IngredientType::None;
    std::string sprite;
  };
  using IngredientTypeReader = std::function<IngredientType(const platform::GameObject&)>;

  // Not read by the game.
  std::vector<std::string> strings;
  std::vector<std::string> ingredients;
  std::vector<IngredientSpriteInfo> ingredientsSprites;

  // The ingredient type of a cuttable template (installed by the cutting library).
  static void SetIngredientTypeReader(IngredientTypeReader reader);

  // The ingredient templates in list order; names with no template are skipped (logged).
  std::vector<platform::GameObject*> Ingredients() const;
  // The first template of that type, created under parent; null when there is none.
  platform::GameObject* CreateIngredient(IngredientType type, platform::Transform* parent) const;
  // The first icon of that type.
  bool TryGetIngredientSprite(IngredientType type, std::string& sprite) const;

  bool FromJson(const nlohmann::json& json) override;
};
