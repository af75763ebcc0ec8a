// The cuttable ingredient templates: one design record per ingredient (its mesh, look, body and
// cut tuning), read from the design data "IngredientDesigns" (data/IngredientDesigns.json), and
// the builder that turns a record into a template for the TemplateRegistry.
//
// A bad entry (a missing or wrong field, an unknown or repeated type or name, a mesh that gives
// no solid, tuning out of range) is left out with an error naming the entry and the field.
//
// A template root carries a mesh filter and renderer, a convex mesh collider, a rigid body, a
// world uv mapper and a Cuttable whose cut effect is the ingredient's own particle template
// (registered as CutEffectTemplateName). Templates are built on the "Dynamic" layer when the
// layer table names it (call SetupPhysicsLayers first).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cutting/slicing/mesh_data.h"
#include "game/model/game_types.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/storage/json.h"

namespace platform {
class GameObject;
}

namespace content {

// The procedural mesh of an ingredient (ingredient_meshes.h), by shape:
//   "Ellipsoid"   radii, segments, rings
//   "SweptTube"   profile {kind "Ellipsoid" (length, radius, rings), "Capsule" (length, radius,
//                 capRings, bodyRings) or "Tapered" (also tipRadius)}, segments, bendDegrees
//   "Box"         size
//   "ConvexPrism" outline (counter-clockwise points), depth
struct IngredientMeshDesign {
  enum class Shape { None, Ellipsoid, SweptTube, Box, ConvexPrism };
  enum class Profile { Ellipsoid, Capsule, Tapered };

  Shape shape = Shape::None;
  platform::Vector3 radii;  // Ellipsoid
  platform::Vector3 size;   // Box
  int segments = 16;
  int rings = 10;
  Profile profile = Profile::Ellipsoid;
  float length = 1.0f;
  float radius = 0.2f;
  float tipRadius = 0.0f;
  int capRings = 4;
  int bodyRings = 10;
  float bendDegrees = 0.0f;
  std::vector<platform::Vector2> outline;
  float depth = 0.0f;

  // Empty for Shape::None and for degenerate input.
  Kerfwright::MeshData Build() const;
};

struct IngredientDesign {
  std::string templateName;
  IngredientType type = IngredientType::None;
  IngredientMeshDesign mesh;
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
  // Food that browns on a grill: its material starts with this "_GrillPower" (0..1); none for
  // food that never browns.
  std::optional<float> grillPower;
};

// The good entries of {"ingredients": [...]}, in IngredientType order; errors are logged
// under `context`.
std::vector<IngredientDesign> ReadIngredientDesigns(const platform::Json& json,
                                                    std::string_view context);
// Reads the design data "IngredientDesigns" again (RegisterIngredientTemplates does); a missing
// or unreadable file leaves no designs (logged). Earlier records and pointers are gone.
void LoadIngredientDesigns();
// Every ingredient this content ships, in IngredientType order; loaded on first use.
const std::vector<IngredientDesign>& IngredientDesigns();
// The record of a type; null when the content has none.
const IngredientDesign* FindIngredientDesign(IngredientType type);
// "CutEffect" + the ingredient's template name.
std::string CutEffectTemplateName(const IngredientDesign& design);

// Builds the templates; null when the mesh is empty. The cut-effect builder needs no engine.
std::unique_ptr<platform::GameObject> BuildIngredientTemplate(const IngredientDesign& design);
std::unique_ptr<platform::GameObject> BuildCutEffectTemplate(const IngredientDesign& design);

// Loads the designs and registers both templates of every ingredient with the TemplateRegistry.
void RegisterIngredientTemplates();

}  // namespace content
