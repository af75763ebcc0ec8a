// The cuttable ingredient templates: one design record per ingredient (its mesh, look, body and
// cut tuning) and the builder that turns a record into a template for the TemplateRegistry.
//
// A template root carries a mesh filter and renderer, a convex mesh collider, a rigid body, a
// world uv mapper and a Cuttable whose cut effect is the ingredient's own particle template
// (registered as CutEffectTemplateName). Templates are built on the "Dynamic" layer when the
// layer table names it (call SetupPhysicsLayers first).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutting/slicing/mesh_data.h"
#include "game/model/game_types.h"
#include "platform/math/color.h"

namespace platform {
class GameObject;
}

namespace content {

struct IngredientDesign {
  std::string templateName;
  IngredientType type = IngredientType::None;
  std::function<Kerfwright::MeshData()> makeMesh;
  platform::Color color;
  // Body mass of the whole ingredient and the mass the kitchen scales show for it.
  float mass = 1.0f;
  float kitchenScalesMass = 0.0f;
  // Cut tuning (Cuttable's design fields of the same names).
  int maxCuts = 2;
  int generationLimit = 3;
  float minSize = 0.1f;
  float minMass = 1.0f;
  float progressCutGrowCoefficient = 1.0f;
  platform::Color liquidColor;
  float liquidTransparency = 0.0f;
  // Colour of the cut effect's particles.
  platform::Color juiceColor;
};

// Every ingredient this content ships, in IngredientType order.
const std::vector<IngredientDesign>& IngredientDesigns();
// The record of a type; null when the content has none.
const IngredientDesign* FindIngredientDesign(IngredientType type);
// "CutEffect" + the ingredient's template name.
std::string CutEffectTemplateName(const IngredientDesign& design);

// Builds the templates; null when the mesh is empty. The cut-effect builder needs no engine.
std::unique_ptr<platform::GameObject> BuildIngredientTemplate(const IngredientDesign& design);
std::unique_ptr<platform::GameObject> BuildCutEffectTemplate(const IngredientDesign& design);

// Registers both templates of every ingredient with the TemplateRegistry.
void RegisterIngredientTemplates();

}  // namespace content
