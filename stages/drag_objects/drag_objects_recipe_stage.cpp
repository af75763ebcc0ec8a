/*
 * Makes the drag-objects step known to RecipeStage under its KIND_NAME.
 */
#include "stages/drag_objects/drag_objects_recipe_stage.h"

void RegisterDragObjectsRecipeStages() {
  RecipeStage::RegisterKind<DragObjectsRecipeStage>(DragObjectsRecipeStage::KIND_NAME);
}
