/*
 * Fills the engine's and the game's registries with the default content: embedded data first, then
 * physics layers and recipe stage kinds, then the template builders. Nothing is returned; later
 * code finds everything by name.
 */
#include "app/content/default_content.h"

#include "app/content/customer_templates.h"
#include "app/content/delivery_templates.h"
#include "app/content/drink_templates.h"
#include "app/content/embedded_data.h"
#include "app/content/ingredient_templates.h"
#include "app/content/knife_templates.h"
#include "app/content/level_templates.h"
#include "app/content/physics_layers.h"
#include "cutting/cuttable.h"
#include "cutting/cutting_board_recipe_stage.h"
#include "game/resource_manager.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "stages/dough/dough_recipe_stage.h"
#include "stages/drag_objects/drag_objects_recipe_stage.h"
#include "stages/fridge/fridge_recipe_stage.h"
#include "stages/mixing/mixing_recipe_stages.h"
#include "stages/pan/frying_pan_recipe_stage.h"
#include "stages/serving/serving_recipe_stages.h"

namespace content {

// Each embedded text is registered under its bare file name, the same name EmbeddedDataNames
// reports.
void RegisterEmbeddedData() {
  for (const EmbeddedDataFile& file : EmbeddedDataFiles()) {
    platform::Resources::RegisterEmbedded(file.name, file.text);
  }
}

std::vector<std::string> EmbeddedDataNames() {
  std::vector<std::string> names;
  for (const EmbeddedDataFile& file : EmbeddedDataFiles()) names.emplace_back(file.name);
  return names;
}

void RegisterDefaultContent() {
  // First: the ingredient templates read their designs from the data.
  RegisterEmbeddedData();
  SetupPhysicsLayers();
  RegisterCuttingRecipeStages();
  RegisterServingRecipeStages();
  RegisterDragObjectsRecipeStages();
  RegisterDoughRecipeStages();
  RegisterFridgeRecipeStages();
  RegisterMixingRecipeStages();
  RegisterPanRecipeStages();
  // The type of an ingredient is stored in its Cuttable, so the resource manager is given a
  // function to read it instead of knowing that class. A template without a Cuttable on its root
  // counts as None.
  ResourceManager::SetIngredientTypeReader([](const platform::GameObject& templ) {
    const Cuttable* cuttable = templ.GetComponent<Cuttable>();
    return cuttable ? cuttable->IngredientType() : IngredientType::None;
  });
  // The calls from here on register templates. Those that look up others by name, such as the
  // customer director, do so when they are built.
  RegisterIngredientTemplates();
  RegisterKnifeTemplates();
  RegisterLevelTemplates();
  RegisterDrinkTemplates();
  RegisterCustomerTemplates();
  RegisterDeliveryTemplates();
}

}  // namespace content
